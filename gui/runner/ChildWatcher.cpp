#include "runner/ChildWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int OpenPidFd(qint64 pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  Q_UNUSED(pid);
  errno = ENOSYS;
  return -1;
#endif
}

// True when the process has ended and has been reaped (or is not our child any more).
bool ReapIfEnded(qint64 pid) {
  int status = 0;
  for (;;) {
    const pid_t result = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (result == 0) return false;
    if (result < 0 && errno == EINTR) continue;
    return true;  // reaped, or ECHILD: somebody else reaped it
  }
}

}  // namespace

ChildWatcher& ChildWatcher::Instance() {
  static ChildWatcher* watcher = new ChildWatcher;  // lives for the whole run, like the processes
  return *watcher;
}

void ChildWatcher::Watch(qint64 pid) {
  ended_.erase(pid);  // a reused id
  Child child;
  child.pidfd = OpenPidFd(pid);
  if (child.pidfd >= 0 && QCoreApplication::instance() != nullptr) {
    child.notifier = new QSocketNotifier(child.pidfd, QSocketNotifier::Read, this);
    connect(child.notifier, &QSocketNotifier::activated, this, [this, pid] {
      if (ReapIfEnded(pid)) Finish(pid);
    });
  }
  running_[pid] = child;
}

bool ChildWatcher::IsRunning(qint64 pid) {
  if (running_.count(pid) == 0) return false;
  if (!ReapIfEnded(pid)) return true;
  Finish(pid);
  return false;
}

void ChildWatcher::ReapFinished() {
  std::set<qint64> pids;
  for (const auto& entry : running_) pids.insert(entry.first);
  for (const qint64 pid : pids) IsRunning(pid);
}

int ChildWatcher::PidFd(qint64 pid) const {
  const auto it = running_.find(pid);
  return it == running_.end() ? -1 : it->second.pidfd;
}

void ChildWatcher::Finish(qint64 pid) {
  const auto it = running_.find(pid);
  if (it == running_.end()) return;
  if (it->second.notifier != nullptr) {
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
  }
  if (it->second.pidfd >= 0) ::close(it->second.pidfd);
  running_.erase(it);
  ended_.insert(pid);
  if (ended_.size() > 4096) ended_.erase(ended_.begin());
  emit Ended(pid);
}
