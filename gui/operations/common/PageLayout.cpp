#include "operations/common/PageLayout.h"

#include "services/UiText.h"

namespace tessello {

namespace {

constexpr TwipsBox ButtonAt(int x, int y) { return {x, y, 495, 495}; }

}  // namespace

PageControl ClearButtonAt(const char* name) {
  return {QString::fromUtf8(name), QStringLiteral("-"), QT_TRANSLATE_NOOP("UiText", "清空输入"), ButtonAt(720, 240)};
}

PageControl AddButtonAt(const char* name, const char* tip) {
  return {QString::fromUtf8(name), QStringLiteral("+"), tip, ButtonAt(1320, 240)};
}

PageControl OutputButtonAt(const char* name, const char* tip) {
  return {QString::fromUtf8(name), QStringLiteral("......"), tip, ButtonAt(5040, 240)};
}

PageControl PathBox(const char* name, TwipsBox place) { return {QString::fromUtf8(name), {}, nullptr, place}; }

}  // namespace tessello
