#include "operations/common/PageLayout.h"

#include <QtGlobal>

#include <array>

namespace tessello {

namespace {

constexpr int kButton = 495;  // the push buttons of every page are 495 x 495
constexpr TwipsBox ButtonAt(int x, int y) { return {x, y, kButton, kButton}; }
constexpr TwipsBox PathBoxAt(int x, int y) { return {x, y, 2535, 270}; }
constexpr TwipsBox BusyAt(int x, int y) { return {x, y, 615, 615}; }

PageControl Clear(const char* name) {
  return {QString::fromUtf8(name), QStringLiteral("-"), QT_TRANSLATE_NOOP("UiText", "清空输入"), ButtonAt(720, 240)};
}
PageControl Add(const char* name, const char* tip) {
  return {QString::fromUtf8(name), QStringLiteral("+"), tip, ButtonAt(1320, 240)};
}
PageControl Output(const char* name, const char* tip) {
  return {QString::fromUtf8(name), QStringLiteral("......"), tip, ButtonAt(5040, 240)};
}
PageControl Box(const char* name, TwipsBox place) { return {QString::fromUtf8(name), {}, nullptr, place}; }

std::array<PageLayout, 6> MakeLayouts() {
  const TwipsBox source = PathBoxAt(2160, 240);
  const TwipsBox output = PathBoxAt(2160, 480);
  return {{
      {0, Clear("x3"), Add("Co4", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
       Output("x4", QT_TRANSLATE_NOOP("UiText", "输出文件夹路径")), Box("Te1", source), Box("Text12", output),
       ButtonAt(720, 4493), BusyAt(5040, 4420)},
      {1, Clear("clear"), Add("comman1", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
       Output("comman2", QT_TRANSLATE_NOOP("UiText", "输出视频文件")), Box("Txt_bj", source), Box("Text2", output),
       ButtonAt(720, 4493), BusyAt(5040, 4420)},
      {2, Clear("x5"), Add("Com1", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
       Output("x6", QT_TRANSLATE_NOOP("UiText", "输出文件夹路径")), Box("Tex1", source), Box("Text13", output),
       ButtonAt(720, 4493), BusyAt(5040, 4420)},
      // The mux tab's "+" routes each file into a box of its own; Text0 only keeps the last one.
      {3, Clear("x7"), Add("comm1", QT_TRANSLATE_NOOP("UiText", "添加视频、音频、字幕、章节、时间戳文件")),
       Output("comm5", QT_TRANSLATE_NOOP("UiText", "输出视频文件")), Box("Text0", {}), Box("TextT5", output),
       ButtonAt(720, 4515), BusyAt(5040, 4420)},
      {4, Clear("x8"), Add("commm1", QT_TRANSLATE_NOOP("UiText", "添加源文件")),
       Output("commm3", QT_TRANSLATE_NOOP("UiText", "输出视频文件")), Box("Texttt1", source), Box("Texttt3", output),
       ButtonAt(720, 4510), BusyAt(5040, 4440)},
      {5, Clear("x2"), Add("cc2", QT_TRANSLATE_NOOP("UiText", "添加视频源文件")),
       Output("x1", QT_TRANSLATE_NOOP("UiText", "输出视频文件")), Box("Text7", source), Box("Text10", output),
       ButtonAt(720, 4510), BusyAt(5040, 4438)},
  }};
}

}  // namespace

const PageLayout& TabLayout(int index) {
  static const std::array<PageLayout, 6> layouts = MakeLayouts();
  return layouts.at(static_cast<size_t>(index));
}

}  // namespace tessello
