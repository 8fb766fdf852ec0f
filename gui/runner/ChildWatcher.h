#pragma once
// Keeps track of every process the runner started and reaps each one as soon as it ends, whether
// or not anybody waits for it, so that no zombie is left. Wakes on the process's pidfd inside the
// Qt event loop; without an application object (or without pidfd) the state is polled.
// For a started tool it also drains the pipe that holds the tool's standard error and keeps the
// last few kilobytes of it, so that a failed step can show the tool's own message.

#include "runner/ToolExit.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>

class QSocketNotifier;

namespace tessello {

class ChildWatcher : public QObject {
  Q_OBJECT

 public:
  static constexpr int kErrorTailBytes = 4096;

  static ChildWatcher& Instance();

  // Starts watching a process this program has just started. errorFd >= 0 is the read end of the
  // pipe that holds its standard error (non-blocking); the watcher owns and closes it.
  void Watch(qint64 pid, int errorFd = -1);
  // True when pid is one of ours and still running; reaps it when it has ended.
  bool IsRunning(qint64 pid);
  // How an ended process of ours ended; nothing for a running or unknown one.
  std::optional<ToolExit> ExitOf(qint64 pid) const;
  // Waits up to timeoutMs for a watched process to end and reaps it; true when it has ended.
  bool WaitForEnd(qint64 pid, int timeoutMs);
  // Reaps every watched process that has ended (for callers without an event loop).
  void ReapFinished();
  // The pidfd of a running watched process, or -1.
  int PidFd(qint64 pid) const;
  // The standard-error pipe of a running watched process, or -1.
  int ErrorFd(qint64 pid) const;
  // Reads what is waiting in the process's standard-error pipe into its tail.
  void DrainError(qint64 pid);

 signals:
  void Ended(qint64 pid);
  // What a watched process wrote to its standard-error pipe, as it comes.
  void ErrorText(qint64 pid, const QByteArray& text);

 private:
  struct Child {
    int pidfd = -1;
    int errorFd = -1;
    QByteArray errorTail;
    QSocketNotifier* notifier = nullptr;
    QSocketNotifier* errorNotifier = nullptr;
  };
  ChildWatcher() = default;
  void Finish(qint64 pid, int status);
  void CloseError(Child& child);

  std::map<qint64, Child> running_;
  std::map<qint64, ToolExit> ended_;
};

}  // namespace tessello
