#pragma once
// A caption label that takes the size of its text, now and whenever the text changes language: the property
// tells the caption walk (appearance/Captions) to fit it again after a new caption.

#include <QLabel>

namespace tessello {

inline constexpr const char* kFitsCaptionProperty = "fitsCaption";

inline void FitToCaption(QLabel* label) {
  label->setProperty(kFitsCaptionProperty, true);
  label->adjustSize();
}

}  // namespace tessello
