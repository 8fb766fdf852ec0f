#pragma once
// A tab page's whole description, as its layout table gives it: the controls every page has (the clear ("-"),
// add-source ("+") and output ("......") buttons, the two hidden path boxes, the Start button Co1(N) and the
// busy image Image5(N)), then the page's own controls as rows. Names are the controls' object names; places
// are in twips. Each tab writes its layout in <tab>/<Tab>Table.cpp; TabLayout (operations/TabPages) finds it.

#include "controls/ControlTable.h"

#include <QString>

#include <span>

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
  TwipsBox start;                    // Co1(N)
  TwipsBox busy;                     // Image5(N)
  std::span<const ControlRow> rows;  // the page's own controls, in the order they are made
};

// The shared controls as every tab places them.
PageControl ClearButtonAt(const char* name);                    // "-" at 720,240
PageControl AddButtonAt(const char* name, const char* tip);     // "+" at 1320,240
PageControl OutputButtonAt(const char* name, const char* tip);  // "......" at 5040,240
PageControl PathBox(const char* name, TwipsBox place);          // hidden until it holds a path
inline constexpr TwipsBox kSourceBoxPlace{2160, 240, 2535, 270};
inline constexpr TwipsBox kOutputBoxPlace{2160, 480, 2535, 270};
constexpr TwipsBox StartAt(int x, int y) { return {x, y, 495, 495}; }
constexpr TwipsBox BusyAt(int x, int y) { return {x, y, 615, 615}; }

}  // namespace tessello
