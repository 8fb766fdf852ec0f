#include "cli/CliPrepare.h"

#include "cli/CliText.h"
#include "cli/TimecodeJob.h"
#include "commands/ChapterList.h"
#include "commands/ChapterReport.h"
#include "operations/common/OutputNames.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/extract/ExtractSteps.h"
#include "operations/join/JoinListFile.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "operations/tags/CoverPicture.h"
#include "operations/tags/TagsSteps.h"
#include "runner/PathCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tessello {

namespace {

// An output folder the user named that is not there yet is made, as a folder dialog's "new folder" would;
// each folder made is added to made, deepest first.
QString MakeFolder(const QString& folder, bool dryRun, QStringList& made) {
  if (const QString refusal = OutputFolderRefusal(folder); !refusal.isEmpty()) return refusal;
  if (dryRun || folder.isEmpty() || QFileInfo(folder).isDir()) return {};
  if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) return CliText::tr("“%1”不是文件夹").arg(folder);
  QStringList missing;
  for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
       !QFileInfo::exists(path) && !QFileInfo(path).isSymLink(); path = QFileInfo(path).path()) {
    missing.append(path);
    if (QFileInfo(path).path() == path) break;
  }
  if (!QDir().mkpath(folder)) {
    RemoveEmptyFolders(missing);
    return CliText::tr("无法建立输出文件夹“%1”").arg(folder);
  }
  made += missing;
  return {};
}

// The folder of an output file, made when it is not there yet.
QString MakeParent(const QString& output, bool dryRun, QStringList& made) {
  return output.isEmpty() ? QString() : MakeFolder(QFileInfo(output).path(), dryRun, made);
}

// A join list is read only when it is a regular file of a sane size.
QString JoinListRefusal(const QString& list) {
  if (const QString refusal = InputRefusal(list); !refusal.isEmpty()) return refusal;
  if (QFileInfo(list).size() > kLargestJoinListBytes)
    return CliText::tr("列表文件“%1”太大（%2 字节），不像是合并列表：列表文件最多 %3 字节。")
        .arg(list)
        .arg(QFileInfo(list).size())
        .arg(kLargestJoinListBytes);
  return {};
}

QString TakenName(const CliJob& job, const QString& output) {
  if (!job.derivedOutput || !QFileInfo::exists(output)) return {};
  return CliText::tr("“%1”已经存在，命令行不会覆盖自动命名的输出；要替换它请用 -o 指明这个文件").arg(output);
}

struct Maker {
  CliJob& job;
  Runner& queries;
  const QString& ownFolder;
  bool dryRun;
  QStringList& made;

  PreparedJob operator()(SplitRecord& record) const {
    if (QString problem = MakeFolder(record.folder, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    if (record.choice == SplitChoice::kChapter) {
      // Read as the window reads them when the source is chosen, into this process's own list file.
      const QString list = QDir(ownFolder).filePath(QStringLiteral("chapterB.txt"));
      if (!WriteChapterListOf(queries, record.source, list))
        return {nullptr, CliText::tr("无法读出“%1”的章节").arg(record.source)};
      LoadChapterTable(list, record.chapters);
      QFile::remove(list);
    }
    return {std::make_unique<SplitJob>(record), {}};
  }
  PreparedJob operator()(JoinRecord& record) const {
    if (!job.joinList.isEmpty()) {
      if (QString refusal = JoinListRefusal(job.joinList); !refusal.isEmpty()) return {nullptr, refusal};
      const JoinListText list = ReadJoinList(job.joinList);
      if (!list.error.isEmpty()) return {nullptr, list.error};
      record.files = list.lines;
      // The list's files too are looked at before anything reads them (the job's check names their rows).
      for (const QString& file : record.files) {
        if (QString refusal = file.trimmed().isEmpty() ? QString() : InputRefusal(file); !refusal.isEmpty())
          return {nullptr, refusal};
      }
    }
    // The job's check of the files names the command line's option where the window names its check box.
    const QString forceAdvice = CliText::tr("加上 --force 可以照样合并。");
    // A dry run's runner only records texts: the files are checked here, as the real run checks them.
    if (dryRun) {
      if (QString refusal = JoinCheckRefusal(queries, record.files, record.force, forceAdvice); !refusal.isEmpty())
        return {nullptr, refusal};
    }
    if (QString problem = MakeParent(record.output, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    return {std::make_unique<JoinJob>(record, forceAdvice), {}};
  }
  PreparedJob operator()(ExtractRecord& record) const {
    if (QString problem = MakeFolder(record.outputFolder, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    return {std::make_unique<ExtractJob>(record), {}};
  }
  PreparedJob operator()(MuxRecord& record) const {
    if (QString problem = MakeParent(record.output, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    if (IsRegularFile(record.timecodes)) record.timecodeHeader = FirstLineOf(record.timecodes);
    return {std::make_unique<MuxJob>(record), {}};
  }
  PreparedJob operator()(ConvertRecord& record) const {
    if (QString taken = TakenName(job, ConvertOutput(record, ChooseConversion(record))); !taken.isEmpty())
      return {nullptr, taken};
    if (QString problem = MakeParent(record.output, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    return {std::make_unique<ConvertJob>(record), {}};
  }
  PreparedJob operator()(TagsRecord& record) const {
    if (QString taken = TakenName(job, record.output); !taken.isEmpty()) return {nullptr, taken};
    if (QString problem = MakeParent(record.output, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    PrepareCover(record, job.cover);
    return {std::make_unique<TagsJob>(record), {}};
  }
  PreparedJob operator()(TimecodeRecord& record) const {
    if (QString problem = MakeParent(record.output, dryRun, made); !problem.isEmpty()) return {nullptr, problem};
    if (IsRegularFile(record.input)) record.header = FirstLineOf(record.input);
    return {std::make_unique<TimecodeJob>(record), {}};
  }
  PreparedJob operator()(InfoRecord&) const { return {}; }
};

}  // namespace

QStringList InputsOf(const CliJob& job) {
  QStringList inputs;
  if (const auto* r = std::get_if<SplitRecord>(&job.record)) inputs = {r->source};
  if (const auto* r = std::get_if<JoinRecord>(&job.record)) inputs = job.joinList.isEmpty() ? r->files : QStringList();
  if (const auto* r = std::get_if<ExtractRecord>(&job.record)) inputs = {r->source};
  if (const auto* r = std::get_if<MuxRecord>(&job.record))
    inputs = {r->video, r->audio, r->audio2, r->subtitles, r->chapters, r->timecodes};
  if (const auto* r = std::get_if<ConvertRecord>(&job.record)) inputs = {r->source};
  if (const auto* r = std::get_if<TagsRecord>(&job.record)) inputs = {r->source, job.cover};
  if (const auto* r = std::get_if<TimecodeRecord>(&job.record)) inputs = {r->input};
  if (const auto* r = std::get_if<InfoRecord>(&job.record)) inputs = {r->file};
  inputs.removeAll(QString());
  return inputs;
}

QStringList PathsOf(const CliJob& job) {
  QStringList paths = InputsOf(job);
  paths << job.joinList;
  if (const auto* r = std::get_if<SplitRecord>(&job.record)) paths << r->folder;
  if (const auto* r = std::get_if<JoinRecord>(&job.record)) paths << r->output;
  if (const auto* r = std::get_if<ExtractRecord>(&job.record)) paths << r->outputFolder;
  if (const auto* r = std::get_if<MuxRecord>(&job.record)) paths << r->output;
  if (const auto* r = std::get_if<ConvertRecord>(&job.record)) paths << r->output;
  if (const auto* r = std::get_if<TagsRecord>(&job.record)) paths << r->output;
  if (const auto* r = std::get_if<TimecodeRecord>(&job.record)) paths << r->output;
  paths.removeAll(QString());
  return paths;
}

void RemoveEmptyFolders(const QStringList& folders) {
  for (const QString& folder : folders) ::rmdir(QFile::encodeName(folder).constData());
}

PreparedJob PrepareJob(CliJob& job, Runner& queries, const QString& ownFolder, bool dryRun, QStringList& madeFolders) {
  if (!job.refusal.isEmpty()) return {nullptr, job.refusal};
  // Every input is looked at (never opened) before anything reads it or a folder is made for the job:
  // a FIFO would block its first reader for ever, and a missing file is named as such.
  for (const QString& input : InputsOf(job)) {
    if (QString refusal = InputRefusal(input); !refusal.isEmpty()) return {nullptr, refusal};
  }
  PreparedJob prepared = std::visit(Maker{job, queries, ownFolder, dryRun, madeFolders}, job.record);
  if (!prepared.refusal.isEmpty()) RemoveEmptyFolders(madeFolders);
  return prepared;
}

QString JobLogCaption(CliTask task) {
  switch (task) {
    case CliTask::kSplit:
      return CliText::tr("分割");
    case CliTask::kJoin:
      return CliText::tr("合并");
    case CliTask::kExtract:
      return CliText::tr("抽出");
    case CliTask::kMux:
      return CliText::tr("封装");
    case CliTask::kConvert:
      return CliText::tr("转换");
    case CliTask::kTags:
      return CliText::tr("标签");
    case CliTask::kTimecode:
      return CliText::tr("时间码");
    default:
      return TaskName(task);
  }
}

}  // namespace tessello
