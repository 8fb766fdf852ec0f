#include "operations/join/JoinSteps.h"

#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace tessello {

namespace {

bool Exists(const QString& path) { return StampOf(path).has_value(); }

// A scratch file left by an earlier run must never pass for this step's result.
void RemoveStale(const QString& scratch) {
  QFile::remove(scratch);
  if (Exists(scratch)) throw JobFailed(QStringLiteral("无法删除上次留下的临时文件“%1”，本次任务已停止。").arg(scratch));
}

}  // namespace

JoinJob::JoinJob(JoinRecord record) : record_(std::move(record)) {}

QString JoinJob::Refusal(const JobContext& context) const {
  const QStringList& files = record_.files;
  if (files.size() < 2)
    return QStringLiteral("合并至少需要两个文件，列表中现在有 %1 个。请再添加文件。").arg(files.size());
  const QString scratch = context.ScratchPath(QStringLiteral("add.mp4"));
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    const int row = static_cast<int>(i) + 1;
    if (file.trimmed().isEmpty()) return QStringLiteral("列表第 %1 行是空行，请删除它或换成要合并的文件。").arg(row);
    if (const QString quote = SourceRefusal(file, false); !quote.isEmpty())
      return QStringLiteral("列表第 %1 行：").arg(row) + quote;
    if (!QFileInfo(file).isFile()) return QStringLiteral("列表第 %1 行的文件不存在：%2").arg(row).arg(file);
    if (SameFile(file, scratch))
      return QStringLiteral("列表第 %1 行是程序自己的临时文件，合并时会被覆盖或删除，请换一个文件：%2")
          .arg(row)
          .arg(file);
  }
  if (record_.output.isEmpty()) return QStringLiteral("请先选择输出文件。");
  if (const QString wildcard = WildcardNameError(record_.output); !wildcard.isEmpty()) return wildcard;
  return OutputRefusal(record_.output, files, {scratch});
}

void JoinJob::RunSteps(JobRun& run) {
  const JobContext& context = run.Context();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const CatMode mode = record_.force ? CatMode::kForced : CatMode::kPlain;
  const QStringList& files = record_.files;
  const QString scratch = run.ScratchPath(QStringLiteral("add.mp4"));
  // The join grows under a temporary name; the output keeps its old file until the last step worked.
  const QString output = run.Staged(record_.output);

  run.Promise(record_.output);
  run.PlanSteps(static_cast<int>(files.size()) - 1);
  RemoveStale(scratch);
  run.RunTool(box.Cat(mode, files[0], files[1], output), files[1]);
  for (qsizetype i = 2; i < files.size(); ++i) {
    RemoveStale(scratch);
    run.RunTool(box.Cat(mode, output, files[i], scratch), files[i]);
    if (!Exists(scratch))
      throw JobFailed(
          QStringLiteral("合并“%1”时 MP4Box 没有写出临时文件“%2”，本次任务已停止。").arg(files[i], scratch));
    // rename replaces the growing file in one go (both are in one folder where runs are isolated).
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(output).constData()) != 0 &&
        !(QFile::remove(output) && QFile::rename(scratch, output)))
      throw JobFailed(QStringLiteral("无法用临时文件“%1”替换“%2”，本次任务已停止。").arg(scratch, output));
  }
}

}  // namespace tessello
