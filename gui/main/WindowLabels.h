#pragma once
// What the main window's strips share: the label colours and how an image label is made.

#include "services/Twips.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace tessello {

// Colours of the window's labels.
inline const QColor kHoverColour(0x40, 0x40, 0x40);
inline const QColor kSelectedTabColour(0x80, 0x80, 0x80);

inline void setLabelColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// An image label at (x, y) twips that follows the mouse.
inline QLabel* makeImage(QWidget* parent, const QString& name, const QString& tip, int x, int y) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setToolTip(tip);
  image->move(Twips(x), Twips(y));
  image->setMouseTracking(true);
  return image;
}

}  // namespace tessello
