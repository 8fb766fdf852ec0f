#pragma once
// A private scratch folder of one job run (or of one window): created fresh under the scratch folder,
// only its owner may enter it, and it is removed with everything in it when the run ends. The owner
// holds a lock on a file inside for as long as it lives; the kernel drops the lock when the process
// dies, however it dies, so the next start can tell an orphaned folder from one in use.
//
// Files the run makes outside its folder (an output under a temporary name, pieces beside a source)
// are noted in the folder's journal before they are made, so that the clean-up after a kill can
// find them; Forget takes a file off once it is the user's result.

#include <QString>
#include <QStringList>

#include <memory>

namespace tessello {

class RunFolder {
 public:
  // Creates <base>/<prefix>-<pid>-XXXXXX. Nothing when it cannot be made (problem says why).
  static std::unique_ptr<RunFolder> Create(const QString& base, const QString& prefix, QString* problem);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const QString& Path() const { return path_; }
  QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }

  // Notes a file outside the folder that this run is about to make (an exact path) or may make
  // (a pattern whose name part holds *, for files of a tool that names them itself; only those
  // changed after this call count as the run's).
  bool Journal(const QString& path);
  bool JournalPattern(const QString& pattern);
  // The file is no longer the run's: it is the user's result now.
  void Forget(const QString& path);
  // Removes every file the journal names that still exists; how many there were.
  int RemoveJournaled();

 private:
  RunFolder(QString path, int lockFd);
  bool Append(const QString& line);
  qint64 FileClockNs() const;
  bool Rewrite();

  QString path_;
  int lockFd_ = -1;
  QStringList entries_;
};

// Where a window keeps its own scratch files (Info.txt, chapterB.txt): the scratch folder itself for
// the first window, which holds its lock for as long as it runs; a private folder for any further
// window, so that a second window never empties or overwrites the first one's files.
class WindowFolder {
 public:
  explicit WindowFolder(const QString& base);
  ~WindowFolder();
  WindowFolder(const WindowFolder&) = delete;
  WindowFolder& operator=(const WindowFolder&) = delete;

  QString Path() const;

 private:
  QString base_;
  int lockFd_ = -1;
  std::unique_ptr<RunFolder> own_;
};

// A short name in `folder` for a file that becomes `finalName` later: hidden, the same extension
// (tools choose the format by it), and no longer than a few dozen bytes whatever the final name's
// length. No file of that name exists when it is returned.
QString TemporarySibling(const QString& folder, const QString& finalName);

// Removes the run and window folders under `base` whose owner has gone, with the files their journals
// name. Folders of a running instance are left alone. Returns how many folders were removed.
int RemoveOrphanedRunFolders(const QString& base);

// True for a file name that TemporarySibling makes.
bool IsTemporarySiblingName(const QString& name);

}  // namespace tessello
