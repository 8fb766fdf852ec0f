#pragma once
// The join: MP4Box joins the first two files into the output, then every further file onto the
// output through the scratch file <app>/add.mp4, which replaces the output after each step. Each
// command carries two inputs, so a long list never makes a long command.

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
