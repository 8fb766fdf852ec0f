/*
 * Checks and runs the timecode conversion of the command line. Refusal reads the header line
 * stored in the record to tell v1 from v2, then checks only the values that direction needs.
 * RunSteps plans one step that writes to a staged path and picks the Horlex command from the same
 * header.
 */
#include "cli/TimecodeJob.h"

#include "cli/CliText.h"
#include "commands/HorlexNumbers.h"
#include "commands/ToolCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "operations/mux/MuxSteps.h"
#include "runner/PathCheck.h"

#include <QFileInfo>

namespace tessello {

QString TimecodeJob::Refusal(const JobContext&) const {
  const TimecodeRecord& r = record_;
  // A double quote in either path refuses the job before the input itself is checked.
  for (const QString& path : {r.input, r.output}) {
    if (const QString refusal = DoubleQuotePathError(path); !refusal.isEmpty()) return refusal;
  }
  if (const QString refusal = InputRefusal(r.input); !refusal.isEmpty()) return refusal;
  const std::optional<TimecodeVersion> version = TimecodeHeaderVersion(r.header);
  // At most 60 characters of the first line are quoted, so a long binary line cannot flood the
  // message.
  if (!version) return CliText::tr("“%1”不是 v1 或 v2 时间码文件（第一行是“%2”）").arg(r.input, r.header.left(60));
  // Missing values are refused before malformed ones: a v1 input without --frames gets this
  // message, not the one about positive integers.
  if (*version == TimecodeVersion::kV1 && r.frames.isEmpty())
    return CliText::tr("“%1”是 v1 时间码文件，转成 v2 需要 --frames 帧数").arg(r.input);
  if (*version == TimecodeVersion::kV2 && r.fps.isEmpty())
    return CliText::tr("“%1”是 v2 时间码文件，转成 v1 需要 --fps 帧率").arg(r.input);
  if (*version == TimecodeVersion::kV1 && !IsHorlexFrameCount(r.frames))
    return CliText::tr("--frames 的值“%1”不是正整数").arg(r.frames);
  if (*version == TimecodeVersion::kV2 && !IsHorlexFrameRate(r.fps))
    return CliText::tr("--fps 的值“%1”不是帧率（例如 25、23.976 或 30000/1001）").arg(r.fps);
  // The tolerance is checked only for v2 input; for v1 it is ignored.
  if (*version == TimecodeVersion::kV2 && !IsHorlexTolerance(r.tolerance))
    return CliText::tr("--tolerance 的值“%1”不是正数").arg(r.tolerance);
  return OutputRefusal(r.output, {r.input}, {});
}

void TimecodeJob::RunSteps(JobRun& run) {
  const JobContext& context = run.Context();
  const ToolCommands tools(context.Profile(), context.AppDir());
  // Promise and PlanSteps come before Staged, so the step count and the final output are set
  // before the staged path is asked for.
  run.Promise(record_.output);
  run.PlanSteps(1);
  const QString output = run.Staged(record_.output);
  // Refusal has already required v1 or v2, so anything that is not v1 here is v2 and gets the
  // frame-rate command.
  const bool toV2 = TimecodeHeaderVersion(record_.header) == TimecodeVersion::kV1;
  run.RunTool(toV2 ? tools.HorlexFrames(record_.input, output, record_.frames)
                   : tools.HorlexRate(record_.input, output, record_.fps, record_.tolerance),
              record_.input);
}

}  // namespace tessello
