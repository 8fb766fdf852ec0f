#include "operations/common/RunJob.h"

#include "operations/common/JobRun.h"
#include "operations/common/TabJob.h"

namespace tessello {

JobResult RunJobSteps(TabJob& job, JobContext& context) {
  // The run (and with it every file it made and did not hand over) ends before the verdict is read.
  JobRun run(context);
  try {
    run.Open();
    job.RunSteps(run);
    run.WaitForRemaining();
    run.Commit();
    if (const QString missing = run.BrokenPromise(); run.HasPromises() && !missing.isEmpty())
      return {JobOutcome::kNoOutput, BrokenPromiseMessage(missing, run.LastToolLine())};
    // A step asked for did not run: no notice, the reasons instead.
    if (!run.Skipped().isEmpty()) return {JobOutcome::kNoOutput, SkippedStepsMessage(run.Skipped())};
    // Nothing was asked of the tools: nothing to announce.
    if (!run.HasPromises()) return {JobOutcome::kNoOutput, {}};
    return {};
  } catch (const StepFailed& failed) {
    return {JobOutcome::kFailed, StepFailureMessage(failed.Failure())};
  } catch (const JobRefused& refused) {
    return {JobOutcome::kRefused, refused.Message()};
  } catch (const JobFailed& failed) {
    return {JobOutcome::kFailed, failed.Message()};
  } catch (const std::exception& error) {
    return {JobOutcome::kFailed, QStringLiteral("任务出错，已停止：%1").arg(QString::fromLocal8Bit(error.what()))};
  }
}

JobResult RunJob(TabJob& job, JobContext& context) {
  if (QString refusal = job.Refusal(context); !refusal.isEmpty()) return {JobOutcome::kRefused, refusal};
  return RunJobSteps(job, context);
}

}  // namespace tessello
