// Tab 4's layout table: where every control of the convert page stands, in its four numbered sections.
#include "operations/convert/ConvertPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

// The background of the two hint options, Option2(0) and Option2(1); the 3GPP option Option2(2)
// takes kBoxColour instead.
constexpr quint32 kHintOptionBackground = 0xDEB5AC;
// With the headings' left at 435 this is 5460, so a heading ends at 5895, 120 short of 6015, the
// same right bound La2(2)'s width is measured against.
constexpr int kWide = 6015 - 435 - 120;  // a section heading reaches the panel's right edge

// Rows place each named control by left, top, width and height; captions pass through
// QT_TRANSLATE_NOOP so they are marked for the UiText context without being translated here.
// Neighbours are placed edge to edge: the frame-rate caption at 3240 plus 1080 ends at 4320, where
// T1(0) begins, and the SAR caption ends at 1515, where T1(1) begins, with Label33's colon at 1980
// between T1(1) and T1(2).
constexpr ControlRow kRows[] = {
    // Under the options, so that it sees the mouse only between them.
    {kHoverArea, "Label65", 360, 2640, 5295, 2055},
    {kLabel, "Lab1(27)", 435, 960, kWide, 510,
     QT_TRANSLATE_NOOP("UiText", "1.AviRaw选项：将AVI内的X264ABR视频流抽出后封入MP4容器/直接将H264视频流封入AVI容器"),
     nullptr, kNoColour, kNoColour, kWrap},
    // The note wraps before the frame-rate caption to its right.
    {kLabel, "Lab1(28)", 435, 1486, 2700, 510,
     QT_TRANSLATE_NOOP("UiText", "注意：如需改帧率，请在右面的编辑框内输入所要数值"), nullptr, kNoColour, kNoColour,
     kWrap},
    {kLabel, "Lab1(29)", 3240, 1600, 1080, 255, QT_TRANSLATE_NOOP("UiText", "重设帧率：")},
    {kLabel, "Lab1(30)", 435, 2085, kWide, 255,
     QT_TRANSLATE_NOOP("UiText", "2.AR选项:更改MP4（AVC/H264 Visual 的SAR）数值")},
    {kLabel, "Lab1(31)", 435, 2445, 1080, 255, QT_TRANSLATE_NOOP("UiText", "设置SAR值：")},
    {kLabel, "Label33", 1980, 2440, 225, 255, QT_TRANSLATE_NOOP("UiText", "：")},
    {kLabel, "Lab1(32)", 3120, 2445, 1440, 255, QT_TRANSLATE_NOOP("UiText", "原SAR数值显示：")},
    {kLabel, "Lab1(33)", 435, 2955, kWide, 255, QT_TRANSLATE_NOOP("UiText", "3.Hint选项:将MP4格式和流媒体间转换")},
    {kLabel, "Lab1(34)", 435, 3720, kWide, 255,
     QT_TRANSLATE_NOOP("UiText", "4.3Gpp选项：移除MP4所有文件信息，将MP4格式转换3GPP格式")},

    {kTextBox, "T1(0)", 4320, 1540, 1215, 285, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kTextBox, "T1(1)", 1515, 2395, 375, 285, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kTextBox, "T1(2)", 2205, 2395, 375, 285, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kTextBox, "Text11", 4560, 2395, 980, 285, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame | kReadOnly},

    {kOption, "Option2(0)", 480, 3233, 255, 255, nullptr, nullptr, kHintOptionBackground},
    {kLabel, "La2(0)", 840, 3270, 2400, 255, QT_TRANSLATE_NOOP("UiText", "复合为RTP轨道")},
    {kOption, "Option2(1)", 3600, 3233, 255, 255, nullptr, nullptr, kHintOptionBackground},
    {kLabel, "La2(1)", 3970, 3270, 2400, 255, QT_TRANSLATE_NOOP("UiText", "清除所有hint轨道")},
    {kOption, "Option2(2)", 480, 4015, 255, 255, nullptr, nullptr, kBoxColour},
    {kLabel, "La2(2)", 960, 4050, 6015 - 960 - 60, 255,
     QT_TRANSLATE_NOOP("UiText", "转换为3GPP格式（不符合3GP规范的媒体流可能会被移除）")},
};

}  // namespace

// Built once, on the first call, and returned by reference, so every caller shares one table whose
// rows view kRows.
const PageLayout& ConvertLayout() {
  // Designated initializers must follow PageLayout's declaration order, or the build fails; index
  // 4 is the tab this page fills.
  static const PageLayout layout{.index = 4,
                                 .clear = ClearButtonAt("x8"),
                                 .add = AddButtonAt("commm1", QT_TRANSLATE_NOOP("UiText", "添加源文件")),
                                 .output = OutputButtonAt("commm3", QT_TRANSLATE_NOOP("UiText", "输出视频文件")),
                                 .sourceBox = SourceBoxAt("Texttt1"),
                                 .outputBox = OutputBoxAt("Texttt3"),
                                 .start = StartAt(4, 720, 4510),
                                 .busy = BusyAt(4, 5040, 4440),
                                 .rows = kRows};
  return layout;
}

}  // namespace tessello
