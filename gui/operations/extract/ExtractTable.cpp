// Tab 2's layout table: where every control of the extract page stands. The options' grid: a heading above
// each row, three columns of box and caption (box x 1200, 2640, 4080; caption 315 further right).
#include "operations/extract/ExtractPage.h"

#include "services/UiText.h"

namespace tessello {

namespace {

using enum ControlKind;

constexpr quint32 kRemoveOptionBackground = 0xAA8275;
constexpr const char* kChaptersTip = QT_TRANSLATE_NOOP("UiText", "把章节表抽出为文本文件（…chapter.txt）");
constexpr const char* kTimecodesTip =
    QT_TRANSLATE_NOOP("UiText", "把视频的时间码抽出为文本文件，v1 和 v2 两种格式（…tcv1.txt、…tcv2.txt）");

// The format names are the same in every language: they pass through UiText::tr unchanged.
constexpr ControlRow kRows[] = {
    // The mouse over bare page resets the option captions.
    {kHoverArea, "Label64", 0, 0, 6015, 4695},
    {kLabel, "Label58", 2160, 800, 3600, 270},
    {kLabel, "Lab1(11)", 720, 1140, 4800, 270, QT_TRANSLATE_NOOP("UiText", "移除：（将指定的轨道流移出容器）")},
    {kLabel, "Lab1(12)", 720, 1860, 4800, 270, QT_TRANSLATE_NOOP("UiText", "抽取：（将指定的轨道流抽出保存）")},
    {kLabel, "Lab1(13)", 960, 2160, 4800, 270, QT_TRANSLATE_NOOP("UiText", "抽取MP4的字幕流/章节流：")},
    {kLabel, "Lab1(14)", 960, 2880, 4800, 270, QT_TRANSLATE_NOOP("UiText", "抽取MP4的音频流/时间戳：")},
    {kLabel, "Lab1(15)", 960, 3600, 4800, 270, QT_TRANSLATE_NOOP("UiText", "抽取MP4的视频流：")},

    {kLabel, "La1(0)", 1515, 1440, 1800, 270, QT_TRANSLATE_NOOP("UiText", "移除MP4的视频流")},
    {kLabel, "La1(1)", 3915, 1440, 1800, 270, QT_TRANSLATE_NOOP("UiText", "移除MP4的音频流")},
    {kLabel, "La1(2)", 1515, 2460, 1100, 270, "SRT"},
    {kLabel, "La1(3)", 2955, 2460, 1100, 270, "TTXT"},
    // The two "TXT" boxes say in their tips which is the chapter list and which the timecodes.
    {kLabel, "La1(4)", 4395, 2460, 1100, 270, "TXT", kChaptersTip},
    {kLabel, "La1(5)", 1515, 3180, 1100, 270, "MP4"},
    {kLabel, "La1(6)", 2955, 3180, 1100, 270, "RAW"},
    {kLabel, "La1(7)", 4395, 3180, 1100, 270, "TXT", kTimecodesTip},
    {kLabel, "La1(8)", 1515, 3900, 1100, 270, "MP4"},
    {kLabel, "La1(9)", 2955, 3900, 1100, 270, "AVI"},
    {kLabel, "La1(10)", 4395, 3900, 1100, 270, "RAW"},

    {kOption, "Option1(0)", 1200, 1440, 255, 270, nullptr, nullptr, kRemoveOptionBackground},
    {kOption, "Option1(1)", 3600, 1440, 255, 270, nullptr, nullptr, kRemoveOptionBackground},
    {kCheck, "Check2(0)", 1200, 2460, 255, 270},
    {kCheck, "Check2(1)", 2640, 2460, 255, 270},
    {kCheck, "Check2(2)", 4080, 2460, 255, 270, nullptr, kChaptersTip},
    {kCheck, "Check2(3)", 1200, 3180, 255, 270},
    {kCheck, "Check2(4)", 2640, 3180, 255, 270},
    {kCheck, "Check2(5)", 4080, 3180, 255, 270, nullptr, kTimecodesTip},
    {kCheck, "Check2(6)", 1200, 3900, 255, 270},
    {kCheck, "Check2(7)", 2640, 3900, 255, 270},
    {kCheck, "Check2(8)", 4080, 3900, 255, 270},
};

}  // namespace

const PageLayout& ExtractLayout() {
  static const PageLayout layout{.index = 2,
                                 .clear = ClearButtonAt("x5"),
                                 .add = AddButtonAt("Com1", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
                                 .output = OutputButtonAt("x6", QT_TRANSLATE_NOOP("UiText", "输出文件夹路径")),
                                 .sourceBox = SourceBoxAt("Tex1"),
                                 .outputBox = OutputBoxAt("Text13"),
                                 .start = StartAt(2, 720, 4493),
                                 .busy = BusyAt(2, 5040, 4420),
                                 .rows = kRows};
  return layout;
}

}  // namespace tessello
