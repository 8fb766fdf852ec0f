#pragma once
// What outlives a single job: the main window owns one RunState for the whole run and lends it to
// every page, job and dialog through JobContext. Plain values only.

#include <QString>
#include <QStringList>

#include <array>

namespace tessello {

// The chapter list loaded for splitting by chapter (shared by the split tab and the chapter picker).
// Loading a list overwrites entries 0 to ChapterCount - 1; later entries keep what a longer list left.
struct ChapterTable {
  static constexpr int kEntries = 71;
  int ChapterCount = 0;
  std::array<QString, kEntries> ChapterStart;   // "hh:mm:ss.ccc"
  std::array<QString, kEntries> ChapterName;    // filled on the right with spaces to 15 characters
  std::array<QString, kEntries> ChapterNumber;  // 1-based, filled on the right with spaces to 6 characters
};

struct RunState {
  // The file most recently chosen as a source on any tab; every tab reset empties it.
  QString CurrentSource;
  // The join tab's files, in join order.
  QStringList JoinFiles;
  // The serials put in front of output names; each job keeps its own, from 0, for the whole run.
  int SplitSerial = 0;
  int ExtractSerial = 0;
  ChapterTable Chapters;
  // Set by the chapter picker once it has read the chapters of the current source.
  bool clearchapterB = false;
  // The format of the last timecode file the mux tab took: 0 none yet, 1 (v1) or 2 (v2).
  int TimecodeFormat = 0;
  // The cover picture chosen on the tags tab.
  QString OpenFileName;
};

}  // namespace tessello
