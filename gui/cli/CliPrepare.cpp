#include "cli/CliPrepare.h"

#include "cli/CliText.h"
#include "cli/TimecodeJob.h"
#include "commands/ChapterList.h"
#include "commands/ChapterReport.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/extract/ExtractSteps.h"
#include "operations/join/JoinListFile.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "operations/tags/CoverPicture.h"
#include "operations/tags/TagsSteps.h"

#include <QDir>
#include <QFileInfo>

namespace tessello {

namespace {

// An output folder the user named that is not there yet is made, as a folder dialog's "new folder" would.
QString MakeFolder(const QString& folder, bool dryRun) {
  if (dryRun || folder.isEmpty() || QFileInfo(folder).isDir()) return {};
  if (QFileInfo::exists(folder)) return CliText::tr("“%1”不是文件夹").arg(folder);
  if (!QDir().mkpath(folder)) return CliText::tr("无法建立输出文件夹“%1”").arg(folder);
  return {};
}

// The folder of an output file, made when it is not there yet.
QString MakeParent(const QString& output, bool dryRun) {
  return output.isEmpty() ? QString() : MakeFolder(QFileInfo(output).path(), dryRun);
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

  PreparedJob operator()(SplitRecord& record) const {
    if (QString problem = MakeFolder(record.folder, dryRun); !problem.isEmpty()) return {nullptr, problem};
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
    if (QString problem = MakeParent(record.output, dryRun); !problem.isEmpty()) return {nullptr, problem};
    if (!job.joinList.isEmpty()) {
      const JoinListText list = ReadJoinList(job.joinList);
      if (!list.error.isEmpty()) return {nullptr, list.error};
      record.files = list.lines;
    }
    return {std::make_unique<JoinJob>(record), {}};
  }
  PreparedJob operator()(ExtractRecord& record) const {
    if (QString problem = MakeFolder(record.outputFolder, dryRun); !problem.isEmpty()) return {nullptr, problem};
    return {std::make_unique<ExtractJob>(record), {}};
  }
  PreparedJob operator()(MuxRecord& record) const {
    if (QString problem = MakeParent(record.output, dryRun); !problem.isEmpty()) return {nullptr, problem};
    if (!record.timecodes.isEmpty()) record.timecodeHeader = FirstLineOf(record.timecodes);
    return {std::make_unique<MuxJob>(record), {}};
  }
  PreparedJob operator()(ConvertRecord& record) const {
    if (QString taken = TakenName(job, ConvertOutput(record, ChooseConversion(record))); !taken.isEmpty())
      return {nullptr, taken};
    if (QString problem = MakeParent(record.output, dryRun); !problem.isEmpty()) return {nullptr, problem};
    return {std::make_unique<ConvertJob>(record), {}};
  }
  PreparedJob operator()(TagsRecord& record) const {
    if (QString taken = TakenName(job, record.output); !taken.isEmpty()) return {nullptr, taken};
    if (QString problem = MakeParent(record.output, dryRun); !problem.isEmpty()) return {nullptr, problem};
    if (!job.cover.isEmpty() && !QFileInfo(job.cover).isFile())
      return {nullptr, CliText::tr("封面图片不存在：%1").arg(job.cover)};
    PrepareCover(record, job.cover);
    return {std::make_unique<TagsJob>(record), {}};
  }
  PreparedJob operator()(TimecodeRecord& record) const {
    if (QString problem = MakeParent(record.output, dryRun); !problem.isEmpty()) return {nullptr, problem};
    record.header = FirstLineOf(record.input);
    return {std::make_unique<TimecodeJob>(record), {}};
  }
  PreparedJob operator()(InfoRecord&) const { return {}; }
};

}  // namespace

PreparedJob PrepareJob(CliJob& job, Runner& queries, const QString& ownFolder, bool dryRun) {
  if (!job.refusal.isEmpty()) return {nullptr, job.refusal};
  return std::visit(Maker{job, queries, ownFolder, dryRun}, job.record);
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
