/*
 * Builds the ControlRow entries for the controls every page repeats: the clear, add and output
 * buttons along one row, the source and output text boxes stacked beside them, and a start button
 * and busy picture placed by the caller. The start and busy controls take their names from per-tab
 * tables, so one tab index picks a matching pair.
 */
#include "operations/common/PageLayout.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

constexpr int kSize = 495;  // the push buttons of every page are 495 x 495
// Indexed by tab number, like the busy names below, so StartAt and BusyAt take tab 0 to 5, and one
// tab gives Co1(n) with Image5(n).
const char* const kStartNames[] = {"Co1(0)", "Co1(1)", "Co1(2)", "Co1(3)", "Co1(4)", "Co1(5)"};
const char* const kBusyNames[] = {"Image5(0)", "Image5(1)", "Image5(2)", "Image5(3)", "Image5(4)", "Image5(5)"};

}  // namespace

ControlRow ClearButtonAt(const char* name) {
  return {kButton, name, 720, 240, kSize, kSize, "-", QT_TRANSLATE_NOOP("UiText", "清空输入")};
}

ControlRow AddButtonAt(const char* name, const char* tip) { return {kButton, name, 1320, 240, kSize, kSize, "+", tip}; }

ControlRow OutputButtonAt(const char* name, const char* tip) {
  return {kButton, name, 5040, 240, kSize, kSize, "......", tip};
}

ControlRow SourceBoxAt(const char* name) {
  return {kTextBox, name, 2160, 240, 2535, 270, nullptr, nullptr, kNoColour, kNoColour, kHidden};
}

ControlRow OutputBoxAt(const char* name) {
  return {kTextBox, name, 2160, 480, 2535, 270, nullptr, nullptr, kNoColour, kNoColour, kHidden};
}

ControlRow UnplacedBox(const char* name) {
  return {kTextBox, name, 0, 0, 0, 0, nullptr, nullptr, kNoColour, kNoColour, kHidden};
}

ControlRow StartAt(int tab, int x, int y) {
  return {kButton,   kStartNames[tab], x,      y, kSize, kSize, "S", QT_TRANSLATE_NOOP("UiText", "转换视频源文件"),
          kNoColour, kNoColour,        kHidden};
}

ControlRow BusyAt(int tab, int x, int y) { return {kPicture, kBusyNames[tab], x, y, 615, 615}; }

}  // namespace tessello
