#include "operations/common/RunJob.h"

#include "operations/common/JobRun.h"
#include "operations/common/JobWatch.h"
#include "operations/common/TabJob.h"
#include "services/UiText.h"

namespace tessello {

QString CancelledMessage(int removedFiles) {
  if (removedFiles == 0) return UiText::tr("已取消。原有的文件没有改变。");
  return UiText::tr("已取消。本次任务生成的 %1 个文件已删除，原有的文件没有改变。").arg(removedFiles);
}

namespace {

// Why the steps stopped, as the user reads it.
JobResult Stopped(JobOutcome outcome, const QString& message, JobRun& run, const JobWatch* watch) {
  // A step that ended because Cancel stopped its tool (or a query cut short) is no failure of its own.
  if (outcome == JobOutcome::kCancelled || (watch != nullptr && watch->CancelRequested()))
    return {JobOutcome::kCancelled, CancelledMessage(run.Discard())};
  return {outcome, message};
}

}  // namespace

JobResult RunJobSteps(TabJob& job, JobContext& context, JobWatch* watch) {
  // The run (and with it every file it made and did not hand over) ends before the verdict is read.
  JobRun run(context);
  try {
    run.Watch(watch);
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
  } catch (const JobCancelled&) {
    return Stopped(JobOutcome::kCancelled, {}, run, watch);
  } catch (const StepFailed& failed) {
    return Stopped(JobOutcome::kFailed, StepFailureMessage(failed.Failure()), run, watch);
  } catch (const JobRefused& refused) {
    return Stopped(JobOutcome::kRefused, refused.Message(), run, watch);
  } catch (const JobFailed& failed) {
    return Stopped(JobOutcome::kFailed, failed.Message(), run, watch);
  } catch (const std::exception& error) {
    return Stopped(JobOutcome::kFailed, UiText::tr("任务出错，已停止：%1").arg(QString::fromLocal8Bit(error.what())),
                   run, watch);
  }
}

JobResult RunJob(TabJob& job, JobContext& context, JobWatch* watch) {
  if (QString refusal = job.Refusal(context); !refusal.isEmpty()) return {JobOutcome::kRefused, refusal};
  return RunJobSteps(job, context, watch);
}

}  // namespace tessello
