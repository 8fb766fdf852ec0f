#include "controls/CharacterFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tessello {

CharacterFilter::CharacterFilter(QString allowed, bool editable, QObject* parent)
    : QObject(parent), allowed_(allowed.toUpper()) {
  if (editable) allowed_ += QLatin1Char('\b');
}

void CharacterFilter::Watch(QLineEdit* box) { box->installEventFilter(this); }

bool CharacterFilter::Accepts(const QString& typed) const {
  for (const QChar c : typed.toUpper()) {
    if (!allowed_.contains(c)) return false;
  }
  return true;
}

bool CharacterFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Backspace always arrives as a key; its text differs between platforms.
  const QString typed = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
  // Shortcuts such as Ctrl+C type a control character too; like any other character they must be
  // allowed, so that a paste cannot bring letters in.
  if (typed.isEmpty() || Accepts(typed)) return QObject::eventFilter(watched, event);
  emit Rejected();
  return true;
}

}  // namespace tessello
