#pragma once
// The join: one MP4Box command joins every file of the list into the output, so each byte is written
// once whatever the list's length. Only a list whose command would pass the longest command line
// Windows starts is joined in parts: the first part into the output, every further one onto it through
// the scratch file <app>/add.mp4, which then replaces the output.

#include "operations/common/TabJob.h"
#include "operations/join/JoinRecord.h"

namespace tessello {

class JoinJob final : public TabJob {
 public:
  explicit JoinJob(JoinRecord record);

  // Fewer than two files, an empty or missing row (named by its number), a path that cannot be
  // quoted, an output that is an input or the scratch file, an input that is the scratch file.
  QString Refusal(const JobContext& context) const override;
  // The output is built under a temporary name and takes its name only when every step worked, so
  // a failed or killed join leaves the user's old file, or nothing, under the output's name.
  void RunSteps(JobRun& run) override;

 private:
  JoinRecord record_;
};

}  // namespace tessello
