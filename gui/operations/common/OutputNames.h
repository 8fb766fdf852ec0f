#pragma once
// Names of job outputs that never land on a file of the user's: serials that skip names already in
// the output folder, results collected beside the source only when this run made them, and the
// refusals checked before a job starts.

#include "operations/common/JobRun.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessello {

// From serial on, the first number n for which the folder holds no name that begins with n followed
// by a non-digit ("0FG001.mp4" takes 0, "10abc" takes 10, neither takes 1). A second run of the
// program, or a user's own "0FG001.mp4", is never overwritten. Stops at the largest int.
int FreeSerial(const QString& folder, int serial);

// The path without the extension of its file name and the dot before it. A dot in a folder's name
// is no extension; a name without a dot is its own stem. Both separators count, so that Windows
// texts are cut the same way.
QString StemOf(const QString& path);

// The files that match a pattern before a tool runs; NewFiles gives those that appeared, or were
// rewritten, since. A user's "clip_final edit.mp4" beside "clip.mp4" is never taken for a piece.
class NewFileWatch {
 public:
  explicit NewFileWatch(QString pattern);
  QStringList NewFiles() const;

 private:
  QString pattern_;
  QHash<QString, FileStamp> before_;
};

// Empty when the source can be used; otherwise the message that refuses it: a double quote in the
// path (it cannot go inside the quotes of a command), and, where collectsByPattern, a "*" or "?" in
// its name (the pattern built from it would take other files along).
QString SourceRefusal(const QString& source, bool collectsByPattern);

// Empty when a job may read the file; otherwise the message that refuses it, naming it: no such file (a
// link to a missing file included), anything but a regular file (a FIFO, a device, a socket, a folder),
// or a name that is not the name of the file on disk (bytes that are not UTF-8 came through as U+FFFD).
// Only stat is used, nothing is opened: the first reader of a FIFO would wait for ever. A job whose tool
// reports a missing file itself passes required = false: then only a name that is there is judged.
QString InputRefusal(const QString& path, bool required = true);

// Empty when the output can be written; otherwise the message that refuses it: a double quote in the
// path, an output that is one of the job's inputs or one of the program's scratch files (the same
// file by device and inode, or the same path once both are made canonical), a name that already
// stands for anything but a regular file (a FIFO, a device, a socket, a folder, a symbolic link: the
// finished output would replace the node), or a name with U+FFFD that is not on disk as given.
QString OutputRefusal(const QString& output, const QStringList& inputs, const QStringList& scratchFiles);

// Empty when the output folder of a job may be used or made; otherwise the message naming it: it
// stands for anything but a folder (a link to a folder counts as one), or its name is not on disk as
// given.
QString OutputFolderRefusal(const QString& folder);

// True when both paths name the same file: same device and inode, or the same canonical path (for a
// file that does not exist yet, its canonical folder and name).
bool SameFile(const QString& first, const QString& second);

}  // namespace tessello
