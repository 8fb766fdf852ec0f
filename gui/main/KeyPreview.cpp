#include "main/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tessello {

KeyPreview::KeyPreview(QWidget& window, Commands commands)
    : QObject(&window), window_(window), commands_(std::move(commands)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Act once per key, when it reaches the control with the focus (or the window itself when nothing has the
  // focus), not again when an unused key travels on to the parents.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != &window_) return false;
  QWidget* focus = QApplication::focusWidget();
  if (widget == focus || (widget == &window_ && (!focus || focus->window() != &window_))) {
    const auto* key = static_cast<QKeyEvent*>(event);
    return KeyDown(key->key(), key->modifiers());
  }
  return false;
}

bool KeyPreview::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::AltModifier && key == Qt::Key_N) {
    commands_.minimise();
    return true;
  }
  if (held == Qt::AltModifier && key == Qt::Key_C) {
    commands_.endProgram();
    return true;
  }
  if (key == Qt::Key_Delete) commands_.deleteKey();
  // Esc stops the running job, wherever the focus is.
  if (held == Qt::NoModifier && key == Qt::Key_Escape && commands_.cancelInnermost()) return true;
  return false;
}

}  // namespace tessello
