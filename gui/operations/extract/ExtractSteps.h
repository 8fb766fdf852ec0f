#pragma once
// The extract tab's job: removes the video or the audio of an MP4 into a new MP4, and extracts its
// text tracks, chapter list, audio tracks, video timecodes and video track into the output folder.
// Every result name begins with the extract serial, which moves on with every step and every job and
// skips numbers the output folder already uses. Raw streams that mp4box writes beside the source are
// moved into the folder, only those this job made.

#include "operations/common/TabJob.h"
#include "operations/extract/ExtractRecord.h"

namespace tessello {

class ExtractJob final : public TabJob {
 public:
  explicit ExtractJob(ExtractRecord record) : record_(std::move(record)) {}

  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

  // True when the job builds a pattern from the source's name (raw streams are collected by it).
  bool CollectsRawStreams() const;

 private:
  ExtractRecord record_;
};

}  // namespace tessello
