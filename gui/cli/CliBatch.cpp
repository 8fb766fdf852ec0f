#include "cli/CliBatch.h"

#include "cli/CliInterrupt.h"
#include "cli/CliPrepare.h"
#include "cli/CliProgress.h"
#include "cli/CliText.h"
#include "cli/DryRunRunner.h"
#include "commands/MediaProperties.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/JobWatch.h"
#include "operations/common/OutputNames.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "runner/PathCheck.h"
#include "runner/ProcessRunner.h"
#include "runner/ProgramFolders.h"
#include "runner/RunFolder.h"
#include "services/JobLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace tessello {

namespace {

// False when the text could not be written in full (a full disk, a file size limit, a closed pipe).
bool Print(std::FILE* stream, const QString& text) {
  const bool written = std::fputs(text.toLocal8Bit().constData(), stream) >= 0;
  return std::fflush(stream) == 0 && written;
}

// The folder a job's outputs go into when the tool picks their names (split, extract); empty when the
// job has outputs of its own names.
QString SerialFolderOf(const CliRecord& record) {
  if (const auto* split = std::get_if<SplitRecord>(&record)) return split->folder;
  if (const auto* extract = std::get_if<ExtractRecord>(&record)) return extract->outputFolder;
  return {};
}

// The output a job names itself (join, mux, convert, tags, timecode); empty for split and extract.
QString NamedOutputOf(const CliRecord& record) {
  if (const auto* r = std::get_if<JoinRecord>(&record)) return r->output;
  if (const auto* r = std::get_if<MuxRecord>(&record)) return r->output;
  if (const auto* r = std::get_if<ConvertRecord>(&record)) return ConvertOutput(*r, ChooseConversion(*r));
  if (const auto* r = std::get_if<TagsRecord>(&record)) return r->output;
  if (const auto* r = std::get_if<TimecodeRecord>(&record)) return r->output;
  return {};
}

// The visible files of a folder with their stamps, to tell which ones a job made.
QHash<QString, FileStamp> VisibleFiles(const QString& folder) {
  QHash<QString, FileStamp> files;
  if (folder.isEmpty()) return files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    if (const std::optional<FileStamp> stamp = StampOf(dir.filePath(name))) files.insert(name, *stamp);
  }
  return files;
}

QString OutcomeText(JobOutcome outcome) {
  switch (outcome) {
    case JobOutcome::kDone:
      return CliText::tr("完成");
    case JobOutcome::kRefused:
      return CliText::tr("拒绝");
    case JobOutcome::kFailed:
      return CliText::tr("失败");
    case JobOutcome::kNoOutput:
      return CliText::tr("没有生成结果");
    case JobOutcome::kCancelled:
      return CliText::tr("已取消");
  }
  return {};
}

class Batch {
 public:
  explicit Batch(CliRequest request) : request_(std::move(request)), task_(TaskName(request_.task)) {}

  int Run();

 private:
  bool SetUp();
  JobResult RunOne(CliJob& job, int index);
  JobResult RunInfo(const InfoRecord& record);
  void Report(const CliJob& job, const JobResult& result);
  void Error(const QString& text) {
    Print(stderr, QStringLiteral("tessello %1: ").arg(task_) + text + QLatin1Char('\n'));
  }
  // Writes to standard output; a text that cannot be written fails the batch, with the reason.
  void Out(const QString& text) {
    if (Print(out_, text) || outFailed_) return;
    outFailed_ = true;
    Error(CliText::tr("无法写入标准输出：%1").arg(QString::fromLocal8Bit(std::strerror(errno))));
  }

  CliRequest request_;
  QString task_;
  std::FILE* out_ = stdout;  // standard output as the program got it (the tools' goes to standard error)
  ProgramFolders folders_;
  std::unique_ptr<ProcessRunner> real_;
  std::unique_ptr<DryRunRunner> dry_;
  std::unique_ptr<RunFolder> own_;
  QTemporaryDir dryScratch_;
  QString ownFolder_;
  Session session_;
  std::unique_ptr<JobContext> context_;  // one for the batch: the serials move on from job to job, as in one window
  CliInterrupt interrupt_;
  bool outFailed_ = false;
  QStringList made_;  // the outputs the job under way made, for its "done" line
};

bool Batch::SetUp() {
  QString problem;
  folders_ = ProgramFolders::Choose(QCoreApplication::applicationDirPath(), &problem);
  real_ = std::make_unique<ProcessRunner>(folders_, PlatformProfile::Posix());
  if (request_.dryRun) {
    if (!dryScratch_.isValid()) {
      Error(CliText::tr("无法建立临时文件夹：%1").arg(dryScratch_.errorString()));
      return false;
    }
    ownFolder_ = dryScratch_.path();
    // A dry run's scratch files, should a step touch one, are its own; the Windows texts name <app> C:\app.
    const ProgramFolders folders = request_.windowsTexts ? ProgramFolders::AllIn(QStringLiteral("C:\\app"))
                                                         : ProgramFolders{folders_.app, folders_.settings, ownFolder_};
    dry_ = std::make_unique<DryRunRunner>(
        folders, request_.windowsTexts ? PlatformProfile::Windows() : PlatformProfile::Posix(), *real_);
    context_ = std::make_unique<JobContext>(*dry_, session_);
    return true;
  }
  if (!problem.isEmpty()) Error(CliText::tr("无法建立文件夹：%1").arg(problem));
  // What runs of a killed program left goes first; then this process gets a scratch folder of its own,
  // shared with no window and no other command line.
  CleanUpAfterKilledRuns(folders_.scratch, folders_.scratch);
  own_ = RunFolder::Create(folders_.scratch, QStringLiteral("window"), &problem);
  if (!own_) {
    Error(CliText::tr("无法建立临时文件夹（%1），没有运行任何工具").arg(problem));
    return false;
  }
  ownFolder_ = own_->Path();
  real_->SetWindowDir(ownFolder_);
  // What the tools print on standard output goes to standard error with the messages; standard output
  // keeps only what this program prints there (a report, command texts).
  const int saved = ::dup(STDOUT_FILENO);
  if (saved >= 0) {
    std::fflush(stdout);
    out_ = ::fdopen(saved, "w");
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  context_ = std::make_unique<JobContext>(*real_, session_);
  return true;
}

JobResult Batch::RunInfo(const InfoRecord& record) {
  Runner& runner = dry_ ? static_cast<Runner&>(*dry_) : *real_;
  const QString command = MediaInfoReportCommand(runner.Profile(), runner.AppDir(), record.file);
  if (dry_) {
    dry_->ClearCalls();
    dry_->RunCaptured(command, 256, 0);
    Out((request_.windowsTexts ? command : dry_->ShellTexts().value(0)) + QLatin1Char('\n'));
    return {};
  }
  if (QString quote = DoubleQuotePathError(record.file); !quote.isEmpty()) return {JobOutcome::kRefused, quote};
  if (QString refusal = InputRefusal(record.file); !refusal.isEmpty()) return {JobOutcome::kRefused, refusal};
  const QString report = real_->RunCaptured(command, 256, 0);
  if (report.isEmpty()) return {JobOutcome::kFailed, CliText::tr("MediaInfo 没有给出“%1”的信息").arg(record.file)};
  Out(report + QStringLiteral("\n\n"));
  return {};
}

JobResult Batch::RunOne(CliJob& job, int index) {
  if (const auto* info = std::get_if<InfoRecord>(&job.record))
    return job.refusal.isEmpty() ? RunInfo(*info) : JobResult{JobOutcome::kRefused, job.refusal};
  QStringList madeFolders;
  PreparedJob prepared = PrepareJob(job, *real_, ownFolder_, request_.dryRun, madeFolders);
  if (dry_) {
    if (!prepared.refusal.isEmpty()) return {JobOutcome::kRefused, prepared.refusal};
    dry_->ClearCalls();
    const JobResult result = RunJob(*prepared.job, *context_);
    if (request_.jobs.size() > 1) Out(QStringLiteral("# %1\n").arg(job.subject));
    for (const QString& text : request_.windowsTexts ? dry_->CommandTexts() : dry_->ShellTexts())
      Out(text + QLatin1Char('\n'));
    // What the tools would have made is missing: only a refusal counts.
    return result.outcome == JobOutcome::kRefused ? result : JobResult{};
  }

  JobLog log(folders_.scratch);
  log.Begin(JobLogCaption(request_.task));
  JobResult result;
  if (!prepared.refusal.isEmpty()) {
    result = {JobOutcome::kRefused, prepared.refusal};
  } else {
    JobWatch watch;
    QObject::connect(&watch, &JobWatch::StepStarted, &watch,
                     [&log](int, int, const QString&, const QString& commandText) { log.Command(commandText); });
    QObject::connect(&watch, &JobWatch::StepEnded, &watch,
                     [&log](int, int exitCode, const QString& lastLine) { log.CommandEnded(exitCode, lastLine); });
    std::unique_ptr<CliProgress> progress;
    if (!request_.quiet && IsTerminal(stderr)) {
      const QString label = request_.jobs.size() > 1
                                ? QStringLiteral("[%1/%2] %3").arg(index + 1).arg(request_.jobs.size()).arg(job.subject)
                                : job.subject;
      progress = std::make_unique<CliProgress>(watch, label, stderr);
    }
    const QString serialFolder = SerialFolderOf(job.record);
    const QHash<QString, FileStamp> before = VisibleFiles(serialFolder);
    interrupt_.Watch(&watch);
    result = RunJob(*prepared.job, *context_, &watch);
    interrupt_.Watch(nullptr);
    made_.clear();
    if (result.outcome == JobOutcome::kDone) {
      const QHash<QString, FileStamp> after = VisibleFiles(serialFolder);
      for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()) || !(before.value(it.key()) == it.value()))
          made_.append(QDir(serialFolder).filePath(it.key()));
      }
      made_.sort();
      if (serialFolder.isEmpty()) made_ = {NamedOutputOf(job.record)};
    }
  }
  // A folder made for outputs that did not come is not left behind.
  if (result.outcome != JobOutcome::kDone) RemoveEmptyFolders(madeFolders);
  log.End(OutcomeText(result.outcome), result.message);
  return result;
}

void Batch::Report(const CliJob& job, const JobResult& result) {
  if (result.outcome == JobOutcome::kDone) {
    if (request_.quiet || request_.dryRun || request_.task == CliTask::kInfo) return;
    Print(stderr, made_.isEmpty() || made_ == QStringList{job.subject}
                      ? CliText::tr("完成：%1\n").arg(job.subject)
                      : CliText::tr("完成：%1 → %2\n").arg(job.subject, made_.join(QStringLiteral(", "))));
    return;
  }
  const QString message = result.message.isEmpty() ? CliText::tr("没有生成任何文件") : result.message;
  Error(CliText::tr("%1：%2：%3").arg(OutcomeText(result.outcome), job.subject, message));
}

int Batch::Run() {
  if (!SetUp()) return 1;
  int done = 0, failed = 0, refused = 0;
  qsizetype next = 0;
  for (; next < request_.jobs.size() && !interrupt_.Interrupted(); ++next) {
    CliJob& job = request_.jobs[next];
    const JobResult result = RunOne(job, static_cast<int>(next));
    Report(job, result);
    if (result.outcome == JobOutcome::kDone) {
      ++done;
      continue;
    }
    ++(result.outcome == JobOutcome::kRefused ? refused : failed);
    if (!request_.keepGoing || result.outcome == JobOutcome::kCancelled) {
      ++next;
      break;
    }
  }
  const qsizetype left = request_.jobs.size() - next;
  if (interrupt_.Interrupted()) Error(CliText::tr("已中断"));
  if (request_.jobs.size() > 1 && (!request_.quiet || failed + refused > 0)) {
    QString summary = CliText::tr("共 %1 个：完成 %2 个").arg(request_.jobs.size()).arg(done);
    if (failed > 0) summary += CliText::tr("，失败 %1 个").arg(failed);
    if (refused > 0) summary += CliText::tr("，拒绝 %1 个").arg(refused);
    if (left > 0) summary += CliText::tr("，未处理 %1 个（用 --keep-going 继续处理其余的文件）").arg(left);
    Print(stderr, summary + QLatin1Char('\n'));
  }
  if (out_ != stdout && std::fclose(out_) != 0 && !outFailed_) {
    outFailed_ = true;
    Error(CliText::tr("无法写入标准输出：%1").arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  if (failed > 0 || interrupt_.Interrupted() || outFailed_) return 1;
  return refused > 0 ? 2 : 0;
}

}  // namespace

int RunBatch(CliRequest request) { return Batch(std::move(request)).Run(); }

}  // namespace tessello
