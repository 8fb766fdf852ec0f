// Progress of a tool's work on standard error, written the way MP4Box writes it so that one reader serves the
// real tools and these alike:
//
//   Importing: |=====               | (25/100)
//
// The bar is 20 characters, one '=' per 5 %. Each record of a phase ends with a carriage return, except the
// phase's last one, always (100/100), which ends with a line feed. Records come at most every 100 ms, so a
// short phase writes its final record alone, and a tool that fails before any work started writes none.
//
// TESSELLO_NO_PROGRESS=1 switches every record off (to compare a tool's speed without them);
// TESSELLO_PROGRESS_INTERVAL_MS sets the least time between two records of a phase (0: every change).
#pragma once

#include <chrono>
#include <cstdint>

namespace tools {

class Progress {
 public:
  // A phase with `total` units of work (bytes read, microseconds of media); more can be expected later.
  explicit Progress(const char* phase, std::int64_t total = 0);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // False when records are switched off: callers need not count anything then.
  bool enabled() const { return enabled_; }
  // Adds to the work the phase has to do, before or while it is done.
  void Expect(std::int64_t more) { total_ += more; }

  // Work done: `amount` more, or `done` in all (a smaller value than before changes nothing). Cheap enough
  // for every packet: the clock is read on every 16th call only.
  void Advance(std::int64_t amount) {
    done_ += amount;
    if (--untilCheck_ <= 0) Check();
  }
  void Reach(std::int64_t done) {
    if (done > done_) done_ = done;
    if (--untilCheck_ <= 0) Check();
  }

  // Writes the phase's (100/100) record and ends its line; later calls do nothing.
  void Finish();

 private:
  void Check();
  void Write(int percent);

  const char* phase_;
  bool enabled_;
  bool finished_ = false;
  std::int64_t total_;
  std::int64_t done_ = 0;
  int untilCheck_ = 1;
  int written_ = -1;  // percent of the last record, -1 before the first
  std::chrono::steady_clock::time_point nextRecord_;
};

// Ends the line of a bar that a phase left open (a failure in the middle of it), so that the failure's message
// stands on a line of its own.
void EndProgressLine();

}  // namespace tools
