#pragma once
// Where a tab page's shared controls stand, as its layout table gives them: the clear ("-"),
// add-source ("+") and output ("......") buttons, the two hidden path boxes, the Start button Co1(N)
// and the busy image Image5(N). Names are the controls' object names; places are in twips.

#include <QString>

namespace tessello {

struct TwipsBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool IsEmpty() const { return width == 0 || height == 0; }
};

struct PageControl {
  QString name;
  QString caption;
  const char* toolTip = nullptr;  // the source text (UiText), translated when the control is made
  TwipsBox place;                 // an empty box: the control is never shown (a path box kept only for its text)
};

struct PageLayout {
  int index = 0;
  PageControl clear;
  PageControl add;
  PageControl output;
  PageControl sourceBox;
  PageControl outputBox;
  TwipsBox start;  // Co1(N)
  TwipsBox busy;   // Image5(N)
};

// The layout of tab 0 (split) to 5 (tags).
const PageLayout& TabLayout(int index);

}  // namespace tessello
