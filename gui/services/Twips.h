#pragma once
// Control positions and sizes are given in twips; at 96 dots per inch one pixel is 15 twips.
#include <QRect>

namespace tessello {

constexpr int kTwipsPerPixel = 15;

constexpr int Twips(int value) { return (value + kTwipsPerPixel / 2) / kTwipsPerPixel; }

inline QRect TwipsRect(int x, int y, int width, int height) {
  return QRect(Twips(x), Twips(y), Twips(width), Twips(height));
}

}  // namespace tessello
