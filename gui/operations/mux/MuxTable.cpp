// Tab 3's layout table: where every control of the mux page stands. The boxes TextT1(0..6) stand at x 1680, one
// row each (the second audio box beside the first), their captions at x 360; the spinner UpDown1 beside the
// delay box is the page's own.
#include "operations/mux/MuxPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

constexpr ControlRow kRows[] = {
    {kFittedLabel, "Lab1(16)", 360, 840, 0, 0, QT_TRANSLATE_NOOP("UiText", "将多个媒体流封至MP4：")},
    {kTextBox, "TextT1(0)", 1680, 1200, 3855, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(17)", 360, 1215, 0, 0, QT_TRANSLATE_NOOP("UiText", "视频流路径")},
    {kTextBox, "TextT1(1)", 1680, 1920, 3855, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(19)", 360, 1935, 0, 0, QT_TRANSLATE_NOOP("UiText", "音频流路径")},
    {kTextBox, "TextT1(2)", 3720, 1920, 1850, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame | kHidden},
    {kTextBox, "TextT1(3)", 1680, 2280, 1215, 270, nullptr, nullptr, kBoxColour},
    {kFittedLabel, "Lab1(20)", 360, 2295, 0, 0, QT_TRANSLATE_NOOP("UiText", "延迟")},
    {kTextBox, "TextT1(4)", 1680, 2640, 3855, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(21)", 360, 2655, 0, 0, QT_TRANSLATE_NOOP("UiText", "字幕档路径")},
    {kTextBox, "TextT1(5)", 1680, 3360, 3855, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(23)", 360, 3375, 0, 0, QT_TRANSLATE_NOOP("UiText", "章节档路径")},
    {kTextBox, "TextT1(6)", 1680, 4080, 1455, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(25)", 360, 4095, 0, 0, QT_TRANSLATE_NOOP("UiText", "时间戳路径")},

    {kCombo, "Combo1", 1680, 1560, 1455, 300, nullptr, QT_TRANSLATE_NOOP("UiText", "手动设置影片帧率"), kBoxColour,
     kNoColour, kNoFrame},
    {kFittedLabel, "Lab1(18)", 360, 1590, 0, 0, QT_TRANSLATE_NOOP("UiText", "帧率")},

    {kPushButton, "Command3", 2880, 3000, 300, 285, "↓", QT_TRANSLATE_NOOP("UiText", "字幕编辑和转换")},
    {kFittedLabel, "Lab1(22)", 3240, 3030, 0, 0, QT_TRANSLATE_NOOP("UiText", "字幕编辑")},
    {kPushButton, "Command1", 2860, 3720, 300, 285, "↓", QT_TRANSLATE_NOOP("UiText", "创建章节文本")},
    {kFittedLabel, "Lab1(24)", 3240, 3750, 0, 0, QT_TRANSLATE_NOOP("UiText", "创建章节")},
    {kPushButton, "Command2", 5280, 4080, 300, 285, "↓", QT_TRANSLATE_NOOP("UiText", "V1 V2转换")},
    {kFittedLabel, "Lab1(26)", 3240, 4110, 0, 0, QT_TRANSLATE_NOOP("UiText", "时间戳转换器")},
};

}  // namespace

const PageLayout& MuxLayout() {
  // The mux tab's "+" routes each file into a box of its own; Text0 only keeps the last one.
  static const PageLayout layout{
      .index = 3,
      .clear = ClearButtonAt("x7"),
      .add = AddButtonAt("comm1", QT_TRANSLATE_NOOP("UiText", "添加视频、音频、字幕、章节、时间戳文件")),
      .output = OutputButtonAt("comm5", QT_TRANSLATE_NOOP("UiText", "输出视频文件")),
      .sourceBox = UnplacedBox("Text0"),
      // The output box is coloured like the tab's other boxes, without a frame.
      .outputBox = {kTextBox, "TextT5", 2160, 480, 2535, 270, nullptr, nullptr, kBoxColour, kNoColour,
                    kNoFrame | kHidden},
      .start = StartAt(3, 720, 4515),
      .busy = BusyAt(3, 5040, 4420),
      .rows = kRows};
  return layout;
}

}  // namespace tessello
