/*
 * Filters the number boxes' key presses: a typed key either passes to the box or is swallowed with
 * a beep.
 */
#include "dialogs/NumberKeyFilter.h"

#include "services/DialogService.h"

#include <QKeyEvent>

namespace tessello {

NumberKeyFilter::NumberKeyFilter(QString allowed, DialogService& dialogs, QObject* parent)
    : QObject(parent), allowed_(std::move(allowed)), dialogs_(dialogs) {}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
      // Editing and focus keys pass even though some of them carry text.
      return false;
    default:
      break;
  }
  if (key->text().isEmpty()) return false;
  // Text longer than one character is refused, even when each character is allowed.
  if (key->text().size() == 1 && allowed_.contains(key->text(), Qt::CaseInsensitive)) return false;
  dialogs_.Beep();
  return true;
}

}  // namespace tessello
