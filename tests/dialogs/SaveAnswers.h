#pragma once
// Dialogs for the windows that need no main window: save dialogs answered from a queue, message boxes recorded.
#include "services/DialogService.h"

#include <QList>
#include <QStringList>

namespace tessello::testkit {

class SaveAnswers final : public DialogService {
 public:
  QStringList saveAnswers;
  struct Shown {
    QMessageBox::Icon icon;
    QString text;
  };
  QList<Shown> messages;

  QString OpenFile(QWidget*, const QString&, const QString&) override { return QString(); }
  QString SaveFile(QWidget*, const QString&, const QString&) override {
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  QString Folder(QWidget*, const QString&) override { return QString(); }
  QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons) override {
    messages.append({icon, text});
    return QMessageBox::Ok;
  }
  void Beep() override {}
};

}  // namespace tessello::testkit
