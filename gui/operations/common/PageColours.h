#pragma once
// Colours as the window's tables give them: platform colour values 0xBBGGRR.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tessello {

inline QColor BgrColour(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Sets one colour role of the widget's palette.
inline void PaintRole(QWidget* widget, QPalette::ColorRole role, quint32 bgr) {
  QPalette palette = widget->palette();
  palette.setColor(role, BgrColour(bgr));
  widget->setPalette(palette);
}

}  // namespace tessello
