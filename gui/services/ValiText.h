#pragma once
// The key filter of the program's number boxes: only the allowed characters (and Backspace, when the
// box is editable) get in; any other key is refused with a beep. Text that arrives by pasting or
// dropping obeys the same rule: a paste that holds one refused character is refused whole.

#include <QObject>
#include <QString>

class QLineEdit;

namespace tessello {

class DialogService;

// The typed character when it is allowed, otherwise 0 (the caller beeps and discards the key).
// Letters are compared in upper case; editable adds Backspace (code 8) to the allowed set.
QChar ValiText(QChar keyIn, const QString& validateString, bool editable);

// ValiText on every key typed into a line edit, and on whatever a paste or a drop would insert.
class ValiTextFilter : public QObject {
  Q_OBJECT

 public:
  // Installs the filter on the box; it lives as long as the box.
  static ValiTextFilter* Install(QLineEdit* box, const QString& validateString, DialogService& dialogs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ValiTextFilter(QLineEdit* box, const QString& validateString, DialogService& dialogs);
  void CheckEdit(const QString& text);

  QLineEdit* box_;
  QString allowed_;
  DialogService& dialogs_;
  QString accepted_;  // the box's text after its last accepted change
  bool restoring_ = false;
};

}  // namespace tessello
