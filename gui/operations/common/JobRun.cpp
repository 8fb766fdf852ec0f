#include "operations/common/JobRun.h"

#include "operations/common/JobContext.h"
#include "operations/common/JobWatch.h"
#include "runner/CommandLine.h"
#include "runner/CommandTexts.h"
#include "runner/RunFolder.h"
#include "runner/Runner.h"
#include "runner/TextHelpers.h"
#include "runner/ToolProgress.h"
#include "services/FilePattern.h"
#include "services/UiText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The name the user knows the tool by, without the folder.
QString ProgramName(const JobContext& context, const QString& commandText) {
  const PlatformProfile& profile = context.Profile();
  const QString program =
      SplitCommandText(commandText, {}, {profile.ToolsFolder(context.AppDir()) + profile.separator}).program;
  if (program.isEmpty()) return commandText;
  return FileNameOf(program);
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

// The readers of the tools' text, one per running tool, while a watch looks on.
struct JobRun::Reading {
  QHash<qint64, ToolOutputReader> readers;
  QMetaObject::Connection cancel;
};

JobRun::~JobRun() {
  if (watch_ != nullptr) {
    runner().SetToolListener(previousListener_);
    QObject::disconnect(reading_->cancel);
  }
  Discard();
}

int JobRun::Discard() {
  if (!folder_) return 0;
  runner().PopRunFolder();
  const int removed = folder_->RemoveJournaled();
  folder_.reset();  // removes the folder with the scratch files
  return removed;
}

void JobRun::Watch(JobWatch* watch) {
  if (watch == nullptr || watch_ != nullptr) return;
  watch_ = watch;
  reading_ = std::make_unique<Reading>();
  previousListener_ = runner().SetToolListener(this);
  reading_->cancel = QObject::connect(watch, &JobWatch::CancelAsked, watch, [this] {
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) runner().Stop(it.key());
  });
}

void JobRun::ToolText(qint64 processId, const QByteArray& text) {
  emit watch_->ToolText(QString::fromLocal8Bit(text));
  const int step = pending_.contains(processId) ? pending_.value(processId).step : steps_;
  for (const ToolOutputReader::Event& event : reading_->readers[processId].Feed(text)) {
    if (event.progress) emit watch_->Progress(step, event.progress->phase, event.progress->percent);
  }
}

void JobRun::Open() {
  Runner& tools = runner();
  if (folder_ || !tools.IsolatesRuns()) return;
  QString problem;
  folder_ = RunFolder::Create(tools.Folders().scratch, QStringLiteral("run"), &problem);
  if (!folder_) throw JobFailed(UiText::tr("无法建立本次任务的临时文件夹（%1），没有运行任何工具。").arg(problem));
  tools.PushRunFolder(folder_->Path());
}

QString JobRun::ScratchPath(const QString& name) const {
  return folder_ ? folder_->File(name) : context_.ScratchPath(name);
}

QString JobRun::Staged(const QString& output) {
  if (!folder_) return output;
  for (const Staging& staging : std::as_const(staged_)) {
    if (staging.output == output) return staging.temporary;
  }
  const QFileInfo info(output);
  const QString temporary = TemporarySibling(info.path(), info.fileName());
  if (!folder_->Journal(temporary))
    throw JobFailed(UiText::tr("无法写入本次任务的记录（%1），本次任务已停止。").arg(folder_->Path()));
  // The tools' own partial files, copies and undo records are named after the file they write.
  MayMake(temporary + QLatin1Char('*'));
  staged_.append({temporary, output});
  return temporary;
}

void JobRun::MayMake(const QString& pattern) {
  // With the tools' partial files, hidden beside the file they become (".<name>.partial-...").
  const QFileInfo info(pattern);
  const QString partials = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('*');
  if (folder_ && !(folder_->JournalPattern(pattern) && folder_->JournalPattern(partials)))
    throw JobFailed(UiText::tr("无法写入本次任务的记录（%1），本次任务已停止。").arg(folder_->Path()));
}

void JobRun::Commit() {
  for (const Staging& staging : std::as_const(staged_)) {
    if (!StampOf(staging.temporary)) continue;  // the tool made nothing: the promise says so
    if (std::rename(QFile::encodeName(staging.temporary).constData(), QFile::encodeName(staging.output).constData()) !=
        0) {
      throw JobFailed(UiText::tr("无法把结果保存为“%1”：%2。原来的文件没有改变。")
                          .arg(staging.output, QString::fromLocal8Bit(std::strerror(errno))));
    }
    folder_->Forget(staging.temporary);
  }
  staged_.clear();
}

Runner& JobRun::runner() const { return context_.runner(); }

void JobRun::Promise(const QString& pattern) { promises_.append({pattern, StampFiles(pattern)}); }

JobRun::Pending JobRun::NextStep(const QString& commandText, const QString& file, const QString& program) {
  if (watch_ != nullptr && watch_->CancelRequested()) throw JobCancelled();
  const Pending step{++steps_, program.isEmpty() ? ProgramName(context_, commandText) : program, file};
  if (watch_ != nullptr) {
    const QString name = file.isEmpty() ? step.program : step.program + QLatin1Char(' ') + FileNameOf(file);
    emit watch_->StepStarted(step.step, plannedSteps_, name, commandText);
  }
  return step;
}

void JobRun::Check(const Pending& step, const ToolExit& exit) {
  if (watch_ != nullptr) {
    // A step done without waiting (a move is a rename) lets a Cancel clicked meanwhile arrive all the same.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    emit watch_->StepEnded(step.step, exit.exitCode, exit.errorLine);
    // A tool stopped by Cancel ends like a failed one; the user asked for it, so it is no failure.
    if (watch_->CancelRequested()) throw JobCancelled();
  }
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
  // The tool stays pending while it runs, so that a Cancel meanwhile can stop it.
  const Pending step = pending_.value(processId);
  const ToolExit exit = runner().Shellabc(processId);
  pending_.remove(processId);
  Check(step, exit);
}

void JobRun::WaitForRemaining() {
  while (!pending_.isEmpty()) Wait(pending_.cbegin().key());
}

void JobRun::RunTool(const QString& commandText, const QString& file) { Wait(StartTool(commandText, file)); }

void JobRun::MoveFile(const QString& destination, const QString& source) {
  const Pending step = NextStep(XcopyCommand(context_.Profile(), context_.AppDir(), source, destination), source,
                                QStringLiteral("xcopy"));
  WaitForFileStep(step, runner().BeginMove(destination, source));
}

void JobRun::CopyViaBatch(const QString& source, const QString& destination) {
  const Pending step =
      NextStep(BatchCopyLine(context_.Profile(), source, destination), destination, QStringLiteral("copy"));
  WaitForFileStep(step, runner().BeginCopy(source, destination));
}

void JobRun::WaitForFileStep(const Pending& step, const FileStepStart& begun) {
  if (begun.processId == 0) return Check(step, begun.ended);
  // Pending while it runs, as any tool, so that a Cancel stops the copy too.
  pending_.insert(begun.processId, step);
  const ToolExit exit = runner().Shellabc(begun.processId);
  pending_.remove(begun.processId);
  Check(step, runner().FinishFileStep(begun.processId, exit));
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
    QString text = UiText::tr("无法启动工具：%1\n请确认它在程序的 TOOLS 文件夹中并且可以执行。本次任务已停止。")
                       .arg(failure.program);
    if (!failure.startError.isEmpty()) text += QStringLiteral("\n(%1)").arg(failure.startError);
    return text;
  }
  QString text = UiText::tr("第 %1 步失败：%2 处理“%3”时出错（退出码 %4），本次任务已停止。")
                     .arg(failure.step)
                     .arg(failure.program, failure.file)
                     .arg(failure.exit.exitCode);
  if (!failure.exit.errorLine.isEmpty()) text += UiText::tr("\n工具的提示：") + failure.exit.errorLine;
  return text;
}

QString BrokenPromiseMessage(const QString& pattern, const QString& toolLine) {
  QString text = UiText::tr("任务没有完成：没有生成“%1”。").arg(pattern);
  if (!toolLine.isEmpty()) text += UiText::tr("\n工具的提示：") + toolLine;
  return text;
}

QString SkippedStepsMessage(const QStringList& reasons) {
  return UiText::tr("任务没有全部完成，以下步骤没有执行：\n") + reasons.join(QLatin1Char('\n'));
}

}  // namespace tessello
