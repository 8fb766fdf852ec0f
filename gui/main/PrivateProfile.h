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
// - CR LF, LF and CR alone all end a line;
// - a value reads back whole, however long: a value written here comes back
//   unchanged (a cut player path would start the wrong program);
// - a missing or unreadable file, section or key reads as empty text; so does a
//   file that is a link, a FIFO, a device or anything but a regular file, or one
//   larger than kProfileLimit (never opened in a way that could block, never read
//   whole when it is huge).

inline constexpr qint64 kProfileLimit = 64 * 1024;

QString readProfileString(const QString& file, const QString& section, const QString& key);

// False for a value that no line can hold: one with CR, LF or NUL in it.
bool profileValueStorable(const QString& value);

// Sets one key. The first write creates the file and the section; every other
// line of the file stays byte for byte as it was. Lines written here end in
// CR LF. The file is replaced in one step, so a failed write leaves the old
// file untouched; a link under the file's name is never written through. A value with blanks at its ends or enclosing
// quotes is stored in double quotes, so that it reads back unchanged. Returns false when nothing was written: the file
// exists but cannot be read (or is refused as above), it cannot be saved, or the value is not profileValueStorable (a
// line break would start a line of its own).
bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

}  // namespace tessello
