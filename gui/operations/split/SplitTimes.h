#pragma once
// Seconds from the split tab's time boxes and from the chapter table, in 64 bits: a box that holds
// no number (a placeholder "hh", an empty box) counts as 0; a number too large for any file is no
// answer at all, never a wrapped-around one.

#include <QString>

#include <optional>

namespace tessello {

struct ChapterTable;

// hh * 3600 + mm * 60 + ss; nothing when a box's number or the total overflows.
std::optional<qint64> HmsToSeconds(const QString& hh, const QString& mm, const QString& ss);

// The start of the chapter table's entry in whole seconds, milliseconds dropped, from the characters
// 1-2, 4-5 and 7-8 of "hh:mm:ss.ccc"; an empty entry gives 0.
qint64 TZTHS(const ChapterTable& table, int index);

}  // namespace tessello
