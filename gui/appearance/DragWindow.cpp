#include "appearance/WindowEffects.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tessello {

namespace {

// Moves a window with the mouse for platforms without a system move: it watches the grip, which holds the mouse
// grab since the press, and ends itself when the button is released.
class ManualMove : public QObject {
 public:
  ManualMove(QWidget* grip, QPointF globalPressPos)
      : QObject(grip), window_(grip->window()), press_(globalPressPos), origin_(window_->pos()) {
    grip->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      const QPointF delta = static_cast<QMouseEvent*>(e)->globalPosition() - press_;
      window_->move(origin_ + delta.toPoint());
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      deleteLater();
      return false;
    }
    return false;
  }

 private:
  QWidget* window_;
  QPointF press_;
  QPoint origin_;
};

}  // namespace

bool DragWindow(QWidget* grip, QPointF globalPressPos) {
  QWidget* window = grip->window();
  if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) return true;
  new ManualMove(grip, globalPressPos);
  return false;
}

}  // namespace tessello
