#pragma once
// A caption label that takes the size of its text, now and whenever the text changes language: the property
// tells the caption walk (appearance/Captions) to fit it again after a new caption.

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

namespace tessello {

inline constexpr const char* kFitsCaptionProperty = "fitsCaption";

inline void FitToCaption(QLabel* label) {
  label->setProperty(kFitsCaptionProperty, true);
  label->adjustSize();
}

// A caption wider than its room takes a smaller font, down to a smallest pixel size, rather than lose its end.
inline void ShrinkToRoom(QLabel* label, int room, int smallestPixels) {
  QFont font = label->font();
  for (int size = QFontInfo(font).pixelSize();
       size > smallestPixels && QFontMetrics(font).horizontalAdvance(label->text()) > room;)
    font.setPixelSize(--size);
  label->setFont(font);
}

}  // namespace tessello
