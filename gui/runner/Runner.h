#pragma once
// The one way the program starts a tool, waits for it, reads what a console tool prints and moves
// or copies result files. Jobs talk only to this interface: ProcessRunner does the work for real,
// RecordingRunner (tests) records the command texts.

#include "runner/PlatformProfile.h"
#include "runner/ProgramFolders.h"
#include "runner/ToolExit.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;

namespace tessello {

// Window styles for StartTool; ConsoleWindowStyle holds one of them.
enum WindowStyle : int {
  kWindowHidden = 0,  // the tool runs without a console window
  kWindowNormal = 1,  // the tool's console is shown with focus
};

// Hears what the tools print while they run (standard error; standard output too when the console
// is shown), as it comes.
class ToolListener {
 public:
  virtual ~ToolListener() = default;
  virtual void ToolText(qint64 processId, const QByteArray& text) = 0;
};

// A move or copy begun by the runner (Runner::BeginMove, Runner::BeginCopy).
struct FileStepStart {
  qint64 processId = 0;  // the process doing it; 0 when none runs
  ToolExit ended;        // with no process: how the step ended (a rename, a refusal, a failed start)
};

class Runner {
 public:
  // Everything in <app>, as in a build tree.
  Runner(QString app, PlatformProfile profile);
  Runner(ProgramFolders folders, PlatformProfile profile);
  virtual ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // <app>: the program folder, no trailing separator.
  const QString& AppDir() const { return folders_.app; }
  // Where raw.txt, file.bat and the jobs' scratch files go: the private folder of the job run under
  // way (the innermost one: a job started inside another's wait ends before the outer one goes
  // on), else the window's folder.
  const QString& ScratchDir() const { return runFolders_.isEmpty() ? windowFolder_ : runFolders_.last(); }
  // The window's own files (Info.txt, chapterB.txt): the scratch folder of ProgramFolders, or a
  // private folder when another window holds that one.
  const QString& WindowDir() const { return windowFolder_; }
  void SetWindowDir(const QString& folder) { windowFolder_ = folder; }
  // A job run's private scratch folder, for the length of the run (JobRun).
  void PushRunFolder(const QString& folder) { runFolders_.append(folder); }
  void PopRunFolder() { runFolders_.removeLast(); }
  // True when each job run gets a private scratch folder and builds its outputs under temporary
  // names (the real runner). A runner that only records command texts keeps the usual names, so
  // that its texts read exactly as the tools are called on the usual platform.
  virtual bool IsolatesRuns() const { return false; }
  const ProgramFolders& Folders() const { return folders_; }
  const PlatformProfile& Profile() const { return profile_; }

  // The style jobs start their tools with; 0 until UpdateConsoleStyle changes it.
  int ConsoleWindowStyle() const { return consoleWindowStyle_; }
  // From the value of the console check box: 0 hides, 1 shows, anything else keeps the style.
  virtual void UpdateConsoleStyle(int checkBoxValue);

  // Starts the command text and returns the process id at once; 0 when nothing could be started
  // (LastStartError then says why). What the tool writes to standard error is kept, bounded, for
  // the ToolExit that Shellabc returns; the tool itself sees no difference.
  virtual qint64 StartTool(const QString& commandText, int windowStyle) = 0;
  // Returns when that process has ended, letting pending events run meanwhile, with its exit status
  // and the last non-empty line of its standard error. Re-entrant. An id of 0 (nothing was started)
  // or of a process that is not ours returns after one poll with status 0.
  virtual ToolExit Shellabc(qint64 processId) = 0;
  // Calls `ended` with the process's exit status and last error line once it has ended, from the
  // event loop and never before this call returns; nothing waits meanwhile. Nothing is called once
  // `context` (required) is gone. An id of 0, or of a process that is not ours, ends with status 0.
  virtual void WhenEnded(qint64 processId, QObject* context, std::function<void(const ToolExit&)> ended) = 0;
  // The tool's standard output and error, NULs removed and spaces trimmed at both ends; or
  // "CreatePipe   failed.   Error:   <n>.", "File   or   command   not   found", "Timeout".
  virtual QString RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) = 0;
  // Moves each file matching the source pattern to its xcopy name at the destination. On one file
  // system that is a rename, which never replaces a target. Otherwise it runs
  // <app>\TOOLS\xcopy "<source>" "<destination>", waits, then deletes each source file whose copy
  // exists at the destination with the same bytes and was written by this run (a file that stood
  // there before proves nothing). Returns how the move ended. BeginMove, the end waited for, then
  // FinishFileStep.
  ToolExit MoveWithXcopy(const QString& destination, const QString& source);
  // Writes <scratch>\file.bat with the copy line, runs it hidden and waits for it. When file.bat cannot
  // be written in full nothing runs (an older file.bat would copy the wrong file) and the result
  // says so. BeginCopy, the end waited for, then FinishFileStep.
  ToolExit CopyViaBatch(const QString& source, const QString& destination);
  // The two steps above without the wait, so that a job can stop their process on Cancel as it stops
  // any tool: the process to wait for (Shellabc, WhenEnded) and then to hand to FinishFileStep, or,
  // when no process was needed or none could start, how the step ended.
  virtual FileStepStart BeginMove(const QString& destination, const QString& source) = 0;
  virtual FileStepStart BeginCopy(const QString& source, const QString& destination) = 0;
  // How a begun move or copy ended, once its process has (processEnd: what Shellabc said). A move
  // deletes the sources whose copies are whole; a move or copy that was stopped or failed leaves every
  // source where it was and none of its partial files behind. Call it once per begun process.
  virtual ToolExit FinishFileStep(qint64 processId, const ToolExit& processEnd) {
    (void)processId;
    return processEnd;
  }
  // MediaInfo's answer: MediaInfoQueryCommand run through RunCaptured(text, 256, 0), unchanged.
  virtual QString Output(const QString& queryTemplate, const QString& file);
  // The first field of the text, trimmed, read back through <scratch>\raw.txt.
  virtual QString Qkg(const QString& text) = 0;

  // Why the last StartTool returned 0, for a job that wants to tell the user; empty otherwise.
  virtual QString LastStartError() const { return {}; }

  // Stops a tool this runner started, with everything it started in turn: asked to end at once, and
  // made to after a few seconds. Shellabc then returns as for any tool that ended.
  virtual void Stop(qint64 processId) { (void)processId; }
  // Who hears the tools' text from now on; nullptr for nobody. The previous listener is returned, so
  // that a job run inside another's wait can give the outer one back.
  ToolListener* SetToolListener(ToolListener* listener) {
    ToolListener* previous = listener_;
    listener_ = listener;
    return previous;
  }

 protected:
  void Heard(qint64 processId, const QByteArray& text) {
    if (listener_ != nullptr) listener_->ToolText(processId, text);
  }

 private:
  ProgramFolders folders_;
  PlatformProfile profile_;
  QString windowFolder_;
  QStringList runFolders_;
  ToolListener* listener_ = nullptr;
  int consoleWindowStyle_ = kWindowHidden;
};

}  // namespace tessello
