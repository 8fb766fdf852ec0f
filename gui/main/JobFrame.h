#pragma once
// The frame every tab's job runs in. Start makes the job from the page; a job that refuses is told
// to the user and nothing else happens. Otherwise: LockTab, the console style, the job's steps, the
// end of the busy animation, the completion notice only for real success (every tool exited 0 and
// every promised output is new or renewed), else one message saying what failed or is missing, and
// always the tab's reset. Waits inside the steps keep the window alive, so another tab's job may run
// to its end inside them; each run keeps its own state on the stack, and only the running tab is
// locked.

#include <QList>
#include <QObject>
#include <QPair>

#include <functional>

class QWidget;

namespace tessello {

class BusyAnimation;
class CompletionNotice;
class DialogService;
class JobContext;
class JobProgressPanel;
class JobWatch;
class TabPage;

class JobFrame : public QObject {
  Q_OBJECT

 public:
  enum class Outcome { Notified, Refused, Failed, NoOutput, Cancelled };
  Q_ENUM(Outcome)

  JobFrame(JobContext& context, DialogService& dialogs, BusyAnimation& animation, CompletionNotice& notice,
           QWidget* owner, QObject* parent = nullptr);

  // Sets ConsoleWindowStyle from the side panel's check box; run once at the start of every job.
  void SetUpdateConsoleStyle(std::function<void()> update) { updateConsoleStyle_ = std::move(update); }

  // The folder of the job log (every job's command lines, their exits and its outcome); none when empty.
  void SetJobLogFolder(const QString& folder) { logFolder_ = folder; }

  // Where a running job shows its progress and its Cancel button.
  void SetProgressPanel(JobProgressPanel* panel) { panel_ = panel; }

  // The job of one tab, from the click on its Start button to its reset. A cancelled job leaves the
  // page as the user set it, so that Start can be pressed again.
  Outcome Run(TabPage& page);

  // Cancels the innermost running job (Esc); false when none runs.
  bool CancelInnermost();
  // Cancels every running job without a word to the user, then calls `then` once the last has
  // stopped (closing the window while a job runs).
  void CancelAllThen(std::function<void()> then);

  // Locks the tab for its job and starts its busy animation.
  void LockTab(TabPage& page);

  // How the job log and the console name an outcome: 完成, 拒绝, 失败, 没有生成结果, 已取消.
  static QString OutcomeText(Outcome outcome);

  // Jobs started and not yet ended (a job on another tab may run inside a first job's wait).
  int RunningJobs() const { return running_; }

 signals:
  void JobStarted(int tab);
  // Right before the steps: what the job will tell while it runs (for the console and the job log).
  void Watching(int tab, tessello::JobWatch* watch);
  void JobEnded(int tab, tessello::JobFrame::Outcome outcome);
  // The message the user was told, empty for real success.
  void JobFinished(int tab, tessello::JobFrame::Outcome outcome, const QString& message);

 private:
  void Tell(const QString& text);

  JobContext& context_;
  DialogService& dialogs_;
  BusyAnimation& animation_;
  CompletionNotice& notice_;
  QWidget* owner_;
  std::function<void()> updateConsoleStyle_;
  JobProgressPanel* panel_ = nullptr;
  QString logFolder_;
  std::function<void()> afterCancel_;
  // The running jobs, innermost last (a job on another tab may run inside a first job's wait).
  QList<QPair<int, JobWatch*>> watches_;
  int running_ = 0;
};

}  // namespace tessello
