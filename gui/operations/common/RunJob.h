#pragma once
// A tab's job from its record to its verdict, without a window: the refusal check, the run's private
// scratch folder, the steps, the outputs taking their names, and the judgement. The job frame of the
// window runs jobs through it, and so does everything else that runs a job.

#include <QString>

namespace tessello {

class JobContext;
class JobWatch;
class TabJob;

enum class JobOutcome {
  kDone,       // every tool exited 0 and every promised output is new or renewed
  kRefused,    // the record was refused; nothing ran
  kFailed,     // a step failed; nothing the user had was changed
  kNoOutput,   // the tools ran, but an output is missing or a step asked for could not run
  kCancelled,  // the user stopped it; what the run made is gone, what stood before is as it was
};

struct JobResult {
  JobOutcome outcome = JobOutcome::kDone;
  QString message;  // for the user: why the job refused, failed or made nothing; empty when done
};

// Everything after the refusal check: the steps and the verdict. A watch, if given, sees the steps and
// the tools' progress, and may cancel.
JobResult RunJobSteps(TabJob& job, JobContext& context, JobWatch* watch = nullptr);

// The refusal check, then RunJobSteps.
JobResult RunJob(TabJob& job, JobContext& context, JobWatch* watch = nullptr);

// The message of a cancelled job: how many files of the run were removed.
QString CancelledMessage(int removedFiles);

}  // namespace tessello
