#pragma once

#include <QString>

namespace tessello {

// One key of one section of an INI file, with the rules of the Windows
// private-profile functions, so that a file written by either platform reads
// right on the other:
// - section names and keys match without regard to case; the first matching
//   section and the first matching key in it count;
// - spaces and tabs around keys and values are ignored, and a value enclosed
//   in matching single or double quotes loses them;
// - a value is cut to kProfileValueLimit bytes of the system's 8-bit encoding
//   (never in the middle of a character);
// - a missing or unreadable file, section or key reads as empty text.
inline constexpr int kProfileValueLimit = 254;

QString readProfileString(const QString& file, const QString& section, const QString& key);

// Sets one key. The first write creates the file and the section; every other
// line of the file stays byte for byte as it was. Lines written here end in
// CR LF. The file is replaced in one step, so a failed write leaves the old
// file untouched. Returns false when nothing was written: the file exists but
// cannot be read, it cannot be saved, or the value holds a line break or NUL
// (which would turn into a line of its own).
bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

}  // namespace tessello
