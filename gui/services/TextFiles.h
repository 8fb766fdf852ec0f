#pragma once
// The files the program keeps for itself (Setting.ini, Folders.ini, Info.txt, chapterB.txt): opened without
// following a link and without waiting on a FIFO or a device, whatever node may have been left under the name.
#include <QByteArray>
#include <QString>

namespace tessello {

// Creates the text file or empties it; afterwards it exists and is empty. Returns false, changing nothing, when
// the name is a link or anything but a regular file of one name, or it could not be written.
bool cleartxt(const QString& txtpath);

// Writes `content` as the whole file, in place, on the same terms as cleartxt.
bool WriteOwnFile(const QString& path, const QByteArray& content);

struct OwnFile {
  enum class Status { kRead, kMissing, kRefused };
  Status status = Status::kMissing;
  QByteArray bytes;  // what was read (kRead only)
};

// Reads a small file of the program's own whole. Refused: a link, anything but a regular file, a file larger
// than `limit` bytes (garbage of any size costs nothing), or one that cannot be read.
OwnFile ReadOwnFile(const QString& path, qint64 limit);

// Writes all of `size` bytes to the open file, again after an interrupted or short write; false on an error.
bool WriteAll(int fd, const char* data, qsizetype size);

// Puts `content` under the name in one step: a new file in the same folder, renamed over the old one, so that a
// failed write (a full disk) leaves the old file whole. Refused (false, nothing changed) when the name is a link
// or anything but a regular file. A new file is its owner's only; a replaced one keeps its permissions.
bool ReplaceOwnFile(const QString& path, const QByteArray& content);

}  // namespace tessello
