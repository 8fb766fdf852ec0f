#pragma once
// The runner that really starts processes. Command texts are split with the Windows rules
// (CommandLine.h) and the argument vector is started directly with posix_spawn, never through a
// shell; scripts (.cmd, .bat) run under /bin/sh. Waits run a Qt event loop when an application
// object exists, and every started process is reaped, waited for or not.

#include "runner/Runner.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessello {

class ProcessRunner : public Runner {
 public:
  // app: the program folder (Tessello passes QCoreApplication::applicationDirPath()).
  explicit ProcessRunner(QString app, PlatformProfile profile = PlatformProfile::Native());
  explicit ProcessRunner(ProgramFolders folders, PlatformProfile profile = PlatformProfile::Native());
  ~ProcessRunner() override;

  qint64 StartTool(const QString& commandText, int windowStyle) override;
  ToolExit Shellabc(qint64 processId) override;
  void WhenEnded(qint64 processId, QObject* context, std::function<void(const ToolExit&)> ended) override;
  QString RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) override;
  FileStepStart BeginMove(const QString& destination, const QString& source) override;
  FileStepStart BeginCopy(const QString& source, const QString& destination) override;
  ToolExit FinishFileStep(qint64 processId, const ToolExit& processEnd) override;
  QString Qkg(const QString& text) override;
  QString LastStartError() const override { return lastStartError_; }
  bool IsolatesRuns() const override { return true; }
  // SIGTERM to the tool's process group at once, SIGKILL once kStopGraceMilliseconds have passed.
  void Stop(qint64 processId) override;

  static constexpr qint64 kStopGraceMilliseconds = 3000;

 private:
  // The folders whose programs are named exactly in command texts (see SplitCommandText).
  QStringList KnownFolders() const;
  // Kills a stopped tool that outlived its grace period.
  void EnforceStop(qint64 processId);

  QString lastStartError_;
  std::unique_ptr<QObject> relay_;  // passes the watcher's text on to the listener
  std::map<qint64, qint64> stopDeadlines_;
  // What a begun move or copy must know when its process has ended (RunnerFileSteps.cpp).
  struct FileStepState;
  std::map<qint64, std::shared_ptr<FileStepState>> fileSteps_;
  std::set<qint64> stoppedFileSteps_;  // begun moves and copies that Stop was asked to end
};

}  // namespace tessello
