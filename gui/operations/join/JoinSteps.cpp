#include "operations/join/JoinSteps.h"

#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace tessello {

namespace {

// The longest command line CreateProcess accepts.
constexpr qsizetype kLongestCommand = 32767;

bool Exists(const QString& path) { return StampOf(path).has_value(); }

// A scratch file left by an earlier run must never pass for this step's result.
void RemoveStale(const QString& scratch) {
  QFile::remove(scratch);
  if (Exists(scratch)) throw JobFailed(UiText::tr("无法删除上次留下的临时文件“%1”，本次任务已停止。").arg(scratch));
}

// The list cut into the files each command adds: as many as fit, and always at least one more file.
// Every command after the first also names the output so far, and writes the scratch file.
QList<QStringList> Parts(const Mp4BoxCommands& box, CatMode mode, const QStringList& files, const QString& output,
                         const QString& scratch) {
  QList<QStringList> parts;
  for (qsizetype next = 0; next < files.size();) {
    const bool first = parts.isEmpty();
    QStringList command = first ? QStringList{files[next++]} : QStringList{output};
    QStringList added = first ? command : QStringList{};
    while (next < files.size()) {
      command.append(files[next]);
      if (command.size() > 2 && box.Cat(mode, command, first ? output : scratch).size() > kLongestCommand) break;
      added.append(files[next++]);
    }
    parts.append(added);
  }
  return parts;
}

}  // namespace

QString JoinFormatRefusal(Runner& runner, const QStringList& files) {
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString format = runner.Output(QStringLiteral("--inform=General;%Format%"), files[i]).trimmed();
    if (format == QLatin1String("MPEG-4")) continue;
    const int row = static_cast<int>(i) + 1;
    if (format.isEmpty() || format.contains(QLatin1Char('\n')))
      return UiText::tr("列表第 %1 行的“%2”不是 MP4 文件（MediaInfo 认不出它的格式），只能合并 MP4 文件。")
          .arg(row)
          .arg(files[i]);
    return UiText::tr("列表第 %1 行的“%2”不是 MP4 文件，而是 %3 文件，只能合并 MP4 文件。")
        .arg(row)
        .arg(files[i], format);
  }
  return {};
}

JoinJob::JoinJob(JoinRecord record) : record_(std::move(record)) {}

QString JoinJob::Refusal(const JobContext& context) const {
  const QStringList& files = record_.files;
  if (files.size() < 2) return UiText::tr("合并至少需要两个文件，列表中现在有 %1 个。请再添加文件。").arg(files.size());
  const QString scratch = context.ScratchPath(QStringLiteral("add.mp4"));
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    const int row = static_cast<int>(i) + 1;
    if (file.trimmed().isEmpty()) return UiText::tr("列表第 %1 行是空行，请删除它或换成要合并的文件。").arg(row);
    if (const QString quote = SourceRefusal(file, false); !quote.isEmpty())
      return UiText::tr("列表第 %1 行：").arg(row) + quote;
    if (!QFileInfo::exists(file) && !file.contains(QChar::ReplacementCharacter))
      return UiText::tr("列表第 %1 行的文件不存在：%2").arg(row).arg(file);
    if (const QString refusal = InputRefusal(file); !refusal.isEmpty())
      return UiText::tr("列表第 %1 行：").arg(row) + refusal;
    if (SameFile(file, scratch))
      return UiText::tr("列表第 %1 行是程序自己的临时文件，合并时会被覆盖或删除，请换一个文件：%2").arg(row).arg(file);
  }
  if (record_.output.isEmpty()) return UiText::tr("请先选择输出文件。");
  if (const QString wildcard = WildcardNameError(record_.output); !wildcard.isEmpty()) return wildcard;
  return OutputRefusal(record_.output, files, {scratch});
}

void JoinJob::RunSteps(JobRun& run) {
  if (run.runner().IsolatesRuns()) {
    if (const QString refusal = JoinFormatRefusal(run.runner(), record_.files); !refusal.isEmpty())
      throw JobRefused(refusal);
  }
  const JobContext& context = run.Context();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const CatMode mode = record_.force ? CatMode::kForced : CatMode::kPlain;
  const QString scratch = run.ScratchPath(QStringLiteral("add.mp4"));
  // The join is written under a temporary name; the output keeps its old file until the last step worked.
  const QString output = run.Staged(record_.output);
  const QList<QStringList> parts = Parts(box, mode, record_.files, output, scratch);

  run.Promise(record_.output);
  run.PlanSteps(static_cast<int>(parts.size()));
  run.RunTool(box.Cat(mode, parts.first(), output), record_.output);
  for (qsizetype i = 1; i < parts.size(); ++i) {
    RemoveStale(scratch);
    run.RunTool(box.Cat(mode, QStringList{output} + parts[i], scratch), parts[i].first());
    if (!Exists(scratch))
      throw JobFailed(
          UiText::tr("合并“%1”时 MP4Box 没有写出临时文件“%2”，本次任务已停止。").arg(parts[i].first(), scratch));
    // The scratch file may lie on another file system than the output: a plain rename may not reach it.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(output).constData()) != 0 &&
        !(QFile::remove(output) && QFile::rename(scratch, output)))
      throw JobFailed(UiText::tr("无法用临时文件“%1”替换“%2”，本次任务已停止。").arg(scratch, output));
  }
}

}  // namespace tessello
