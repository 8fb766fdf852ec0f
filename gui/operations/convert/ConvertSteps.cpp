#include "operations/convert/ConvertSteps.h"

#include "commands/FrameRateRule.h"
#include "commands/MediaAnswers.h"
#include "commands/Mp4BoxCommands.h"
#include "commands/ToolCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/Runner.h"
#include "runner/TextHelpers.h"
#include "services/UiText.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace tessello {

namespace {

[[noreturn]] void Stop(const QString& text) { throw JobFailed(text); }

// How far a result's length may be from the length it should have.
constexpr double kLengthToleranceMs = 500;

// Deletes the raw stream when the AVI route ends, however it ends.
class ScratchStream {
 public:
  explicit ScratchStream(QString path) : path_(std::move(path)) {}
  ~ScratchStream() { QFile::remove(path_); }
  ScratchStream(const ScratchStream&) = delete;
  ScratchStream& operator=(const ScratchStream&) = delete;

 private:
  QString path_;
};

}  // namespace

QString FileNameExtension(const QString& path) {
  const QString name = FileNameOf(path);
  return name.contains(QLatin1Char('.')) ? LowerExtension(name) : QString();
}

Conversion ChooseConversion(const ConvertRecord& record) {
  const QString from = FileNameExtension(record.source);
  const QString to = FileNameExtension(record.output);
  const QString mp4 = QStringLiteral("mp4");
  if (record.threeGpp && from == mp4) return Conversion::kThreeGpp;
  if (from == QLatin1String("h264") && to == QLatin1String("avi")) return Conversion::kH264ToAvi;
  if (from == QLatin1String("avi") && to == mp4) return Conversion::kAviToMp4;
  if (from == mp4 && to == mp4) {
    if (!record.sarWidth.isEmpty() && !record.sarHeight.isEmpty()) return Conversion::kPixelAspect;
    if (record.addHint) return Conversion::kAddHint;
    if (record.removeHint) return Conversion::kRemoveHint;
  }
  return Conversion::kNone;
}

QString ConvertOutput(const ConvertRecord& record, Conversion conversion) {
  if (conversion != Conversion::kThreeGpp || FileNameExtension(record.output) == QLatin1String("3gp"))
    return record.output;
  return record.output + QStringLiteral(".3gp");
}

bool IsFrameRate(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})?$"));
  return decimal.match(text).hasMatch() && text.toDouble() > 0;
}

bool IsAspectSide(const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^[0-9]{1,5}$"));
  if (!whole.match(text).hasMatch()) return false;
  const int value = text.toInt();
  return value >= 1 && value <= 65535;
}

ConvertJob::ConvertJob(ConvertRecord record) : record_(std::move(record)), conversion_(ChooseConversion(record_)) {}

QString ConvertJob::Refusal(const JobContext& context) const {
  if (record_.source.isEmpty() || record_.output.isEmpty()) return UiText::tr("请先选择源文件和输出文件。");
  if (const QString refusal = SourceRefusal(record_.source, false); !refusal.isEmpty()) return refusal;
  if (const QString refusal = InputRefusal(record_.source, false); !refusal.isEmpty()) return refusal;
  if (!record_.frameRate.isEmpty() && !IsFrameRate(record_.frameRate))
    return UiText::tr("重设帧率必须是大于 0 的数字（例如 25 或 23.976），现在是“%1”。").arg(record_.frameRate);
  for (const QString& side : {record_.sarWidth, record_.sarHeight}) {
    if (!side.isEmpty() && !IsAspectSide(side))
      return UiText::tr("SAR 值的两边都必须是 1 到 65535 之间的整数，现在是“%1”。").arg(side);
  }
  if (conversion_ == Conversion::kNone) {
    return UiText::tr(
               "所选文件和选项不对应任何转换，没有运行任何工具：\n源文件：%1\n输出文件：%2\n"
               "可用的转换：AVI→MP4、H264→AVI、MP4→3GP（选中 3GPP 选项）、"
               "MP4→MP4（填写两个 SAR 值，或选中一个 hint 选项）。")
        .arg(record_.source, record_.output);
  }
  return OutputRefusal(
      ConvertOutput(record_, conversion_), {record_.source},
      {context.ScratchPath(QLatin1String(kAviRawOutputName)), context.ScratchPath(QLatin1String(kAviRawStreamName))});
}

void ConvertJob::RunSteps(JobRun& run) {
  JobContext& context = run.Context();
  Runner& runner = run.runner();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const QString& source = record_.source;
  const QString finalOutput = ConvertOutput(record_, conversion_);
  // The tool writes a temporary name in the output's folder; the output takes it only at the end.
  const QString output = conversion_ == Conversion::kNone ? finalOutput : run.Staged(finalOutput);

  // The rate is asked for at the start of every conversion; only the two routes that write a new
  // container use it, and they refuse rather than guess when nothing tells it. `natural` is the rate
  // the source runs at, which a typed rate replaces.
  FrameRateChoice natural;
  const FrameRateChoice rate = VideoFrameRate(runner, record_.frameRate, source, &natural);
  if (rate.rate.isEmpty() && conversion_ == Conversion::kH264ToAvi) throw JobRefused(rate.refusal);

  switch (conversion_) {
    case Conversion::kNone:
      return;
    case Conversion::kThreeGpp:
      run.Promise(finalOutput);
      run.RunTool(box.ThreeGp(source, output), source);
      break;
    case Conversion::kH264ToAvi:
      run.Promise(finalOutput);
      run.RunTool(ToolCommands(context.Profile(), context.AppDir()).Avc2Avi(rate.rate, source, output), source);
      // A raw stream has no length of its own to compare with: MediaInfo's is a guess from its start.
      return;
    case Conversion::kAviToMp4: {
      const QString stream = run.ScratchPath(QLatin1String(kAviRawStreamName));
      // A stream left by an earlier run must never be muxed in place of this source's.
      QFile::remove(stream);
      if (QFile::exists(stream)) Stop(UiText::tr("无法删除上次留下的临时文件：%1").arg(stream));
      const ScratchStream scratch(stream);
      run.Promise(finalOutput);
      run.RunTool(box.AviRaw(source, run.ScratchPath(QLatin1String(kAviRawOutputName))), source);
      // The stream's own timing comes before the container's: an AVI may hold two chunks a frame.
      natural = WithStreamTiming(natural, stream, source);
      const FrameRateChoice used = rate.from == FrameRateChoice::From::kTyped ? rate : natural;
      if (used.rate.isEmpty()) throw JobRefused(used.refusal);
      run.RunTool(box.FpsAdd(used.rate, stream, QString(), output), finalOutput);
      break;
    }
    case Conversion::kPixelAspect: {
      const std::optional<QList<int>> ids = TrackIds(runner.Output(QLatin1String(MediaQuery::kVideoId), source));
      if (!ids || ids->isEmpty()) Stop(UiText::tr("没有在源文件中找到视频轨道，无法更改 SAR：%1").arg(source));
      run.Promise(finalOutput);
      run.RunTool(box.Par(source, QString::number(ids->first()), record_.sarWidth, record_.sarHeight, output), source);
      break;
    }
    case Conversion::kAddHint:
    case Conversion::kRemoveHint:
      run.Promise(finalOutput);
      run.RunTool(box.Hint(conversion_ == Conversion::kAddHint ? HintMode::kAdd : HintMode::kRemove, source, output),
                  source);
      break;
  }

  // A result of another length than its source is a failure however well the tools exited: a wrong rate
  // plays the film at double speed in half its time. A typed rate changes the length by its ratio.
  const std::optional<qint64> sourceMs =
      WholeMilliseconds(runner.Output(QLatin1String(MediaQuery::kGeneralDuration), source));
  if (!sourceMs) return;  // nothing to compare with
  double expectedMs = static_cast<double>(*sourceMs);
  const bool retimed = conversion_ == Conversion::kAviToMp4 && rate.from == FrameRateChoice::From::kTyped;
  if (retimed) {
    if (natural.rate.isEmpty()) return;  // the source's own rate is not known: nor is the new length
    expectedMs = expectedMs * natural.rate.toDouble() / rate.rate.toDouble();
  }
  const std::optional<qint64> outputMs =
      WholeMilliseconds(runner.Output(QLatin1String(MediaQuery::kGeneralDuration), output));
  const auto seconds = [](double ms) { return QString::number(ms / 1000, 'f', 3); };
  if (!outputMs) {
    Stop(UiText::tr("转换失败：无法读出结果“%1”的时长（源文件“%2”长 %3 秒）。结果没有保存。")
             .arg(finalOutput, source, seconds(*sourceMs)));
  }
  if (std::abs(static_cast<double>(*outputMs) - expectedMs) <= kLengthToleranceMs) return;
  if (retimed) {
    Stop(UiText::tr("转换失败：结果“%1”长 %2 秒，按重设的帧率应为 %3 秒（源文件“%4”长 %5 秒），相差超过半秒。"
                    "结果没有保存。")
             .arg(finalOutput, seconds(*outputMs), seconds(expectedMs), source, seconds(*sourceMs)));
  }
  Stop(UiText::tr("转换失败：结果“%1”长 %2 秒，源文件“%3”长 %4 秒，相差超过半秒。结果没有保存。")
           .arg(finalOutput, seconds(*outputMs), source, seconds(*sourceMs)));
}

}  // namespace tessello
