#pragma once
// The runner that really starts processes. Command texts are split with the Windows rules
// (CommandLine.h) and the argument vector is started directly with posix_spawn, never through a
// shell; scripts (.cmd, .bat) run under /bin/sh. Waits run a Qt event loop when an application
// object exists, and every started process is reaped, waited for or not.

#include "runner/Runner.h"

namespace tessello {

class ProcessRunner : public Runner {
 public:
  // app: the program folder (Tessello passes QCoreApplication::applicationDirPath()).
  explicit ProcessRunner(QString app, PlatformProfile profile = PlatformProfile::Native());
  explicit ProcessRunner(ProgramFolders folders, PlatformProfile profile = PlatformProfile::Native());

  qint64 StartTool(const QString& commandText, int windowStyle) override;
  ToolExit Shellabc(qint64 processId) override;
  QString RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) override;
  ToolExit MoveWithXcopy(const QString& destination, const QString& source) override;
  ToolExit CopyViaBatch(const QString& source, const QString& destination) override;
  QString Qkg(const QString& text) override;
  QString LastStartError() const override { return lastStartError_; }
  bool IsolatesRuns() const override { return true; }

 private:
  // The folders whose programs are named exactly in command texts (see SplitCommandText).
  QStringList KnownFolders() const;

  QString lastStartError_;
};

}  // namespace tessello
