#pragma once
// The frame every tab's job runs in. Start makes the job from the page; a job that refuses is told
// to the user and nothing else happens. Otherwise: LockTab, the console style, the job's steps, the
// end of the busy animation, the completion notice only for real success (every tool exited 0 and
// every promised output is new or renewed), else one message saying what failed or is missing, and
// always the tab's reset. Waits inside the steps keep the window alive, so another tab's job may run
// to its end inside them; each run keeps its own state on the stack, and only the running tab is
// locked.

#include <QObject>

#include <functional>

class QWidget;

namespace tessello {

class BusyAnimation;
class CompletionNotice;
class DialogService;
class JobContext;
class TabPage;

class JobFrame : public QObject {
  Q_OBJECT

 public:
  enum class Outcome { Notified, Refused, Failed, NoOutput };
  Q_ENUM(Outcome)

  JobFrame(JobContext& context, DialogService& dialogs, BusyAnimation& animation, CompletionNotice& notice,
           QWidget* owner, QObject* parent = nullptr);

  // Sets ConsoleWindowStyle from the side panel's check box; run once at the start of every job.
  void SetUpdateConsoleStyle(std::function<void()> update) { updateConsoleStyle_ = std::move(update); }

  // The job of one tab, from the click on its Start button to its reset.
  Outcome Run(TabPage& page);

  // Locks the tab for its job and starts its busy animation.
  void LockTab(TabPage& page);

  // Jobs started and not yet ended (a job on another tab may run inside a first job's wait).
  int RunningJobs() const { return running_; }

 signals:
  void JobStarted(int tab);
  void JobEnded(int tab, tessello::JobFrame::Outcome outcome);

 private:
  void Tell(const QString& text);

  JobContext& context_;
  DialogService& dialogs_;
  BusyAnimation& animation_;
  CompletionNotice& notice_;
  QWidget* owner_;
  std::function<void()> updateConsoleStyle_;
  int running_ = 0;
};

}  // namespace tessello
