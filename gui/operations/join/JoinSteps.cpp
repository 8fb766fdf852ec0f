#include "operations/join/JoinSteps.h"

#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <optional>

#include <sys/stat.h>

namespace tessello {

namespace {

// A step of the join that is not a tool's own failure: the scratch file missing or not movable.
class JoinFailed : public std::exception {
 public:
  explicit JoinFailed(const QString& message) : text_(message.toLocal8Bit()) {}
  const char* what() const noexcept override { return text_.constData(); }

 private:
  QByteArray text_;
};

bool Exists(const QString& path) { return StampOf(path).has_value(); }

// A scratch file left by an earlier run must never pass for this step's result.
void RemoveStale(const QString& scratch) {
  QFile::remove(scratch);
  if (Exists(scratch))
    throw JoinFailed(QStringLiteral("无法删除上次留下的临时文件“%1”，本次任务已停止。").arg(scratch));
}

// The scratch file takes the output's name. rename replaces the target in one go where the file
// system allows it; otherwise (another file system) the target is removed and the file moved.
bool ReplaceWith(const QString& scratch, const QString& output) {
  if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(output).constData()) == 0) return true;
  QFile::remove(output);
  return QFile::rename(scratch, output);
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
  const QString scratch = run.Context().ScratchPath(QStringLiteral("add.mp4"));
  const std::optional<FileStamp> before = StampOf(record_.output);
  try {
    JoinAll(run, scratch);
  } catch (...) {
    QFile::remove(scratch);
    // Only a file this run wrote is removed: a failure before the first write keeps the user's file.
    const std::optional<FileStamp> after = StampOf(record_.output);
    if (after && after != before) QFile::remove(record_.output);
    throw;
  }
}

void JoinJob::JoinAll(JobRun& run, const QString& scratch) const {
  const JobContext& context = run.Context();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const CatMode mode = record_.force ? CatMode::kForced : CatMode::kPlain;
  const QStringList& files = record_.files;
  const QString& output = record_.output;

  run.Promise(output);
  RemoveStale(scratch);
  run.RunTool(box.Cat(mode, files[0], files[1], output), files[1]);
  for (qsizetype i = 2; i < files.size(); ++i) {
    RemoveStale(scratch);
    run.RunTool(box.Cat(mode, output, files[i], scratch), files[i]);
    if (!Exists(scratch))
      throw JoinFailed(
          QStringLiteral("合并“%1”时 MP4Box 没有写出临时文件“%2”，本次任务已停止。").arg(files[i], scratch));
    if (!ReplaceWith(scratch, output))
      throw JoinFailed(QStringLiteral("无法用临时文件“%1”替换输出文件“%2”，本次任务已停止。").arg(scratch, output));
  }
}

}  // namespace tessello
