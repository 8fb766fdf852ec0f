/*
 * Checks the text of Horlex's numbers. Frame counts and tolerances go through two private checks:
 * one for positive whole numbers up to a limit, one for positive decimals. A frame rate with a
 * slash runs the whole-number check on each side.
 */
#include "commands/HorlexNumbers.h"

#include <QRegularExpression>

#include <climits>

namespace tessello {

namespace {

// The digit pattern accepts nothing but digits, so "+5" or " 5" fail whatever toULongLong makes of
// them. ok is false for a value too large for 64 bits, so the limit is compared only with parsed
// values.
bool PositiveWhole(const QString& text, qulonglong limit) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  bool ok = false;
  const qulonglong value = text.toULongLong(&ok);
  return digits.match(text).hasMatch() && ok && value > 0 && value <= limit;
}

bool PositiveDecimal(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
  return decimal.match(text).hasMatch() && text.toDouble() > 0;
}

}  // namespace

bool IsHorlexFrameCount(const QString& text) { return PositiveWhole(text, INT_MAX); }

bool IsHorlexFrameRate(const QString& text) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  // Without a slash, "23.976" passes. "30000/1001" checks 30000 and 1001, each up to UINT_MAX.
  // "1/0" fails because zero is not positive, and "1/2/3" fails because "2/3" is not all digits.
  if (slash < 0) return PositiveDecimal(text);
  return PositiveWhole(text.left(slash), UINT_MAX) && PositiveWhole(text.mid(slash + 1), UINT_MAX);
}

bool IsHorlexTolerance(const QString& text) { return PositiveDecimal(text); }

}  // namespace tessello
