#include "main/JobFrame.h"

#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/TabJob.h"
#include "operations/common/TabPage.h"
#include "services/DialogService.h"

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
  if (!job) return Outcome::Refused;
  if (const QString refusal = job->Refusal(context_); !refusal.isEmpty()) {
    Tell(refusal);
    emit JobEnded(tab, Outcome::Refused);
    return Outcome::Refused;
  }

  LockTab(page);
  ++running_;
  emit JobStarted(tab);

  if (updateConsoleStyle_) updateConsoleStyle_();
  const JobResult result = RunJobSteps(*job, context_);
  const QString& problem = result.message;
  const Outcome outcome = result.outcome == JobOutcome::kDone      ? Outcome::Notified
                          : result.outcome == JobOutcome::kFailed  ? Outcome::Failed
                          : result.outcome == JobOutcome::kRefused ? Outcome::Refused
                                                                   : Outcome::NoOutput;

  animation_.Stop(tab);
  if (outcome == Outcome::Notified) notice_.Show();
  page.Reset();
  --running_;

  if (!problem.isEmpty()) Tell(problem);
  emit JobEnded(tab, outcome);
  return outcome;
}

}  // namespace tessello
