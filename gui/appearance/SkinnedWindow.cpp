/*
 * A widget that paints its skin pixmap stretched over its whole rect, or its palette's window
 * brush when it has no picture.
 */
#include "appearance/SkinnedWindow.h"

#include "appearance/WindowEffects.h"

#include <QPainter>

namespace tessello {

SkinnedWindow::SkinnedWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void SkinnedWindow::SetSkinPicture(const QPixmap& skin) {
  skin_ = skin;
  update();
}

void SkinnedWindow::ShapeToSkin() {
  // The picture is scaled to the window size so that every window pixel is tested, and white
  // pixels are cut away.
  if (!skin_.isNull()) ShapeWindow(this, skin_.toImage().scaled(size()), QColor(0xFF, 0xFF, 0xFF));
}

void SkinnedWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!skin_.isNull())
    painter.drawPixmap(rect(), skin_);
  else
    painter.fillRect(rect(), palette().window());
}

}  // namespace tessello
