/*
 * Signal handlers only write one byte to a non-blocking pipe; a socket notifier on its read end
 * calls Heard from the event loop, which drains the pipe, sets the flag and cancels the watched
 * job. Handlers are installed only once the pipe exists.
 */
#include "cli/CliInterrupt.h"

#include "operations/common/JobWatch.h"

#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace tessello {

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int number) {
  // The next one takes the default way out.
  std::signal(number, SIG_DFL);
  const char byte = 1;
  // With the pipe full the write fails instead of blocking; one pending byte is enough.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

CliInterrupt::CliInterrupt() {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &CliInterrupt::Heard);
  for (const int number : kSignals) std::signal(number, OnSignal);
}

CliInterrupt::~CliInterrupt() {
  // Defaults come back before the pipe closes, so no handler writes to a closed descriptor.
  for (const int number : kSignals) std::signal(number, SIG_DFL);
  notifier_.reset();
  for (int& fd : gPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void CliInterrupt::Heard() {
  char bytes[16];
  // Reads until the non-blocking pipe is empty, so several signals make one wake-up.
  while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
  }
  interrupted_ = true;
  if (watch_ != nullptr) watch_->Cancel();
}

}  // namespace tessello
