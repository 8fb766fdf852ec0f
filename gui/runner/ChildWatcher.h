#pragma once
// Keeps track of every process the runner started and reaps each one as soon as it ends, whether
// or not anybody waits for it, so that no zombie is left. Wakes on the process's pidfd inside the
// Qt event loop; without an application object (or without pidfd) the state is polled.

#include <QObject>
#include <QtGlobal>

#include <map>
#include <set>

class QSocketNotifier;

class ChildWatcher : public QObject {
  Q_OBJECT

 public:
  static ChildWatcher& Instance();

  // Starts watching a process this program has just started.
  void Watch(qint64 pid);
  // True when pid is one of ours and still running; reaps it when it has ended.
  bool IsRunning(qint64 pid);
  // True when pid is one of ours that has already been reaped.
  bool HasEnded(qint64 pid) const { return ended_.count(pid) > 0; }
  // Reaps every watched process that has ended (for callers without an event loop).
  void ReapFinished();
  // The pidfd of a running watched process, or -1.
  int PidFd(qint64 pid) const;

 signals:
  void Ended(qint64 pid);

 private:
  struct Child {
    int pidfd = -1;
    QSocketNotifier* notifier = nullptr;
  };
  ChildWatcher() = default;
  void Finish(qint64 pid);

  std::map<qint64, Child> running_;
  std::set<qint64> ended_;
};
