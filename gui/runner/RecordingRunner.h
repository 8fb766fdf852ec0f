#pragma once
// A runner for tests: starts nothing, records every call with its command text in order, answers
// RunCaptured and Output from a table the test fills, and can create files when a command is
// started, to stand in for what the tool would have written.

#include "runner/Runner.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tessello {

struct RunnerCall {
  QString operation;      // "UpdateConsoleStyle", "StartTool", "Shellabc", "RunCaptured",
                          // "MoveWithXcopy", "CopyViaBatch", "Output", "Qkg"
  QString text;           // the command text (xcopy line, file.bat line, MediaInfo line); Qkg: its input
  QStringList arguments;  // the operation's own arguments as passed
  qint64 processId = 0;   // StartTool: the id returned; Shellabc: the id waited for
  int value = -1;         // StartTool: window style; RunCaptured: chunk size; UpdateConsoleStyle: value
};

class RecordingRunner : public Runner {
 public:
  // Defaults give the Windows texts: <app> = C:\app.
  explicit RecordingRunner(QString app = QStringLiteral("C:\\app"),
                           PlatformProfile profile = PlatformProfile::Windows());
  RecordingRunner(ProgramFolders folders, PlatformProfile profile);

  // --- what the test sets up ---
  // The answer of RunCaptured / Output for this exact command text.
  void SetCapturedAnswer(const QString& commandText, const QString& answer);
  // The answer of Output(queryTemplate, file) (stored under its command text).
  void SetOutputAnswer(const QString& queryTemplate, const QString& file, const QString& answer);
  // The answer for texts not in the table (empty by default).
  void SetDefaultAnswer(const QString& answer);
  // When a command text equal to commandText is started, create the file with that content.
  void CreateFileOnStart(const QString& commandText, const QString& path,
                         const QByteArray& content = QByteArrayLiteral("data"));
  // Called for every started command text (StartTool), after the files above are made.
  void SetStartHook(std::function<void(const QString& commandText)> hook);
  // How the tool started with this exact command text ends (Shellabc's answer); 0 and no line otherwise.
  void SetToolExit(const QString& commandText, const ToolExit& exit);
  // How every started tool whose command text holds `fragment` ends, where no exact text is set (for
  // texts that name a run's temporary files, whose names are not known in advance).
  void SetToolExitWhenContains(const QString& fragment, const ToolExit& exit);
  // Give each job run a private scratch folder and temporary output names, as the real runner does.
  // Needs a POSIX profile and a program folder that exists. Off by default.
  void SetIsolatesRuns(bool isolates) { isolatesRuns_ = isolates; }
  bool IsolatesRuns() const override { return isolatesRuns_; }
  // Make StartTool fail (return 0) for this exact command text, with the reason LastStartError gives.
  void SetStartFailure(const QString& commandText, const QString& reason);
  // Called for every captured command text (RunCaptured and Output) before it is answered: a test can act
  // "while the tool runs".
  void SetCaptureHook(std::function<void(const QString& commandText)> hook);
  // Perform MoveWithXcopy and CopyViaBatch on the real file system (same naming and no-loss rules
  // as the real runner), for tests that run a job against a temporary folder. Off by default.
  void SetPerformFileOperations(bool perform);

  // --- what the test checks ---
  const QList<RunnerCall>& Calls() const { return calls_; }
  // Command texts of StartTool, RunCaptured, Output, MoveWithXcopy and CopyViaBatch, in order.
  QStringList CommandTexts() const;
  // Operation names in order, e.g. {"UpdateConsoleStyle", "Output", "StartTool", "Shellabc"}.
  QStringList Operations() const;
  void ClearCalls() { calls_.clear(); }

  // --- Runner ---
  void UpdateConsoleStyle(int checkBoxValue) override;
  qint64 StartTool(const QString& commandText, int windowStyle) override;
  ToolExit Shellabc(qint64 processId) override;
  // Told as Shellabc answers, once events run; not recorded, since nothing waits.
  void WhenEnded(qint64 processId, QObject* context, std::function<void(const ToolExit&)> ended) override;
  QString RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) override;
  // Both are done at once (recorded as "MoveWithXcopy" and "CopyViaBatch"): no process to wait for.
  FileStepStart BeginMove(const QString& destination, const QString& source) override;
  FileStepStart BeginCopy(const QString& source, const QString& destination) override;
  QString Output(const QString& queryTemplate, const QString& file) override;
  QString Qkg(const QString& text) override;
  QString LastStartError() const override { return lastStartError_; }

 private:
  QString Answer(const QString& commandText) const;
  // How the tool started as processId ends (SetToolExit, SetToolExitWhenContains).
  ToolExit ExitOf(qint64 processId) const;

  QList<RunnerCall> calls_;
  QHash<QString, QString> answers_;
  QString defaultAnswer_;
  QHash<QString, QList<QPair<QString, QByteArray>>> filesOnStart_;
  std::function<void(const QString&)> startHook_;
  std::function<void(const QString&)> captureHook_;
  QHash<QString, ToolExit> exits_;
  QList<QPair<QString, ToolExit>> fragmentExits_;
  bool isolatesRuns_ = false;
  QHash<QString, QString> startFailures_;
  QHash<qint64, QString> started_;  // process id -> command text
  QString lastStartError_;
  bool performFileOperations_ = false;
  qint64 nextProcessId_ = 1000;
};

}  // namespace tessello
