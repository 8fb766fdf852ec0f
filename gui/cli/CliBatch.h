#pragma once
// Running the jobs of a command line one after another: the real runner in the program's folders with a
// private scratch folder for this process (and one per job run, as RunJob makes them), the progress
// line, the messages on standard error, the job log; or, for --dry-run, the command texts on standard
// output from a recording runner.

#include "cli/CliRequest.h"

namespace tessello {

// The exit status: 0 every job done, 1 a job failed (or was cancelled), 2 refused and none failed.
int RunBatch(CliRequest request);

}  // namespace tessello
