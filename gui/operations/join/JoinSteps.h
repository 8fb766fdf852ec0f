#pragma once
// The join: one MP4Box command joins every file of the list into the output, so each byte is written
// once whatever the list's length. Only a list whose command would pass the longest command line
// Windows starts is joined in parts: the first part into the output, every further one onto it through
// the scratch file <app>/add.mp4, which then replaces the output.

#include "operations/common/TabJob.h"
#include "operations/join/JoinRecord.h"

namespace tessello {

class Runner;

// MediaInfo's container format of each file ("General;%Format%"): the message that names the first
// that is no MP4 (a Matroska file under a .mp4 name, say), else empty. MP4Box would spend a long time
// on it and then blame the output.
QString JoinFormatRefusal(Runner& runner, const QStringList& files);

class JoinJob final : public TabJob {
 public:
  explicit JoinJob(JoinRecord record);

  // Fewer than two files, an empty or missing row (named by its number), a path that cannot be
  // quoted, an output that is an input or the scratch file, an input that is the scratch file.
  QString Refusal(const JobContext& context) const override;
  // The output is built under a temporary name and takes its name only when every step worked, so
  // a failed or killed join leaves the user's old file, or nothing, under the output's name. A runner
  // that really runs the tools (one that isolates runs) first has every file's format checked; one
  // that only records command texts keeps the usual texts.
  void RunSteps(JobRun& run) override;

 private:
  JoinRecord record_;
};

}  // namespace tessello
