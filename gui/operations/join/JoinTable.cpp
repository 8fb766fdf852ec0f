// Tab 1's layout table: where every control of the join page stands. The list itself, Lst_data, is the page's
// own list box, placed by the page at kListPlace.
#include "operations/join/JoinPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

constexpr quint32 kDarkGrey = 0x404040;
const char* const kForceTip = QT_TRANSLATE_NOOP("UiText", "强制合并不一致的档案（如不同的帧率、AR等等）");

constexpr ControlRow kRows[] = {
    // An invisible strip over the lower part of the page that turns the force caption black again.
    {kHoverArea, "Label62", 0, 2880, 6015, 2040},
    {kFittedLabel, "Lab1(10)", 360, 960, 0, 0, QT_TRANSLATE_NOOP("UiText", "将2个或多个MP4文件并成一个文件：")},
    {kLine, "Line1", 360, 3930, 5520, 3930, nullptr, nullptr, kDarkGrey},
    {kLine, "Line2", 360, 3680, 360, 3940, nullptr, nullptr, kDarkGrey},
    {kLine, "Line3", 5505, 3680, 5505, 3940, nullptr, nullptr, kDarkGrey},
    {kButton, "up", 840, 3735, 195, 195, "↑"},
    {kButton, "down", 1080, 3735, 195, 195, "↓"},
    {kButton, "Del", 4320, 3735, 195, 195, "D"},
    {kButton, "load", 4560, 3735, 195, 195, "L"},
    {kButton, "save", 4800, 3735, 195, 195, "S"},
    {kCheck, "Check1(2)", 360, 4200, 255, 255, nullptr, kForceTip, kNoColour, kNoColour, kFollowMouse},
    {kFittedLabel, "La3(2)", 840, 4220, 0, 0, QT_TRANSLATE_NOOP("UiText", "强制合并视频文件"), kForceTip, kNoColour,
     kBlackCaption},
};

}  // namespace

const PageLayout& JoinLayout() {
  static const PageLayout layout{.index = 1,
                                 .clear = ClearButtonAt("clear"),
                                 .add = AddButtonAt("comman1", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
                                 .output = OutputButtonAt("comman2", QT_TRANSLATE_NOOP("UiText", "输出视频文件")),
                                 .sourceBox = SourceBoxAt("Txt_bj"),
                                 .outputBox = OutputBoxAt("Text2"),
                                 .start = StartAt(1, 720, 4493),
                                 .busy = BusyAt(1, 5040, 4420),
                                 .rows = kRows};
  return layout;
}

}  // namespace tessello
