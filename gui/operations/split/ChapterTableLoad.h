#pragma once
// Filling the chapter table from the chapter list the chapter script wrote (<app>/chapterB.txt).

#include <QString>

namespace tessello {

struct ChapterTable;

// Reads the list file into the table: entry i gets chapter i+1's start, its name padded to 15
// characters and its number padded to 6. A file that is missing, unreadable or not a chapter list
// empties the table (ChapterCount 0), so that no other file's chapters are ever offered. At most
// ChapterTable::kEntries chapters are taken.
void LoadChapterTable(const QString& listPath, ChapterTable& table);

// Empties the table: count 0 and every entry blank.
void ClearChapterTable(ChapterTable& table);

}  // namespace tessello
