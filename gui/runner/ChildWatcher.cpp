#include "runner/ChildWatcher.h"

#include "runner/ToolProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

namespace tessello {

namespace {

constexpr size_t kEndedKept = 4096;

int OpenPidFd(qint64 pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  Q_UNUSED(pid);
  errno = ENOSYS;
  return -1;
#endif
}

// The exit status once the process has ended and has been reaped; nothing while it runs.
// A process somebody else reaped (ECHILD) counts as ended with status 0.
std::optional<int> ReapIfEnded(qint64 pid) {
  int status = 0;
  for (;;) {
    const pid_t result = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (result == 0) return std::nullopt;
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return 0;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
  }
}

}  // namespace

ChildWatcher& ChildWatcher::Instance() {
  static auto* watcher = new ChildWatcher;  // lives for the whole run, like the processes
  return *watcher;
}

void ChildWatcher::Watch(qint64 pid, int errorFd) {
  ended_.erase(pid);  // a reused id
  Child& child = running_[pid];
  child = Child{};
  child.pidfd = OpenPidFd(pid);
  child.errorFd = errorFd;
  if (QCoreApplication::instance() == nullptr) return;
  if (child.pidfd >= 0) {
    child.notifier = new QSocketNotifier(child.pidfd, QSocketNotifier::Read, this);
    connect(child.notifier, &QSocketNotifier::activated, this, [this, pid] { IsRunning(pid); });
  }
  if (child.errorFd >= 0) {
    // A tool that writes more than a pipe holds must never stall because nobody reads.
    child.errorNotifier = new QSocketNotifier(child.errorFd, QSocketNotifier::Read, this);
    connect(child.errorNotifier, &QSocketNotifier::activated, this, [this, pid] { DrainError(pid); });
  }
}

void ChildWatcher::DrainError(qint64 pid) {
  const auto it = running_.find(pid);
  if (it == running_.end() || it->second.errorFd < 0) return;
  Child& child = it->second;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(child.errorFd, buffer, sizeof buffer);
    if (count > 0) {
      emit ErrorText(pid, QByteArray(buffer, count));
      child.errorTail.append(buffer, count);
      if (child.errorTail.size() > kErrorTailBytes) child.errorTail.remove(0, child.errorTail.size() - kErrorTailBytes);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) CloseError(child);  // every writer is gone
    return;                             // EAGAIN: nothing more for now
  }
}

void ChildWatcher::CloseError(Child& child) {
  if (child.errorNotifier != nullptr) {
    child.errorNotifier->setEnabled(false);
    child.errorNotifier->deleteLater();
    child.errorNotifier = nullptr;
  }
  if (child.errorFd >= 0) ::close(child.errorFd);
  child.errorFd = -1;
}

bool ChildWatcher::IsRunning(qint64 pid) {
  if (running_.count(pid) == 0) return false;
  const std::optional<int> status = ReapIfEnded(pid);
  if (!status) return true;
  Finish(pid, *status);
  return false;
}

std::optional<ToolExit> ChildWatcher::ExitOf(qint64 pid) const {
  const auto it = ended_.find(pid);
  if (it == ended_.end()) return std::nullopt;
  return it->second;
}

bool ChildWatcher::WaitForEnd(qint64 pid, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (IsRunning(pid)) {
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd entry{PidFd(pid), POLLIN, 0};
    if (entry.fd >= 0) {
      ::poll(&entry, 1, static_cast<int>(left));
    } else {
      ::usleep(1000);  // no pidfd on this kernel: look again in a millisecond
    }
  }
  return true;
}

void ChildWatcher::ReapFinished() {
  std::vector<qint64> pids;
  for (const auto& entry : running_) pids.push_back(entry.first);
  for (const qint64 pid : pids) IsRunning(pid);
}

int ChildWatcher::PidFd(qint64 pid) const {
  const auto it = running_.find(pid);
  return it == running_.end() ? -1 : it->second.pidfd;
}

int ChildWatcher::ErrorFd(qint64 pid) const {
  const auto it = running_.find(pid);
  return it == running_.end() ? -1 : it->second.errorFd;
}

void ChildWatcher::Finish(qint64 pid, int status) {
  DrainError(pid);  // what the tool wrote just before it ended
  const auto it = running_.find(pid);
  if (it == running_.end()) return;
  Child& child = it->second;
  if (child.notifier != nullptr) {
    child.notifier->setEnabled(false);
    child.notifier->deleteLater();
  }
  if (child.pidfd >= 0) ::close(child.pidfd);
  // A program the tool started may still hold the pipe; its later lines are not the tool's.
  CloseError(child);
  const ToolExit ended{status, LastNonEmptyLine(child.errorTail)};
  running_.erase(it);
  ended_[pid] = ended;
  if (ended_.size() > kEndedKept) ended_.erase(ended_.begin());
  emit Ended(pid);
}

}  // namespace tessello
