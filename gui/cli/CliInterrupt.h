#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a job: the job is cancelled as the window's Cancel would
// (the running tool's process group is stopped, what the run made is removed, what stood before stays)
// and no further job starts. The tools lead process groups of their own, so a terminal's Ctrl-C reaches
// only this program; without this they would run on. A second signal ends the program at once.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tessello {

class JobWatch;

class CliInterrupt : public QObject {
  Q_OBJECT

 public:
  CliInterrupt();
  ~CliInterrupt() override;

  // The job a signal cancels from now on; nullptr between jobs.
  void Watch(JobWatch* watch) { watch_ = watch; }
  bool Interrupted() const { return interrupted_; }

 private:
  void Heard();

  std::unique_ptr<QSocketNotifier> notifier_;
  JobWatch* watch_ = nullptr;
  bool interrupted_ = false;
};

}  // namespace tessello
