#pragma once
// A tab page's whole description, as its layout table gives it: the controls every page has (the clear ("-"),
// add-source ("+") and output ("......") buttons, the two hidden path boxes, the Start button Co1(N) and the
// busy image Image5(N)), then the page's own controls as rows. Names are the controls' object names; places
// are in twips. Each tab writes its layout in <tab>/<Tab>Table.cpp; TabLayout (operations/TabPages) finds it.

#include "controls/ControlTable.h"

#include <span>

namespace tessello {

struct PageLayout {
  int index = 0;
  ControlRow clear;      // "-"
  ControlRow add;        // "+"
  ControlRow output;     // "......"
  ControlRow sourceBox;  // hidden until it holds a path; without a place it is never shown
  ControlRow outputBox;
  ControlRow start;                  // Co1(N)
  ControlRow busy;                   // Image5(N)
  std::span<const ControlRow> rows;  // the page's own controls, in the order they are made
};

// The shared controls as every tab places them.
ControlRow ClearButtonAt(const char* name);                    // "-" at 720,240
ControlRow AddButtonAt(const char* name, const char* tip);     // "+" at 1320,240
ControlRow OutputButtonAt(const char* name, const char* tip);  // "......" at 5040,240
ControlRow SourceBoxAt(const char* name);                      // 2160,240
ControlRow OutputBoxAt(const char* name);                      // 2160,480
ControlRow UnplacedBox(const char* name);                      // kept only for its text
ControlRow StartAt(int tab, int x, int y);                     // "S", Co1(tab)
ControlRow BusyAt(int tab, int x, int y);                      // Image5(tab)

}  // namespace tessello
