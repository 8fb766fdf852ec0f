#pragma once
// A private scratch folder of one job run (or of one window): created fresh under the scratch folder,
// only its owner may enter it, and it is removed with everything in it when the run ends. The owner
// holds a lock on a file inside for as long as it lives; the kernel drops the lock when the process
// dies, however it dies, so the next start can tell an orphaned folder from one in use.
//
// What the run writes outside its folder goes into stage folders of its own: one hidden folder
// (".~ts-xxxxxxxx", only its owner may enter it) in each folder that receives an output. A stage is
// noted in the run's journal by its identity (device, inode and birth time) as soon as it is made, so that the
// clean-up after a kill removes exactly that folder, and nothing else, whatever the journal says.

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

  // Makes a stage folder of this run's in `folder` and notes it in the journal. Empty when it cannot
  // be made or noted (problem says why).
  QString MakeStage(const QString& folder, QString* problem);
  // Removes the stage folders with whatever is still in them; how many files that was.
  int RemoveStages();

 private:
  struct Stage {
    QString path;
    qulonglong device = 0;
    qulonglong inode = 0;
    qulonglong bornNs = 0;
  };
  RunFolder(QString path, int lockFd);

  QString path_;
  int lockFd_ = -1;
  QList<Stage> stages_;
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

// What the clean-up of orphaned run folders did.
struct CleanupReport {
  int folders = 0;      // run and window folders removed
  int files = 0;        // files removed from the stages their journals named
  QStringList ignored;  // journal lines that named anything but a stage of that run, as read
};

// Removes the run and window folders under `base` whose owner has gone, and the stage folders their
// journals name, each only while it still is the very folder the run made (same device and inode,
// the stage name form, this user's). Folders of a running instance are left alone.
CleanupReport RemoveOrphanedRunFolders(const QString& base);

// RemoveOrphanedRunFolders, with the journal lines it ignored told in the job log kept in `logFolder`.
CleanupReport CleanUpAfterKilledRuns(const QString& base, const QString& logFolder);

// True for the name of a stage folder.
bool IsStageName(const QString& name);

}  // namespace tessello
