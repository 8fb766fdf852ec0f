#pragma once
// Colours as the window's tables give them: platform colour values 0xBBGGRR. One place for the shared ones, so
// that a hovered caption is the same grey on every page and window.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tessello {

inline constexpr quint32 kBlackCaption = 0x000000;
inline constexpr quint32 kHoverCaption = 0x404040;  // a caption under the mouse
inline constexpr quint32 kBoxColour = 0xFFC0C0;     // the light boxes: mux, convert, tags, the join list, the report
// The chapter windows' column headers (a filled shape with a grey outline) and their lists.
inline constexpr quint32 kHeaderColour = 0xB0877A;
inline constexpr quint32 kHeaderOutline = 0xC0C0C0;
inline constexpr quint32 kChapterListColour = 0xDEB6AC;

inline QColor BgrColour(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Sets one colour role of the widget's palette.
inline void PaintRole(QWidget* widget, QPalette::ColorRole role, quint32 bgr) {
  QPalette palette = widget->palette();
  palette.setColor(role, BgrColour(bgr));
  widget->setPalette(palette);
}

inline void SetCaptionColour(QWidget* widget, quint32 bgr) { PaintRole(widget, QPalette::WindowText, bgr); }

// A caption turns grey while the mouse is over it or its option, black again when the page resets the colours.
inline void ShowHovered(QWidget* caption, bool hovered) {
  SetCaptionColour(caption, hovered ? kHoverCaption : kBlackCaption);
}

}  // namespace tessello
