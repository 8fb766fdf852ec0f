#pragma once
// The mux job: MP4Box builds the output from the video and audio, then adds the delay, the subtitles
// and the chapters; a timecode file has DTSRepair retime the result into <app>/test.mp4, which is
// copied over the output. An output that already exists is built beside it and replaces it only when
// every step worked.

#include "commands/ToolCommands.h"
#include "operations/common/TabJob.h"
#include "operations/mux/MuxRecord.h"

#include <optional>

namespace tessello {

// The largest delay the spinner and the typed box accept, in seconds.
inline constexpr qint64 kMaxMuxDelaySeconds = 1000000;

// "# timecode format v1" or "... v2" as a whole first line gives its version; anything else nothing.
std::optional<TimecodeVersion> TimecodeHeaderVersion(const QString& firstLine);

// True for a rate the user may type: a positive decimal number up to 1000.
bool IsTypedFrameRate(const QString& text);

class MuxJob : public TabJob {
 public:
  explicit MuxJob(MuxRecord record) : record_(std::move(record)) {}

  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

  const MuxRecord& Record() const { return record_; }

 private:
  MuxRecord record_;
};

}  // namespace tessello
