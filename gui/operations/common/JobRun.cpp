/*
 * Runs a job's steps one at a time through the runner and checks each exit, throwing StepFailed,
 * JobFailed or JobCancelled. When the runner isolates runs, Open creates a run folder, outputs are
 * written into per-folder stages as o1, o2 and so on, and Commit renames them onto their real
 * names, replacing, refusing a name taken meanwhile, or moving a serial group to the next free
 * serial. Promises stamp an output pattern's files beforehand so that BrokenPromise can tell
 * whether anything was made. An optional watch receives tool text, progress and step starts and
 * ends, and its Cancel stops the pending tools.
 */
#include "operations/common/JobRun.h"

#include "operations/common/JobContext.h"
#include "operations/common/JobWatch.h"
#include "operations/common/OutputNames.h"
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
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace tessello {

// A file is known by device, inode, size and modification time in nanoseconds; stat follows links,
// and a path it cannot read gives nullopt.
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
  // The program part is split against the tools folder with its separator; when none is found the
  // whole text is shown.
  const QString program =
      SplitCommandText(commandText, {}, {profile.ToolsFolder(context.AppDir()) + profile.separator}).program;
  if (program.isEmpty()) return commandText;
  return FileNameOf(program);
}

}  // namespace

QHash<QString, FileStamp> StampFiles(const QString& pattern) {
  QHash<QString, FileStamp> stamps;
  // A file that vanishes between the listing and stat is left out.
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

// Puts back the listener that was in place before Watch and drops the cancel connection, then
// throws away whatever was not committed.
JobRun::~JobRun() {
  if (watch_ != nullptr) {
    runner().SetToolListener(previousListener_);
    QObject::disconnect(reading_->cancel);
  }
  Discard();
}

// Returns RemoveStages' count, or 0 when no run folder was opened; the runner's run folder is
// popped before the folder itself is removed.
int JobRun::Discard() {
  staged_.clear();
  stages_.clear();
  if (!folder_) return 0;
  runner().PopRunFolder();
  const int removed = folder_->RemoveStages();
  folder_.reset();  // removes the folder with the scratch files
  return removed;
}

void JobRun::Watch(JobWatch* watch) {
  // A null watch or a second one is ignored; the first stays for the run's life.
  if (watch == nullptr || watch_ != nullptr) return;
  watch_ = watch;
  reading_ = std::make_unique<Reading>();
  previousListener_ = runner().SetToolListener(this);
  // Stops every tool still pending; their waits then return and Check throws JobCancelled because
  // the watch reports the request.
  reading_->cancel = QObject::connect(watch, &JobWatch::CancelAsked, watch, [this] {
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) runner().Stop(it.key());
  });
}

void JobRun::ToolText(qint64 processId, const QByteArray& text) {
  emit watch_->ToolText(QString::fromLocal8Bit(text));
  // Text from a process that is no longer pending is credited to the latest step number.
  const int step = pending_.contains(processId) ? pending_.value(processId).step : steps_;
  // operator[] makes a reader for a process on its first text, so each tool's text is parsed apart
  // from the others'.
  for (const ToolOutputReader::Event& event : reading_->readers[processId].Feed(text)) {
    if (event.progress) emit watch_->Progress(step, event.progress->phase, event.progress->percent);
  }
}

void JobRun::Open() {
  Runner& tools = runner();
  // A second call, or a runner that does not isolate runs, leaves folder_ as it is; without one,
  // ScratchPath falls back to the context.
  if (folder_ || !tools.IsolatesRuns()) return;
  QString problem;
  folder_ = RunFolder::Create(tools.Folders().scratch, QStringLiteral("run"), &problem);
  // The throw comes before any tool has been started.
  if (!folder_) throw JobFailed(UiText::tr("无法建立本次任务的临时文件夹（%1），没有运行任何工具。").arg(problem));
  tools.PushRunFolder(folder_->Path());
}

QString JobRun::ScratchPath(const QString& name) const {
  return folder_ ? folder_->File(name) : context_.ScratchPath(name);
}

// Each real folder gets one stage, remembered in stages_; without a run folder the tools write
// straight into the folder.
QString JobRun::StageFolder(const QString& folder) {
  if (!folder_) return folder;
  if (const auto known = stages_.constFind(folder); known != stages_.cend()) return *known;
  QString problem;
  const QString stage = folder_->MakeStage(folder, &problem);
  if (stage.isEmpty())
    throw JobFailed(UiText::tr("无法在“%1”中写入临时文件（%2），本次任务已停止。").arg(folder, problem));
  stages_.insert(folder, stage);
  return stage;
}

// Asking again for the same output returns its first temporary name; new names count on from the
// entries already staged, so the first is o1.
QString JobRun::Staged(const QString& output, int serial) {
  if (!folder_) return output;
  for (const Staging& staging : std::as_const(staged_)) {
    if (staging.output == output) return staging.temporary;
  }
  const QFileInfo info(output);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Tools choose the format by the extension; a long "extension" is none they look at.
  const QString extension = dot > 0 && name.size() - dot <= 9 ? name.mid(dot) : QString();
  const QString temporary =
      StageFolder(info.path()) + QStringLiteral("/o") + QString::number(staged_.size() + 1) + extension;
  Adopt(temporary, output, serial);
  return temporary;
}

// Records whether the output already stood at staging; only an entry without a serial (serial < 0)
// that stood may overwrite it at Commit. lstat does not follow links, so a dangling link counts as
// standing.
void JobRun::Adopt(const QString& stagedFile, const QString& output, int serial) {
  struct stat status {};
  const bool stands = ::lstat(QFile::encodeName(output).constData(), &status) == 0;
  staged_.append({stagedFile, output, serial, stands && serial < 0});
}

namespace {

QString RenameError(const QString& output, int error) {
  return UiText::tr("无法把结果保存为“%1”：%2。原来的文件没有改变。")
      .arg(output, QString::fromLocal8Bit(std::strerror(error)));
}

// Gives `from` the name `to` only while that name is free; the error number, 0 on success.
int RenameIfFree(const QString& from, const QString& to) {
  // RENAME_NOREPLACE makes the check and the rename one step, so a file created under that name in
  // between is never overwritten.
  if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                  RENAME_NOREPLACE) == 0)
    return 0;
  return errno;
}

// The output path with its name's leading serial replaced.
QString WithSerial(const QString& output, int from, int to) {
  const QFileInfo info(output);
  // With /v/3-a.mp4, from 3 and to 12 the result is /v/12-a.mp4: as many leading characters as
  // from has digits are cut off.
  return info.path() + QLatin1Char('/') + QString::number(to) + info.fileName().mid(QString::number(from).size());
}

}  // namespace

void JobRun::Commit() {
  QList<Staging> plain;
  QList<QList<Staging>> serialGroups;
  for (const Staging& staging : std::as_const(staged_)) {
    // Nothing made: the promise says so.
    if (staging.temporary == staging.output || !StampOf(staging.temporary)) continue;
    // Entries without a serial commit one by one; the others are grouped by serial and folder so
    // that each group lands on one serial.
    if (staging.serial < 0) {
      plain.append(staging);
      continue;
    }
    const QString folder = QFileInfo(staging.output).path();
    auto group = std::find_if(serialGroups.begin(), serialGroups.end(), [&](const QList<Staging>& g) {
      return g.first().serial == staging.serial && QFileInfo(g.first().output).path() == folder;
    });
    if (group == serialGroups.end()) {
      serialGroups.append({staging});
    } else {
      group->append(staging);
    }
  }
  for (const Staging& staging : std::as_const(plain)) {
    struct stat status {};
    const QByteArray output = QFile::encodeName(staging.output);
    // An existing target that is no regular file, such as a folder or a link, is refused before
    // any rename.
    if (::lstat(output.constData(), &status) == 0 && !S_ISREG(status.st_mode))
      throw JobFailed(UiText::tr("“%1”不是普通文件，没有被替换。").arg(staging.output));
    // Only an output that stood at staging is overwritten, through std::rename.
    if (staging.replaces) {
      if (std::rename(QFile::encodeName(staging.temporary).constData(), output.constData()) != 0)
        throw JobFailed(RenameError(staging.output, errno));
    } else if (const int error = RenameIfFree(staging.temporary, staging.output); error == EEXIST) {
      throw JobFailed(
          UiText::tr("任务运行期间“%1”被另一个程序建立了，它没有被替换。本次任务的结果没有保存。").arg(staging.output));
    } else if (error != 0) {
      throw JobFailed(RenameError(staging.output, error));
    }
  }
  for (const QList<Staging>& group : std::as_const(serialGroups)) CommitSerialGroup(group);
  // Cleared only after every rename worked; after a throw the entries stay for Discard.
  staged_.clear();
}

// Renames the whole group to one serial; when a target is taken it moves the group's finished
// renames back and tries the next free serial from FreeSerial, at most 1000 times.
void JobRun::CommitSerialGroup(const QList<Staging>& group) {
  const int first = group.first().serial;
  const QString folder = QFileInfo(group.first().output).path();
  int serial = first;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    QStringList moved;
    int error = 0;
    for (const Staging& staging : group) {
      const QString target = WithSerial(staging.output, first, serial);
      error = RenameIfFree(staging.temporary, target);
      if (error != 0) break;
      moved.append(target);
    }
    if (error == 0) {
      // Promises under the old serial are moved along so BrokenPromise looks at the names actually
      // written.
      if (serial != first) MoveSerialPromises(folder, first, serial);
      return;
    }
    // Taken back into the stage, so that the whole group moves on together.
    for (qsizetype i = 0; i < moved.size(); ++i) RenameIfFree(moved[i], group[i].temporary);
    // moved.size() is the index of the entry whose rename failed; any error but EEXIST stops at
    // once and names that target.
    if (error != EEXIST) throw JobFailed(RenameError(WithSerial(group[moved.size()].output, first, serial), error));
    // Stops before serial + 1 would overflow.
    if (serial == INT_MAX) break;
    serial = FreeSerial(folder, serial + 1);
  }
  throw JobFailed(RenameError(group.first().output, EEXIST));
}

void JobRun::MoveSerialPromises(const QString& folder, int from, int to) {
  const QString number = QString::number(from);
  for (Promised& promise : promises_) {
    const QFileInfo info(promise.pattern);
    const QString name = info.fileName();
    // The name must start with the serial and not go on with a digit: with from 3, 3-a.mp4 matches
    // and 31-a.mp4 does not.
    if (info.path() != folder || !name.startsWith(number) ||
        (name.size() > number.size() && name.at(number.size()).isDigit()))
      continue;
    promise.pattern = WithSerial(promise.pattern, from, to);
    // The old stamps belong to the old names, so every file under the new pattern counts as new.
    promise.before.clear();
  }
}

Runner& JobRun::runner() const { return context_.runner(); }

// The stamps taken now are what BrokenPromise compares against after the job.
void JobRun::Promise(const QString& pattern) { promises_.append({pattern, StampFiles(pattern)}); }

JobRun::Pending JobRun::NextStep(const QString& commandText, const QString& file, const QString& program) {
  // A Cancel already asked for stops the job before this step starts.
  if (watch_ != nullptr && watch_->CancelRequested()) throw JobCancelled();
  // Step numbers start at 1 and count tools and file steps alike.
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
  ToolExit told = exit;
  // The error line is rewritten in the user's paths, and the last non-empty one is kept in
  // lastToolLine_.
  told.errorLine = InUserTerms(exit.errorLine);
  if (!told.errorLine.isEmpty()) lastToolLine_ = told.errorLine;
  if (told.Succeeded()) return;
  // The full-disk note gets the raw line, since it looks for stage paths in it.
  throw StepFailed({step.step, step.program, step.file, true, {}, told, FullDiskNote(exit.errorLine, step.file)});
}

// Speaks only when the line reports ENOSPC, in the local wording or in English, and contains a
// stage path; the folder reported is the real one behind the last stage found.
QString JobRun::FullDiskNote(const QString& toolLine, const QString& stepFile) const {
  if (!toolLine.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))) &&
      !toolLine.contains(QLatin1String("No space left on device")))
    return {};
  QString folder;
  for (auto it = stages_.cbegin(); it != stages_.cend(); ++it) {
    if (toolLine.contains(it.value())) folder = it.key();
  }
  struct statvfs room {};
  if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &room) != 0) return {};
  const QLocale locale;
  const QString free =
      locale.formattedDataSize(static_cast<qint64>(room.f_bavail) * static_cast<qint64>(room.f_frsize));
  // The file the step reads is about as large as what it writes: a cut, a join or a copy keeps the samples.
  const std::optional<FileStamp> source = StampOf(stepFile);
  // When the step file is missing or still lies under a stage, only the free space is given, not
  // the size needed.
  if (!source || InUserTerms(stepFile) != stepFile)
    return UiText::tr("“%1”所在的磁盘已满（剩余 %2），请腾出空间或换一个输出文件夹。").arg(folder, free);
  return UiText::tr("“%1”所在的磁盘已满（剩余 %2，这一步大约需要 %3），请腾出空间或换一个输出文件夹。")
      .arg(folder, free, locale.formattedDataSize(source->size));
}

QString JobRun::InUserTerms(QString line) const {
  // Longest first: a staged file's name holds its stage's.
  for (const Staging& staging : staged_) line.replace(staging.temporary, staging.output);
  for (auto it = stages_.cbegin(); it != stages_.cend(); ++it) line.replace(it.value(), it.key());
  return line;
}

qint64 JobRun::StartTool(const QString& commandText, const QString& file) {
  Runner& tools = runner();
  const Pending step = NextStep(commandText, file);
  const qint64 id = tools.StartTool(commandText, tools.ConsoleWindowStyle());
  // A start that fails is reported with started false and the runner's start error.
  if (id == 0) throw StepFailed({step.step, step.program, step.file, false, tools.LastStartError(), {}, {}});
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

// Waits on the first pending id until none remains; a failed step ends the loop and leaves the
// later ones pending.
void JobRun::WaitForRemaining() {
  while (!pending_.isEmpty()) Wait(pending_.cbegin().key());
}

void JobRun::RunTool(const QString& commandText, const QString& file) { Wait(StartTool(commandText, file)); }

void JobRun::MoveFile(const QString& destination, const QString& source) {
  // The step is shown as an xcopy command text while the runner's BeginMove does the move.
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
  // A process id of 0 means the runner ended the step at once; its result is checked as it is.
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
  // Every promise with exactly this pattern is withdrawn, so BrokenPromise no longer asks for it.
  promises_.removeIf([&](const Promised& promise) { return promise.pattern == withdrawnPattern; });
}

// A promise is kept when some matching file is new or has a changed stamp; a pattern that matches
// nothing is broken. Returns the first broken pattern, or an empty text.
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

// A step that never started names the program and adds the start error in brackets; a started one
// gives step, program, file and exit code, then the tool's line and the full-disk note when
// present.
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
  if (!failure.fullDisk.isEmpty()) text += QLatin1Char('\n') + failure.fullDisk;
  return text;
}

QString BrokenPromiseMessage(const QString& pattern, const QString& toolLine) {
  // The tool's last line, when given, follows the missing pattern.
  QString text = UiText::tr("任务没有完成：没有生成“%1”。").arg(pattern);
  if (!toolLine.isEmpty()) text += UiText::tr("\n工具的提示：") + toolLine;
  return text;
}

QString SkippedStepsMessage(const QStringList& reasons) {
  // One reason per line, in the order they were skipped.
  return UiText::tr("任务没有全部完成，以下步骤没有执行：\n") + reasons.join(QLatin1Char('\n'));
}

}  // namespace tessello
