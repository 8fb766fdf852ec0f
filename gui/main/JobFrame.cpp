/*
 * Runs one tab's job from the page's record to its reset and reports the result through signals,
 * the job log and message boxes. `Run` keeps each job's watch on its own stack and pushes it onto
 * `watches_`. A second tab's `Run` can start inside the first job's wait, so that list is a stack,
 * innermost last, and the progress panel always follows its top. `CancelInnermost` and
 * `CancelAllThen` act on that stack. `running_` counts the open runs, so a deferred close waits
 * until the last one has unwound.
 */
#include "main/JobFrame.h"

#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "main/JobProgressPanel.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobWatch.h"
#include "operations/common/RunJob.h"
#include "operations/common/TabJob.h"

#include <QTimer>

#include <utility>
#include "operations/common/TabPage.h"
#include "services/DialogService.h"
#include "services/JobLog.h"
#include "services/UiText.h"

namespace tessello {

JobFrame::JobFrame(JobContext& context, DialogService& dialogs, BusyAnimation& animation, CompletionNotice& notice,
                   QWidget* owner, QObject* parent)
    : QObject(parent), context_(context), dialogs_(dialogs), animation_(animation), notice_(notice), owner_(owner) {}

void JobFrame::LockTab(TabPage& page) {
  page.LockForJob();
  animation_.Start(page.Index());
}

void JobFrame::Tell(const QString& text) {
  dialogs_.Message(owner_, QMessageBox::Warning, QStringLiteral("Tessello"), text);
}

JobFrame::Outcome JobFrame::Run(TabPage& page) {
  const int tab = page.Index();
  // The record is read before the lock hides the path boxes.
  const std::unique_ptr<TabJob> job = page.MakeJob();
  // A page that makes no job is refused silently: nothing is logged or told, and no signal is
  // sent.
  if (!job) return Outcome::Refused;
  // A refusal gets a short log block of its own and a warning. It sends `JobEnded` without
  // `JobStarted` or `JobFinished`, and the page stays unlocked.
  if (const QString refusal = job->Refusal(context_); !refusal.isEmpty()) {
    if (!logFolder_.isEmpty()) {
      JobLog log(logFolder_);
      log.Begin(TabCaption(tab));
      log.End(OutcomeText(Outcome::Refused), refusal);
    }
    Tell(refusal);
    emit JobEnded(tab, Outcome::Refused);
    return Outcome::Refused;
  }

  LockTab(page);
  ++running_;
  emit JobStarted(tab);

  // The watch lives in this frame; the pointers to it handed to `watches_`, the panel and
  // `Watching` are valid only until this run ends.
  JobWatch watch;
  // The log hears the steps as the watch tells them and takes the block at the end.
  std::unique_ptr<JobLog> log;
  if (!logFolder_.isEmpty()) {
    log = std::make_unique<JobLog>(logFolder_);
    log->Begin(TabCaption(tab));
    connect(&watch, &JobWatch::StepStarted, &watch,
            [&log](int, int, const QString&, const QString& commandText) { log->Command(commandText); });
    connect(&watch, &JobWatch::StepEnded, &watch,
            [&log](int, int exitCode, const QString& lastLine) { log->CommandEnded(exitCode, lastLine); });
  }
  watches_.append({tab, &watch});
  if (panel_ != nullptr) panel_->Begin(TabCaption(tab), &watch);
  emit Watching(tab, &watch);

  if (updateConsoleStyle_) updateConsoleStyle_();
  const JobResult result = RunJobSteps(*job, context_, &watch);
  const QString& problem = result.message;
  // `kDone` maps to `Notified`; any result not named here maps to `NoOutput`.
  const Outcome outcome = result.outcome == JobOutcome::kDone        ? Outcome::Notified
                          : result.outcome == JobOutcome::kFailed    ? Outcome::Failed
                          : result.outcome == JobOutcome::kRefused   ? Outcome::Refused
                          : result.outcome == JobOutcome::kCancelled ? Outcome::Cancelled
                                                                     : Outcome::NoOutput;

  // The last entry is this run's, because a nested run ends inside this run's wait, before this
  // one resumes.
  watches_.removeLast();
  if (panel_ != nullptr) {
    panel_->End();
    // The panel goes back to the outer job that is still running.
    if (!watches_.isEmpty()) panel_->Begin(TabCaption(watches_.last().first), watches_.last().second);
  }
  animation_.Stop(tab);
  if (outcome == Outcome::Notified) notice_.Show();
  // Cancelled: the inputs stay for another Start.
  if (outcome == Outcome::Cancelled) {
    page.Unlock();
  } else {
    page.Reset();
  }
  --running_;

  if (log) log->End(OutcomeText(outcome), problem);
  // After `CancelAllThen`, problems are logged and signalled but not shown in a box.
  if (!problem.isEmpty() && !afterCancel_) Tell(problem);
  emit JobFinished(tab, outcome, problem);
  emit JobEnded(tab, outcome);
  // `std::exchange` clears `afterCancel_`, so `then` runs once. The zero timer starts it only
  // after this run has returned and unwound.
  if (afterCancel_ && running_ == 0) QTimer::singleShot(0, this, std::exchange(afterCancel_, {}));
  return outcome;
}

QString JobFrame::OutcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::Notified:
      return UiText::tr("完成");
    case Outcome::Refused:
      return UiText::tr("拒绝");
    case Outcome::Failed:
      return UiText::tr("失败");
    case Outcome::NoOutput:
      return UiText::tr("没有生成结果");
    case Outcome::Cancelled:
      return UiText::tr("已取消");
  }
  // Reached only by a value outside the enum; it names nothing.
  return {};
}

bool JobFrame::CancelInnermost() {
  if (watches_.isEmpty()) return false;
  // Only the innermost job is asked to stop; outer jobs go on once it has unwound.
  watches_.last().second->Cancel();
  return true;
}

// With no job running, `then` is only stored; it runs when some later `Run` ends with `running_`
// at 0.
void JobFrame::CancelAllThen(std::function<void()> then) {
  afterCancel_ = std::move(then);
  for (const auto& [tab, watch] : watches_) watch->Cancel();
}

}  // namespace tessello
