#include "operations/common/JobRun.h"

#include "operations/common/JobContext.h"
#include "runner/CommandLine.h"
#include "runner/Runner.h"
#include "services/FilePattern.h"

#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace tessello {

std::optional<FileStamp> StampOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
                   static_cast<qint64>(info.st_size),
                   static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

namespace {

QString ProgramName(const QString& commandText) {
  const QString program = SplitCommandText(commandText).program;
  if (program.isEmpty()) return commandText;
  // The name the user knows the tool by, without the folder.
  const qsizetype cut = qMax(program.lastIndexOf(QLatin1Char('/')), program.lastIndexOf(QLatin1Char('\\')));
  return program.mid(cut + 1);
}

}  // namespace

QHash<QString, FileStamp> StampFiles(const QString& pattern) {
  QHash<QString, FileStamp> stamps;
  for (const QString& path : FilesMatching(pattern)) {
    if (const std::optional<FileStamp> stamp = StampOf(path)) stamps.insert(path, *stamp);
  }
  return stamps;
}

JobRun::JobRun(JobContext& context) : context_(context) {}

Runner& JobRun::runner() const { return context_.runner(); }

void JobRun::Promise(const QString& pattern) { promises_.append({pattern, StampFiles(pattern)}); }

JobRun::Pending JobRun::NextStep(const QString& commandText, const QString& file) {
  return {++steps_, ProgramName(commandText), file};
}

void JobRun::Check(const Pending& step, const ToolExit& exit) {
  if (!exit.errorLine.isEmpty()) lastToolLine_ = exit.errorLine;
  if (exit.Succeeded()) return;
  throw StepFailed({step.step, step.program, step.file, true, {}, exit});
}

qint64 JobRun::StartTool(const QString& commandText, const QString& file) {
  Runner& tools = runner();
  const Pending step = NextStep(commandText, file);
  const qint64 id = tools.StartTool(commandText, tools.ConsoleWindowStyle());
  if (id == 0) throw StepFailed({step.step, step.program, step.file, false, tools.LastStartError(), {}});
  pending_.insert(id, step);
  return id;
}

void JobRun::Wait(qint64 processId) {
  const Pending step = pending_.take(processId);
  Check(step, runner().Shellabc(processId));
}

void JobRun::WaitForRemaining() {
  while (!pending_.isEmpty()) Wait(pending_.cbegin().key());
}

void JobRun::RunTool(const QString& commandText, const QString& file) { Wait(StartTool(commandText, file)); }

void JobRun::MoveFile(const QString& destination, const QString& source) {
  const Pending step = NextStep(QStringLiteral("xcopy"), source);
  Check(step, runner().MoveWithXcopy(destination, source));
}

void JobRun::CopyViaBatch(const QString& source, const QString& destination) {
  const Pending step = NextStep(QStringLiteral("copy"), destination);
  Check(step, runner().CopyViaBatch(source, destination));
}

void JobRun::Skip(const QString& reason, const QString& withdrawnPattern) {
  skipped_.append(reason);
  if (withdrawnPattern.isEmpty()) return;
  promises_.removeIf([&](const Promised& promise) { return promise.pattern == withdrawnPattern; });
}

QString JobRun::BrokenPromise() const {
  for (const Promised& promise : promises_) {
    const QHash<QString, FileStamp> after = StampFiles(promise.pattern);
    bool kept = false;
    for (auto it = after.cbegin(); it != after.cend() && !kept; ++it) {
      const auto before = promise.before.constFind(it.key());
      kept = before == promise.before.cend() || !(*before == it.value());
    }
    if (!kept) return promise.pattern;
  }
  return {};
}

QString StepFailureMessage(const StepFailure& failure) {
  if (!failure.started) {
    QString text = QStringLiteral("无法启动工具：%1\n请确认它在程序的 TOOLS 文件夹中并且可以执行。本次任务已停止。")
                       .arg(failure.program);
    if (!failure.startError.isEmpty()) text += QStringLiteral("\n(%1)").arg(failure.startError);
    return text;
  }
  QString text = QStringLiteral("第 %1 步失败：%2 处理“%3”时出错（退出码 %4），本次任务已停止。")
                     .arg(failure.step)
                     .arg(failure.program, failure.file)
                     .arg(failure.exit.exitCode);
  if (!failure.exit.errorLine.isEmpty()) text += QStringLiteral("\n工具的提示：") + failure.exit.errorLine;
  return text;
}

QString BrokenPromiseMessage(const QString& pattern, const QString& toolLine) {
  QString text = QStringLiteral("任务没有完成：没有生成“%1”。").arg(pattern);
  if (!toolLine.isEmpty()) text += QStringLiteral("\n工具的提示：") + toolLine;
  return text;
}

QString SkippedStepsMessage(const QStringList& reasons) {
  return QStringLiteral("任务没有全部完成，以下步骤没有执行：\n") + reasons.join(QLatin1Char('\n'));
}

}  // namespace tessello
