// Tab 0's layout table: where every control of the split page stands.
#include "operations/split/SplitPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

// Te3(0) the kilobytes; Te3(1..3) the piece duration; Te3(4..6) and Te3(7..9) the range, with ":" between
// hours, minutes and seconds.
constexpr ControlRow kRows[] = {
    {kLabel, "Lab1(0)", 360, 1080, 2400, 270, QT_TRANSLATE_NOOP("UiText", "按容量分割MP4：")},
    {kOption, "Option9", 1320, 1335, 255, 255, nullptr, nullptr, 0xAA8275},
    {kLabel, "Label3", 3240, 1365, 600, 270, "kb"},
    {kLabel, "Lab1(1)", 4200, 1080, 1500, 270, QT_TRANSLATE_NOOP("UiText", "最大容量值")},
    {kLabel, "Label48", 4200, 1365, 1700, 270},

    {kLabel, "Lab1(3)", 360, 1920, 2400, 270, QT_TRANSLATE_NOOP("UiText", "按时间分割MP4：")},
    {kOption, "Option10", 1320, 2160, 255, 255, nullptr, nullptr, 0xCA9D91},
    {kLabel, "Lab1(7)", 3240, 2190, 600, 270, "time"},
    {kLabel, "Lab1(6)", 4200, 1920, 1500, 270, QT_TRANSLATE_NOOP("UiText", "最大时间值")},
    {kLabel, "Label49", 4200, 2190, 1700, 270},

    {kLabel, "Lab1(45)", 360, 2760, 2400, 270, QT_TRANSLATE_NOOP("UiText", "按章节分割MP4：")},
    {kOption, "Option12", 1320, 3000, 255, 255, nullptr, nullptr, 0xDAB0A6},
    {kLabel, "Lab1(2)", 1800, 3030, 300, 270, QT_TRANSLATE_NOOP("UiText", "第")},
    {kLabel, "ctn", 2210, 3000, 900, 270, nullptr, nullptr, 0xFFFFFF, kNoColour, kCentred},
    {kLabel, "Lab1(4)", 3240, 3030, 900, 270, "Chapter"},
    {kPicture, "chaptergy", 4200, 2940, 975, 375},
    {kLabel, "chapterLab", 4430, 3035, 615, 285, QT_TRANSLATE_NOOP("UiText", "章节表")},

    {kLabel, "Lab1(5)", 360, 3600, 2400, 270, QT_TRANSLATE_NOOP("UiText", "按时间截取MP4：")},
    {kOption, "Option11", 1320, 3880, 255, 255, nullptr, nullptr, 0xE4C4BB},
    {kLabel, "Lab1(8)", 1800, 3915, 600, 270, QT_TRANSLATE_NOOP("UiText", "起始")},
    {kLabel, "Lab1(9)", 3840, 3915, 600, 270, QT_TRANSLATE_NOOP("UiText", "终止")},

    {kTextBox, "Te3(0)", 1800, 1320, 1095, 270},
    {kTextBox, "Te3(1)", 1800, 2160, 255, 270},
    {kLabel, "Colon(1)", 2055, 2160, 150, 270, ":"},
    {kTextBox, "Te3(2)", 2220, 2160, 255, 270},
    {kLabel, "Colon(2)", 2475, 2160, 150, 270, ":"},
    {kTextBox, "Te3(3)", 2625, 2160, 255, 270},
    {kTextBox, "Te3(4)", 2400, 3880, 255, 270},
    {kLabel, "Colon(4)", 2655, 3880, 150, 270, ":"},
    {kTextBox, "Te3(5)", 2820, 3880, 255, 270},
    {kLabel, "Colon(5)", 3075, 3880, 150, 270, ":"},
    {kTextBox, "Te3(6)", 3225, 3880, 255, 270},
    {kTextBox, "Te3(7)", 4440, 3880, 255, 270},
    {kLabel, "Colon(7)", 4695, 3880, 150, 270, ":"},
    {kTextBox, "Te3(8)", 4860, 3880, 255, 270},
    {kLabel, "Colon(8)", 5115, 3880, 150, 270, ":"},
    {kTextBox, "Te3(9)", 5265, 3880, 255, 270},
};

}  // namespace

// Returns tab 0's layout, built once from kRows and the common controls. Every call hands back a
// reference to the same object, so callers may keep it.
const PageLayout& SplitLayout() {
  // A function-local static is initialised on the first call only, and C++ makes that safe when
  // several threads call at once. Designated initialisers must follow PageLayout's member order,
  // so a new member goes in at its declared place or this no longer compiles. QT_TRANSLATE_NOOP
  // only marks the captions for the UiText context; they are translated where they are shown. rows
  // refers to kRows, which has static storage, so the layout never dangles.
  static const PageLayout layout{.index = 0,
                                 .clear = ClearButtonAt("x3"),
                                 .add = AddButtonAt("Co4", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
                                 .output = OutputButtonAt("x4", QT_TRANSLATE_NOOP("UiText", "输出文件夹路径")),
                                 .sourceBox = SourceBoxAt("Te1"),
                                 .outputBox = OutputBoxAt("Text12"),
                                 .start = StartAt(0, 720, 4493),
                                 .busy = BusyAt(0, 5040, 4420),
                                 .rows = kRows};
  // The object lives until the program exits and is const, so the reference stays valid and the
  // table cannot change at run time.
  return layout;
}

}  // namespace tessello
