#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tools {
namespace {

constexpr int kBarWidth = 20;
constexpr int kCallsPerCheck = 16;
constexpr long kDefaultIntervalMs = 100;

// True while a bar is on the current line of standard error without its line feed.
bool lineOpen = false;

bool SwitchedOff() {
  static const bool off = [] {
    const char* value = std::getenv("TESSELLO_NO_PROGRESS");
    return value && *value && std::strcmp(value, "0") != 0;
  }();
  return off;
}

std::chrono::milliseconds Interval() {
  static const std::chrono::milliseconds interval = [] {
    const char* value = std::getenv("TESSELLO_PROGRESS_INTERVAL_MS");
    char* end = nullptr;
    const long ms = value ? std::strtol(value, &end, 10) : -1;
    return std::chrono::milliseconds(value && *value && *end == '\0' && ms >= 0 ? ms : kDefaultIntervalMs);
  }();
  return interval;
}

}  // namespace

Progress::Progress(const char* phase, std::int64_t total)
    : phase_(phase),
      enabled_(!SwitchedOff()),
      total_(total),
      nextRecord_(std::chrono::steady_clock::now() + Interval()) {}

void Progress::Check() {
  untilCheck_ = kCallsPerCheck;
  if (!enabled_ || finished_) return;
  // Only (100/100) ends a phase, so the records before it stop at 99.
  const int percent = total_ > 0 ? static_cast<int>(std::min<std::int64_t>(done_ * 100 / total_, 99)) : 0;
  if (percent <= written_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRecord_) return;
  nextRecord_ = now + Interval();
  Write(percent);
}

void Progress::Finish() {
  if (!enabled_ || finished_) return;
  finished_ = true;
  Write(100);
}

void Progress::Write(int percent) {
  char bar[kBarWidth + 1];
  const int filled = percent * kBarWidth / 100;
  std::memset(bar, '=', static_cast<size_t>(filled));
  std::memset(bar + filled, ' ', static_cast<size_t>(kBarWidth - filled));
  bar[kBarWidth] = '\0';
  // Each record ends with its line end, so that a reader has it at once: a carriage return while the phase goes
  // on, a line feed after (100/100). A bar another phase left open is ended first.
  const char* before = written_ < 0 && lineOpen ? "\n" : "";
  const char end = percent == 100 ? '\n' : '\r';
  char record[256];
  const int length =
      std::snprintf(record, sizeof record, "%s%.100s: |%s| (%02d/100)%c", before, phase_, bar, percent, end);
  std::fwrite(record, 1, static_cast<size_t>(std::min(length, static_cast<int>(sizeof record) - 1)), stderr);
  written_ = percent;
  lineOpen = percent != 100;
}

void EndProgressLine() {
  if (!lineOpen) return;
  std::fputc('\n', stderr);
  lineOpen = false;
}

}  // namespace tools
