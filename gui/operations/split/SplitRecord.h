#pragma once
// What the split job reads from its page when Start is pressed.

#include "operations/common/ChapterTable.h"

#include <QString>

#include <array>

namespace tessello {

// The mode row the user chose: Option9, Option10, Option12 or Option11.
enum class SplitChoice { kNone, kSize, kDuration, kChapter, kRange };

struct SplitRecord {
  QString source;  // Te1
  QString folder;  // Text12, no trailing separator
  SplitChoice choice = SplitChoice::kNone;
  // Te3(0..9) as the boxes hold them: 0 the kilobytes; 1-3 the piece duration; 4-6 the range start;
  // 7-9 the range end (hours, minutes, seconds; placeholders count as 0).
  std::array<QString, 10> te3;
  QString chapterChoice;  // ctn: "", "all" or a 1-based chapter number
  ChapterTable chapters;  // the table as it stood at Start
};

}  // namespace tessello
