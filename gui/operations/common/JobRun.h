#pragma once
// One run of a tab's job: starts its tools through the runner with the console style, stops at the
// first step that fails, and keeps what the completion notice is judged by. A job promises each
// output before the tools run; the notice is due only when every tool exited 0 and every promised
// output was created or renewed by this run (a file that stood there before proves nothing).

#include "runner/Runner.h"
#include "runner/ToolExit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace tessello {

class JobContext;
class Runner;

// Why a step failed.
struct StepFailure {
  int step = 0;     // which tool run of the job, from 1
  QString program;  // the program as the command text names it
  QString file;     // the file the step was making or reading
  bool started = true;
  QString startError;  // why it could not be started, when it was not
  ToolExit exit;
  QString fullDisk;  // when the disk filled up: which folder, the room left and about how much is needed
};

// A step of the job that is not a tool's own failure (a scratch folder that cannot be made, a result
// that cannot take its name): the message says what and names the file.
class JobFailed : public std::exception {
 public:
  explicit JobFailed(QString message) : message_(std::move(message)), text_(message_.toLocal8Bit()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return text_.constData(); }

 private:
  QString message_;
  QByteArray text_;
};

// The user asked the job to stop.
class JobCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "the job was cancelled"; }
};

// What the job found before its first tool that makes it refuse (a frame rate nobody can tell, say).
class JobRefused : public JobFailed {
 public:
  using JobFailed::JobFailed;
};

class StepFailed : public std::exception {
 public:
  explicit StepFailed(StepFailure failure) : failure_(std::move(failure)) {}
  const StepFailure& Failure() const { return failure_; }
  const char* what() const noexcept override { return "a job step failed"; }

 private:
  StepFailure failure_;
};

// A file's identity and state, to tell a file this run wrote from one that stood there before.
struct FileStamp {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = -1;
  qint64 modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

class JobWatch;
class RunFolder;

class JobRun : private ToolListener {
 public:
  explicit JobRun(JobContext& context);
  // Whatever the run made and did not hand over (scratch files, outputs under temporary names,
  // pieces of a tool) goes with it.
  ~JobRun();
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  // Tells the watch each step and the tools' progress and text, and stops when it asks to cancel
  // (JobCancelled). Call before Open.
  void Watch(JobWatch* watch);
  // How many tool steps the job will run, where it knows beforehand (for "step k of n").
  void PlanSteps(int count) { plannedSteps_ = count; }
  // Removes what the run made and did not hand over; the number of files removed outside its scratch
  // folder. The destructor does the same.
  int Discard();

  // Makes the run's private scratch folder where the runner isolates runs; JobFailed when it
  // cannot. Call before the steps.
  void Open();
  // <run scratch><sep><name>: the run's own scratch files (add.mp4, test.mp4, file.bat, video.h264).
  QString ScratchPath(const QString& name) const;
  // The folder the tools write the outputs meant for `folder` into until Commit: a hidden stage folder
  // of this run's inside it (made on first use), or `folder` itself where the runner does not isolate
  // runs. JobFailed when it cannot be made.
  QString StageFolder(const QString& folder);
  // The name the tools write `output` under until Commit gives it its name: a short name in the stage
  // of the output's folder (the output's old file stays whole until then), or the output itself where
  // the runner does not isolate runs. Asked twice for one output, it gives the same name. `serial`:
  // the output's name begins with this number, which Commit may move on (see Commit).
  QString Staged(const QString& output, int serial = -1);
  // A file a tool wrote into a stage under a name of its own becomes `output` at Commit.
  void Adopt(const QString& stagedFile, const QString& output, int serial = -1);
  // After the last step: every staged file that exists takes its output's name. An output that stood
  // there when it was staged is replaced in one rename; any other name is taken only while it is free,
  // so that two jobs never write one name: outputs named by a serial move on together to the next
  // serial whose names are all free, and a free name someone else took meanwhile fails the job.
  // JobFailed when a file cannot take its name.
  void Commit();

  JobContext& Context() const { return context_; }
  Runner& runner() const;

  // Notes an output this run will create or renew: a path whose last part may hold * and ?. Call it
  // before the tools that write it start.
  void Promise(const QString& pattern);

  // Starts the command text with ConsoleWindowStyle and waits for it. A tool that cannot be started
  // or that exits non-zero fails the step: StepFailed is thrown, naming file.
  void RunTool(const QString& commandText, const QString& file);
  // Starts a tool without waiting; Wait checks it as RunTool would.
  qint64 StartTool(const QString& commandText, const QString& file);
  void Wait(qint64 processId);
  // Waits for the tools started and not yet waited for, checking each as Wait does.
  void WaitForRemaining();
  // Moves one file to the exact destination name through MoveWithXcopy, so that only that file
  // moves and its new name is known; a failing move fails the step.
  void MoveFile(const QString& destination, const QString& source);
  // CopyViaBatch; a failed copy fails the step.
  void CopyViaBatch(const QString& source, const QString& destination);

  // Empty when every promise was kept; otherwise the first promised pattern no file of this run
  // matches.
  QString BrokenPromise() const;
  // False for a run that promised nothing (a job that found nothing to do): it earns no notice.
  bool HasPromises() const { return !promises_.isEmpty(); }
  // A step the user asked for that could not run (the source has no track of that kind, say): the
  // reason is told at the end instead of the notice. A promise of that step, if any, is withdrawn.
  void Skip(const QString& reason, const QString& withdrawnPattern = {});
  const QStringList& Skipped() const { return skipped_; }
  // The last line a tool of this run wrote to standard error (for a message about a missing output).
  const QString& LastToolLine() const { return lastToolLine_; }

 private:
  struct Pending {
    int step = 0;
    QString program;
    QString file;
  };
  struct Promised {
    QString pattern;
    QHash<QString, FileStamp> before;
  };
  void Check(const Pending& step, const ToolExit& exit);
  // Waits for a move or copy the runner began (stopped by Cancel as any tool), finishes and checks it.
  void WaitForFileStep(const Pending& step, const FileStepStart& begun);
  // program: the name for messages, when the command text's own program is not the one to name.
  Pending NextStep(const QString& commandText, const QString& file, const QString& program = {});
  void ToolText(qint64 processId, const QByteArray& text) override;

  struct Reading;
  struct Staging {
    QString temporary;
    QString output;
    int serial = -1;        // the number the output's name begins with, if it may move on
    bool replaces = false;  // the output stood there when it was staged
  };
  void CommitSerialGroup(const QList<Staging>& group);
  // A tool's line with the run's hidden names replaced by the names the user knows.
  QString InUserTerms(QString line) const;
  // For a tool line that says the disk is full: the output folder it was writing into, its free space and
  // about how much the step needs; empty for any other line.
  QString FullDiskNote(const QString& toolLine, const QString& stepFile) const;
  void MoveSerialPromises(const QString& folder, int from, int to);

  JobContext& context_;
  JobWatch* watch_ = nullptr;
  ToolListener* previousListener_ = nullptr;
  int plannedSteps_ = 0;
  std::unique_ptr<Reading> reading_;
  std::unique_ptr<RunFolder> folder_;
  QHash<QString, QString> stages_;  // output folder -> its stage
  QList<Staging> staged_;
  int steps_ = 0;
  QHash<qint64, Pending> pending_;
  QList<Promised> promises_;
  QString lastToolLine_;
  QStringList skipped_;
};

// The stamp of one file (following links); nothing when there is no such file.
std::optional<FileStamp> StampOf(const QString& path);

// The stamps of the files that match a pattern now (last path part may hold * and ?).
QHash<QString, FileStamp> StampFiles(const QString& pattern);

// The messages the user reads, in the program's language.
QString StepFailureMessage(const StepFailure& failure);
QString BrokenPromiseMessage(const QString& pattern, const QString& toolLine);
QString SkippedStepsMessage(const QStringList& reasons);

}  // namespace tessello
