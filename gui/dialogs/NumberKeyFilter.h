#pragma once
// The key filter of the number boxes: a typed character from the allowed set (any case) or Backspace passes;
// any other typed character is discarded with a beep. Keys that type nothing (arrows, Home) pass untouched.
#include <QObject>
#include <QString>

namespace tessello {

class DialogService;

class NumberKeyFilter : public QObject {
  Q_OBJECT
 public:
  NumberKeyFilter(QString allowed, DialogService& dialogs, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString allowed_;
  DialogService& dialogs_;
};

}  // namespace tessello
