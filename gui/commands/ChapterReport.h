#pragma once
// Reading a file's chapters from MediaInfo's full report, in the program: the report's chapter lines become
// a chapter list (CHAPTERkk=<time>, CHAPTERkkNAME=<name>) followed by one empty line. Nothing from a file
// name reaches a shell: MediaInfo is started directly and the report is read here.
//
// - A menu section starts at a line that is exactly "Menu" or "Menu #<digits>" and ends at the next empty
//   line; a trailing CR is dropped from each line.
// - A chapter line is hh:mm:ss, any one character, three digits, one or more spaces, ": " and the name
//   (the rest of the line as printed: it may hold ":", "=", Chinese).
// - Only the first section that holds chapter lines counts (a file with a chapter track and Nero chapters
//   lists the same chapters twice); chapters are numbered by match, 01 to 66.
// - A file without chapters gives only the empty line. Lines end in CR LF, in the local 8-bit encoding.

#include <QByteArray>
#include <QString>

namespace tessello {

class Runner;

inline constexpr int kMaxListedChapters = 66;

// The chapter list a report holds.
QByteArray ChapterListFromReport(const QString& report);

// Runs MediaInfo's report of the source through the runner and writes its chapter list to output,
// replacing it only when the whole list is written. False when it cannot be written.
bool WriteChapterListOf(Runner& runner, const QString& source, const QString& output);

}  // namespace tessello
