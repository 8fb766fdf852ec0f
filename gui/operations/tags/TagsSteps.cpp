#include "operations/tags/TagsSteps.h"

#include "commands/ToolCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "services/UiText.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace tessello {

bool TagsRecord::NothingToWrite() const {
  if (erase || !picture.isEmpty()) return false;
  for (const QString& value : values) {
    if (!value.isEmpty()) return false;
  }
  return true;
}

TagsJob::TagsJob(TagsRecord record) : record_(std::move(record)) {}

QString TagsJob::Refusal(const JobContext& context) const {
  if (record_.source.isEmpty() || record_.output.isEmpty()) return UiText::tr("请先选择源文件和输出文件。");
  if (!record_.pictureProblem.isEmpty()) return record_.pictureProblem;
  if (const QString refusal = SourceRefusal(record_.source, false); !refusal.isEmpty()) return refusal;
  if (const QString refusal = SourceRefusal(record_.picture, false); !refusal.isEmpty()) return refusal;
  for (const QString& input : {record_.source, record_.picture}) {
    if (const QString refusal = input.isEmpty() ? QString() : InputRefusal(input, false); !refusal.isEmpty())
      return refusal;
  }
  // The clean-up after a failed run deletes the output: it must never be the source or the cover.
  const QString refusal = OutputRefusal(record_.output, {record_.source, record_.picture, record_.chosenPicture},
                                        {context.ScratchPath(QStringLiteral("file.bat"))});
  if (!refusal.isEmpty()) return refusal;
  if (record_.NothingToWrite())
    return UiText::tr("没有要写入的内容：标签都是空的，没有封面图片，也没有勾选擦除。没有复制文件，输出“%1”保持原样。")
        .arg(record_.output);
  return {};
}

void TagsJob::RunSteps(JobRun& run) {
  const JobContext& context = run.Context();
  const ToolCommands tools(context.Profile(), context.AppDir());
  // The copy is tagged under a temporary name: the output shows up only with every tag written, and
  // an old file under its name stays as it was until then.
  const QString output = run.Staged(record_.output);
  run.Promise(record_.output);
  run.PlanSteps(1 +
                static_cast<int>(std::count_if(record_.values.cbegin(), record_.values.cend(),
                                               [](const QString& value) { return !value.isEmpty(); })) +
                (record_.picture.isEmpty() ? 0 : 1) + (record_.erase ? 1 : 0));
  run.CopyViaBatch(record_.source, output);
  for (int i = 0; i < kTagBoxes; ++i) {
    if (record_.values[i].isEmpty()) continue;
    run.RunTool(tools.Mp4TagsSet(QLatin1Char(kTagLetters[i]), record_.values[i], output), record_.output);
  }
  if (!record_.picture.isEmpty()) run.RunTool(tools.Mp4TagsPicture(record_.picture, output), record_.chosenPicture);
  // After the tags and the cover: with the box ticked the output ends with none of them.
  if (record_.erase) run.RunTool(tools.Mp4TagsErase(output), record_.output);
  QFile::remove(run.ScratchPath(QStringLiteral("file.bat")));
}

}  // namespace tessello
