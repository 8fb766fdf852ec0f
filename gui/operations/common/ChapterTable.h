#pragma once
// The chapter list loaded for splitting by chapter: the split tab fills it from the source's chapters and the
// chapter picker lists it.

#include <QString>

#include <array>

namespace tessello {

// Loading a list overwrites entries 0 to ChapterCount - 1; later entries keep what a longer list left.
struct ChapterTable {
  static constexpr int kEntries = 71;
  int ChapterCount = 0;
  std::array<QString, kEntries> ChapterStart;   // "hh:mm:ss.ccc"
  std::array<QString, kEntries> ChapterName;    // filled on the right with spaces to 15 characters
  std::array<QString, kEntries> ChapterNumber;  // 1-based, filled on the right with spaces to 6 characters
};

}  // namespace tessello
