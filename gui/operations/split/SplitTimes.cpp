/*
 * Turns the split tab's hour, minute and second boxes, and the start times in the chapter table,
 * into whole seconds. BoxNumber reads one box, counting any text that is not all digits as 0; it
 * gives no answer only when the digits do not fit in a qint64. HmsToSeconds combines three such
 * values and checks every multiply and add before doing it. TZTHS slices a chapter entry into its
 * three fields, feeds them to HmsToSeconds, and falls back to 0.
 */
#include "operations/split/SplitTimes.h"

#include "operations/common/ChapterTable.h"

#include <limits>

namespace tessello {

namespace {

// A box's number: digits only (what the key filter lets in); anything else counts as 0.
std::optional<qint64> BoxNumber(const QString& text) {
  // An empty box is 0, not a missing answer.
  if (text.isEmpty()) return 0;
  for (const QChar c : text) {
    // One stray character makes the whole box 0: "hh", "1a" and "-5" all give 0 rather than a
    // partial number.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  // Only an all-digit string too long for a qint64 reaches this, for example twenty nines, and it
  // makes the whole time fail.
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

std::optional<qint64> HmsToSeconds(const QString& hh, const QString& mm, const QString& ss) {
  const std::optional<qint64> h = BoxNumber(hh), m = BoxNumber(mm), s = BoxNumber(ss);
  if (!h || !m || !s) return std::nullopt;
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  // Each bound is checked before the operation it guards, so no signed overflow ever happens; for
  // example an hour value of kMax / 3600 + 1 is refused here, before it is multiplied.
  if (*h > kMax / 3600) return std::nullopt;
  if (*m > kMax / 60) return std::nullopt;
  qint64 total = *h * 3600;
  if (total > kMax - *m * 60) return std::nullopt;
  total += *m * 60;
  if (total > kMax - *s) return std::nullopt;
  return total + *s;
}

qint64 TZTHS(const ChapterTable& table, int index) {
  // An index outside the table gives 0 instead of reading past the array.
  if (index < 0 || index >= ChapterTable::kEntries) return 0;
  const QString& start = table.ChapterStart[static_cast<size_t>(index)];
  // Taking "01:02:03.500" gives "01", "02" and "03", so 3723. A short or empty entry gives empty
  // or partial fields, and those count as 0. An overflowing total also becomes 0, through
  // value_or.
  return HmsToSeconds(start.mid(0, 2), start.mid(3, 2), start.mid(6, 2)).value_or(0);
}

}  // namespace tessello
