#pragma once
// Every dialog the program shows (open, save, folder, message box, beep) goes through this one service,
// so that tests can answer the dialogs instead of a user.
#include "services/DialogFolders.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tessello {

class DialogService {
 public:
  virtual ~DialogService() = default;

  // Each returns the chosen path, or empty text when the user cancels. Filters are written as the program's
  // forms write them: "description|pattern|description|pattern", several patterns joined by ";".
  virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  // The save dialogs give a name typed without an extension the one of the filter entry shown.
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  // A file a job will write: a name that does not exist yet is accepted and nothing is asked about
  // overwriting. *entry is the filter entry (from 1) shown first and, when
  // the dialog closes, the one the user left selected. Without an override the save dialog answers.
  virtual QString OutputFile(QWidget* parent, const QString& title, const QString& filter, int* entry) {
    (void)entry;
    return SaveFile(parent, title, filter);
  }
  virtual QString Folder(QWidget* parent, const QString& title) = 0;
  virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
  virtual void Beep() = 0;
};

// The real dialogs of the platform. Each starts in the folder last used for its kind of file (see DialogFolders).
class QtDialogService final : public DialogService {
 public:
  explicit QtDialogService(DialogFolders folders);

  QString OpenFile(QWidget* parent, const QString& title, const QString& filter) override;
  QString SaveFile(QWidget* parent, const QString& title, const QString& filter) override;
  QString OutputFile(QWidget* parent, const QString& title, const QString& filter, int* entry) override;
  QString Folder(QWidget* parent, const QString& title) override;
  QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text, QMessageBox::StandardButtons buttons) override;
  void Beep() override;

  // "Films|*.mp4;*.m4v|All(*.*)|*.*" -> "Films (*.mp4 *.m4v);;All(*.*)"
  static QString ToQtFilter(const QString& filter);
  // The extension a save dialog gives a name typed without one, for one entry of a Qt filter:
  // "Films (*.MP4 *.m4v)" -> "mp4"; none for "All(*.*)".
  static QString DefaultSuffixOf(const QString& entry);

 private:
  DialogFolders folders_;
};

}  // namespace tessello
