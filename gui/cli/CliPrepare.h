#pragma once
// Making a job of the command line ready to run, just before it runs: what its record needs from the
// files (the join list's lines, the chapters of a source to split by chapter, a timecode file's first
// line, a cover made ready for mp4tags), and the refusals that belong to the command line itself (a
// name it made up that is already taken, an output folder that cannot be made).

#include "cli/CliRequest.h"
#include "operations/common/TabJob.h"

#include <memory>

namespace tessello {

class Runner;

struct PreparedJob {
  std::unique_ptr<TabJob> job;
  QString refusal;  // non-empty: the job is refused and nothing runs
};

// queries: the runner that reads the files (MediaInfo), the real one even for a dry run. ownFolder:
// this process's private scratch folder (the chapter list goes there). A dry run makes no folder.
PreparedJob PrepareJob(CliJob& job, Runner& queries, const QString& ownFolder, bool dryRun);

// The caption of the task in the job log, as the window's tabs name their jobs.
QString JobLogCaption(CliTask task);

}  // namespace tessello
