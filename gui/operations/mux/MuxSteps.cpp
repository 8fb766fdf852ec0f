#include "operations/mux/MuxSteps.h"

#include "commands/FrameRateRule.h"
#include "commands/MediaAnswers.h"
#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/Runner.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessello {

namespace {

struct RemovedAtEnd {
  QStringList files;
  ~RemovedAtEnd() {
    for (const QString& file : files) QFile::remove(file);  // errors are ignored
  }
};

// The number of tracks the video file brings, so that the added audio's track id is known (a raw
// stream brings one).
int VideoFileTracks(JobRun& run, const QString& video) {
  const QString answer =
      run.runner().Output(QStringLiteral("--inform=General;%VideoCount% %AudioCount% %TextCount% "), video);
  int tracks = 0;
  for (const QString& value : StreamValues(answer)) {
    bool ok = false;
    const int count = value.toInt(&ok);
    if (!ok) return 1;  // no answer: count the video alone
    tracks += count;
  }
  return qMax(1, tracks);
}

}  // namespace

std::optional<TimecodeVersion> TimecodeHeaderVersion(const QString& firstLine) {
  if (firstLine == QLatin1String("# timecode format v1")) return TimecodeVersion::kV1;
  if (firstLine == QLatin1String("# timecode format v2")) return TimecodeVersion::kV2;
  return std::nullopt;
}

bool IsTypedFrameRate(const QString& text) {
  static const QRegularExpression kDecimal(QStringLiteral("^[0-9]{1,4}(\\.[0-9]{1,6})?$"));
  if (!kDecimal.match(text).hasMatch()) return false;
  const double rate = text.toDouble();
  return rate > 0 && rate <= 1000;
}

QString MuxJob::Refusal(const JobContext& context) const {
  const MuxRecord& r = record_;
  if (r.video.isEmpty()) return UiText::tr("请先添加视频流文件（视频流路径为空），本次没有运行任何工具。");
  if (r.output.isEmpty()) return UiText::tr("请先选择输出文件。");
  const QStringList inputs = {r.video, r.audio, r.audio2, r.subtitles, r.chapters, r.timecodes};
  for (const QString& input : inputs) {
    if (const QString refusal = SourceRefusal(input, false); !refusal.isEmpty()) return refusal;
    if (const QString refusal = input.isEmpty() ? QString() : InputRefusal(input, false); !refusal.isEmpty())
      return refusal;
  }
  if (const QString refusal = OutputRefusal(
          r.output, inputs,
          {context.ScratchPath(QStringLiteral("test.mp4")), context.ScratchPath(QStringLiteral("file.bat"))});
      !refusal.isEmpty())
    return refusal;
  if (!r.frameRate.isEmpty() && !IsTypedFrameRate(r.frameRate))
    return UiText::tr("帧率“%1”无效：请输入 0 到 1000 之间的数值，例如 25 或 29.97。").arg(r.frameRate);
  if (!r.delay.isEmpty()) {
    bool ok = false;
    const qint64 seconds = r.delay.toLongLong(&ok);
    if (!ok || r.delay.contains(QRegularExpression(QStringLiteral("[^0-9]"))) || seconds > kMaxMuxDelaySeconds)
      return UiText::tr("音频延迟“%1”无效：请输入 0 到 %2 之间的整数秒数。").arg(r.delay).arg(kMaxMuxDelaySeconds);
  }
  if (!r.timecodes.isEmpty() && !TimecodeHeaderVersion(r.timecodeHeader))
    return UiText::tr("时间戳文件的第一行不是“# timecode format v1”或“# timecode format v2”，无法使用：") + r.timecodes;
  return {};
}

void MuxJob::RunSteps(JobRun& run) {
  const MuxRecord& r = record_;
  JobContext& context = run.Context();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const ToolCommands tools(context.Profile(), context.AppDir());
  // A raw stream runs at its own rate: nobody's guess is written into the output.
  const FrameRateChoice rate = VideoFrameRate(run.runner(), r.frameRate, r.video);
  if (rate.rate.isEmpty()) throw JobRefused(rate.refusal);
  run.Promise(r.output);

  // The output is built under a temporary name (MP4Box would add the new streams to an old file) and
  // takes its name only when every step worked.
  const QString target = run.Staged(r.output);
  if (!r.audio.isEmpty()) {
    run.RunTool(box.FpsAdd(rate.rate, r.video, r.audio, target), r.output);
    if (!r.audio2.isEmpty()) run.RunTool(box.Add(r.audio2, target), r.output);
  } else {
    run.RunTool(box.FpsAdd(rate.rate, r.video, QString(), target), r.output);
  }
  if (!r.delay.isEmpty() && !r.audio.isEmpty()) {
    const qint64 milliseconds = r.delay.toLongLong() * 1000;
    const int audioTrack = VideoFileTracks(run, r.video) + 1;
    run.RunTool(box.Delay(audioTrack, QString::number(milliseconds), target), r.output);
  }
  if (!r.subtitles.isEmpty()) run.RunTool(box.Add(r.subtitles, target), r.output);
  if (!r.chapters.isEmpty()) run.RunTool(box.Chap(r.chapters, target), r.output);
  if (!r.timecodes.isEmpty()) {
    const QString scratch = run.ScratchPath(QStringLiteral("test.mp4"));
    QFile::remove(scratch);  // a test.mp4 of an earlier run must never reach the output
    // Both scratch files go when the mux ends, also when a step failed.
    const RemovedAtEnd scratchFiles{{scratch, run.ScratchPath(QStringLiteral("file.bat"))}};
    run.RunTool(tools.DTSRepair(*TimecodeHeaderVersion(r.timecodeHeader), target, r.timecodes, scratch), r.output);
    run.CopyViaBatch(scratch, target);
  }
}

}  // namespace tessello
