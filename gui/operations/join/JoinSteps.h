#pragma once
// The join: one MP4Box command joins every file of the list into the output, so each byte is written
// once whatever the list's length. Only a list whose command would pass the longest command line
// Windows starts is joined in parts: the first part into the output, every further one onto it through
// the scratch file <app>/add.mp4, which then replaces the output.

#include "operations/common/TabJob.h"
#include "operations/join/JoinRecord.h"

namespace tessello {

class Runner;

struct JoinFacts;

// What one file of a join has that the first file has not, one item per property, each with both
// values ("320×240 (first file 640×360)", "30 fps (25 fps)"), joined into one line; empty when the
// two match. Durations, bit rates and tags play no part.
QString JoinDifferences(const JoinFacts& first, const JoinFacts& other);

// Asks MediaInfo once per file (kJoinFacts) and gives the message that refuses the join: the first
// file that is no MP4 (a Matroska file under a .mp4 name, say: MP4Box would spend a long time on it and
// then blame the output), else, unless forced, every file whose streams differ from the first file's,
// each with its differences, and forceAdvice, which says how to join them anyway. Empty: the join may go.
// A file with no video or audio track MediaInfo can read is left to MP4Box.
QString JoinCheckRefusal(Runner& runner, const QStringList& files, bool force, const QString& forceAdvice);

// How the window says that a join of files that differ can be forced.
QString WindowForceAdvice();

class JoinJob final : public TabJob {
 public:
  // forceAdvice: how the user forces a join of files that differ; empty for the window's words.
  explicit JoinJob(JoinRecord record, QString forceAdvice = {});

  // Fewer than two files, an empty or missing row (named by its number), a path that cannot be
  // quoted, an output that is an input or the scratch file, an input that is the scratch file.
  QString Refusal(const JobContext& context) const override;
  // The output is built under a temporary name and takes its name only when every step worked, so
  // a failed or killed join leaves the user's old file, or nothing, under the output's name. A runner
  // that really runs the tools (one that isolates runs) first has every file's format checked; one
  // that only records command texts keeps the usual texts.
  // Files whose streams differ from the first file's are refused before any tool runs unless forced.
  void RunSteps(JobRun& run) override;

 private:
  JoinRecord record_;
  QString forceAdvice_;
};

}  // namespace tessello
