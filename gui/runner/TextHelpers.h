#pragma once
// Small text operations shared by the jobs.

#include <QString>

namespace tessello {

// The characters after the last "." lower-cased; the whole name lower-cased when there is no dot;
// empty for a name that ends with a dot.
QString LowerExtension(const QString& name);

// The first delimited field of a printed line, as Qkg reads it back from raw.txt: leading spaces
// skipped; a field that opens with a double quote runs to the next double quote; otherwise it ends
// at the first comma, CR or LF. The field is returned with spaces trimmed at both ends.
QString FirstField(const QString& text);

// The last part of a path: what follows the last "/" or "\\" (both count, so that Windows texts are cut
// the same way); the whole text when it holds neither.
QString FileNameOf(const QString& path);

// Removes spaces (only the space character) at both ends.
QString TrimSpaces(const QString& text);

}  // namespace tessello
