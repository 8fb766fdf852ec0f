#include "main/JobFrame.h"

#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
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

  JobRun run(context_);
  QString problem;
  Outcome outcome = Outcome::Notified;
  try {
    if (updateConsoleStyle_) updateConsoleStyle_();
    job->RunSteps(run);
    run.WaitForRemaining();
    if (const QString missing = run.BrokenPromise(); run.HasPromises() && !missing.isEmpty()) {
      outcome = Outcome::NoOutput;
      problem = BrokenPromiseMessage(missing, run.LastToolLine());
    } else if (!run.Skipped().isEmpty()) {
      outcome = Outcome::NoOutput;  // a step asked for did not run: no notice, the reasons instead
      problem = SkippedStepsMessage(run.Skipped());
    } else if (!run.HasPromises()) {
      outcome = Outcome::NoOutput;  // nothing was asked of the tools: nothing to announce
    }
  } catch (const StepFailed& failed) {
    outcome = Outcome::Failed;
    problem = StepFailureMessage(failed.Failure());
  } catch (const std::exception& error) {
    outcome = Outcome::Failed;
    problem = QStringLiteral("任务出错，已停止：%1").arg(QString::fromLocal8Bit(error.what()));
  }

  animation_.Stop(tab);
  if (outcome == Outcome::Notified) notice_.Show();
  page.Reset();
  --running_;

  if (!problem.isEmpty()) Tell(problem);
  emit JobEnded(tab, outcome);
  return outcome;
}

}  // namespace tessello
