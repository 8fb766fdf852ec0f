#pragma once
// The chapter list editor (form "chapter"): a list of start times and names that the user adds, changes, orders,
// loads from and saves to a chapter list file. The chapters live only while the window is open. It answers its
// opener through ListSaved.
#include "commands/ChapterList.h"
#include "dialogs/SkinnedDialog.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tessello {

class DialogService;
class xpcmdbutton;

class ChapterEditor : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kTimeWidth = 12;
  static constexpr int kRowTimeColumn = 26;

  ChapterEditor(const QString& appDir, DialogService& dialogs, QWidget* mainWindow);

  // The chapters in list order; each time is exactly 12 characters.
  const QList<Chapter>& Chapters() const { return chapters_; }
  // Time padded with spaces or cut to 12 characters, as the table stores it.
  static QString StoredTime(const QString& time);
  // hh:mm:ss.mmm with minutes and seconds below 60: the only times mp4box takes from a list.
  static bool IsChapterTime(const QString& time);
  // The row of the list box: the time padded to 26 characters, then the name.
  static QString RowText(const Chapter& chapter);

  QListWidget* Lst_data() const { return list_; }
  QLineEdit* Txt_id() const { return time_; }
  QLineEdit* Txt_xm() const { return name_; }
  xpcmdbutton* modification() const { return modify_; }
  xpcmdbutton* cmd_dele() const { return delete_; }

  // What the buttons do, callable by the opener and by tests.
  void Add();
  void SelectRow(int row);
  void Modify();
  void Delete();
  void MoveUp();
  void MoveDown();
  void Clear();
  void Load();
  void Save();

 signals:
  // A list was written to this file.
  void ListSaved(const QString& path);

 private:
  void ResetBoxes();
  void WarnTime();
  void SetRowButtonsEnabled(bool enabled);
  void SetCurrentRowQuietly(int row);
  void Message(const QString& text);

  DialogService& dialogs_;
  QList<Chapter> chapters_;
  QListWidget* list_;
  QLineEdit* time_;
  QLineEdit* name_;
  xpcmdbutton* modify_;
  xpcmdbutton* delete_;
  bool quiet_ = false;
};

// Shows the chapter editor over the main window (not modal), making it when it is not open; one window at a time.
ChapterEditor* ShowChapterEditor(const QString& appDir, DialogService& dialogs, QWidget* mainWindow, bool fadeIn);

}  // namespace tessello
