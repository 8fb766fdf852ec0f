#pragma once
#include <QString>
#include <QStringList>

namespace tessello {

// True when at least one file matches the pattern. Only the last part of the path may hold the wildcards
// * (any run of characters) and ? (one character); every other character, [ and ] included, stands for
// itself. Names compare without regard to case, as on the platform the patterns were written for.
// A pattern without wildcards tests that one file.
bool AnyFileMatches(const QString& pattern);

// The files that match the pattern (same rules), as paths in the pattern's folder.
QStringList FilesMatching(const QString& pattern);

}  // namespace tessello
