#pragma once
// The timecode converter as a job: Horlex converts a v1 file to v2 (given the frame count) or a v2 file
// to v1 (given the assumed frame rate and the tolerance), as the converter window starts it. The
// direction follows the input's own header. Run through RunJob like a tab's job, the output is written
// under a temporary name beside it and takes its name only when Horlex exited 0.

#include "cli/CliRequest.h"
#include "operations/common/TabJob.h"

namespace tessello {

class TimecodeJob final : public TabJob {
 public:
  explicit TimecodeJob(TimecodeRecord record) : record_(std::move(record)) {}

  // A missing input, a header that is neither v1 nor v2, numbers Horlex cannot take or that do not
  // suit the direction, a quote in a path, an output that is the input.
  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

 private:
  TimecodeRecord record_;
};

}  // namespace tessello
