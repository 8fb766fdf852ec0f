// Tab 5's layout table: where every control of the tags page stands. The tag boxes Text1(0..6) stand at x 1320,
// one row each, their captions to the left; the cover box Picture3 holds its own enlarge button Picture2.
#include "operations/tags/TagsPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

// One tip is shared by the erase box Check1(1) and its caption La3(1), so hovering either one
// shows the same text. QT_TRANSLATE_NOOP only marks the text for translation in the "UiText"
// context; the text here stays untranslated.
const char* const kEraseTip = QT_TRANSLATE_NOOP("UiText", "删除已添加的标签");

// Each row gives kind, name, x, y, width, height, then the optional text, tip, two colours and
// frame mode. The boxes Text1(0..5) sit at y = 1275 + 360k (Text1(5) at 3075), each caption 15
// lower than its box. The area Text1(6) is 375 high where the boxes are 270. Rows run top to
// bottom within each column.
constexpr ControlRow kRows[] = {
    // The whole panel's hover area, beneath every other control.
    {kHoverArea, "Label63", 0, 0, 6015, 4695},
    {kLabel, "Lab1(35)", 360, 960, 2700, 255, QT_TRANSLATE_NOOP("UiText", "将标签写入MP4文件：")},
    {kLabel, "Lab1(37)", 375, 1290, 915, 255, QT_TRANSLATE_NOOP("UiText", "年份:")},
    {kTextBox, "Text1(0)", 1320, 1275, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(38)", 360, 1650, 930, 255, QT_TRANSLATE_NOOP("UiText", "类型:")},
    {kTextBox, "Text1(1)", 1320, 1635, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(39)", 360, 2010, 930, 255, QT_TRANSLATE_NOOP("UiText", "作者:")},
    {kTextBox, "Text1(2)", 1320, 1995, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(40)", 360, 2370, 930, 255, QT_TRANSLATE_NOOP("UiText", "专辑:")},
    {kTextBox, "Text1(3)", 1320, 2355, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(41)", 360, 2730, 930, 255, QT_TRANSLATE_NOOP("UiText", "分组:")},
    {kTextBox, "Text1(4)", 1320, 2715, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(42)", 360, 3090, 930, 255, QT_TRANSLATE_NOOP("UiText", "艺术家:")},
    {kTextBox, "Text1(5)", 1320, 3075, 1695, 270, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},
    {kLabel, "Lab1(43)", 360, 3495, 930, 255, QT_TRANSLATE_NOOP("UiText", "添加备注 :")},
    {kTextArea, "Text1(6)", 1320, 3480, 1695, 375, nullptr, nullptr, kNoColour, kNoColour, kNoFrame},

    {kLabel, "Lab1(36)", 3240, 1200, 1200, 255, QT_TRANSLATE_NOOP("UiText", "添加图片:")},
    {kLabel, "Picture3", 3480, 1560, 2175, 2295, nullptr, nullptr, kBoxColour, kNoColour, kFollowMouse},
    {kCheck, "Check1(1)", 360, 4080, 255, 255, nullptr, kEraseTip, kNoColour, kNoColour, kFollowMouse},
    {kLabel, "La3(1)", 840, 4095, 3600, 255, QT_TRANSLATE_NOOP("UiText", "擦除所有MP4的标签以及图片"), kEraseTip},
};

}  // namespace

// The layout is a function-local static, so it is built once on the first call and the returned
// reference stays valid for the whole run.
const PageLayout& TagsLayout() {
  // The designated initializers must follow the order in which PageLayout declares its fields.
  // Start and busy sit near y 4500, below the erase row at 4080.
  static const PageLayout layout{.index = 5,
                                 .clear = ClearButtonAt("x2"),
                                 .add = AddButtonAt("cc2", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
                                 .output = OutputButtonAt("x1", QT_TRANSLATE_NOOP("UiText", "输出视频文件")),
                                 .sourceBox = SourceBoxAt("Text7"),
                                 .outputBox = OutputBoxAt("Text10"),
                                 .start = StartAt(5, 720, 4510),
                                 .busy = BusyAt(5, 5040, 4438),
                                 .rows = kRows};
  return layout;
}

}  // namespace tessello
