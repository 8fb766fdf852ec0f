#include "commands/FrameRateRule.h"

#include "commands/MediaAnswers.h"
#include "runner/Runner.h"
#include "services/UiText.h"

namespace tessello {

namespace {

bool IsUsableRate(double rate) { return rate > 0 && rate <= 1000; }

}  // namespace

FrameRateChoice ChooseStreamFrameRate(const QString& typed, const std::optional<H264Timing>& streamTiming,
                                      const QString& mediaInfoAnswer, const QString& source) {
  if (!typed.isEmpty()) return {FrameRateChoice::From::kTyped, typed, {}};
  if (streamTiming && IsUsableRate(streamTiming->FrameRate()))
    return {FrameRateChoice::From::kStream, streamTiming->RateText(), {}};
  if (const std::optional<QString> answer = FirstDecimal(mediaInfoAnswer); answer && IsUsableRate(answer->toDouble()))
    return {FrameRateChoice::From::kMediaInfo, *answer, {}};
  return {FrameRateChoice::From::kNothing,
          {},
          UiText::tr("无法从“%1”读出帧率，请在帧率框中填写帧率（例如 25 或 29.97）。").arg(source)};
}

FrameRateChoice VideoFrameRate(Runner& runner, const QString& typed, const QString& video) {
  // MediaInfo is asked even when a rate was typed: the job's queries stay the same whatever the box holds.
  const QString answer = runner.Output(QLatin1String(MediaQuery::kVideoFrameRate), video);
  return ChooseStreamFrameRate(typed, typed.isEmpty() ? ReadH264Timing(video) : std::nullopt, answer, video);
}

}  // namespace tessello
