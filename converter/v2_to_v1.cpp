// v2 (one start time per frame) to v1 (assumed rate plus ranges).

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "line_reader.h"
#include "line_writer.h"
#include "timecode.h"

namespace {

// "%d,%d,%4.6f" plus CR LF.
bool WriteRangeLine(timecode::LineWriter& out, int first, int last, double fps) {
  char prefix[32];
  char* p = std::to_chars(prefix, prefix + 12, first).ptr;
  *p++ = ',';
  p = std::to_chars(p, p + 12, last).ptr;
  *p++ = ',';
  *p = '\0';
  return out.WriteLine(prefix, fps, 4);
}

// Timestamps read from the buffer at a time.
constexpr int kBatch = 256;

// What ScanTimestampLines may read past the start of a line.
constexpr std::size_t kLookAhead = 30;
static_assert(kLookAhead <= timecode::LineReader::kPeekLength);

// The current run: its first frame and that frame's start time.
struct Run {
  int first;
  double start_time;
};

}  // namespace

int ConvertV2ToV1(std::FILE* in, std::FILE* out_stream, double assume_fps, double max_diff) {
  timecode::LineWriter out(out_stream);
  if (!out.WriteLine(kTimecodeV1Header)) return kConvertWriteFailed;
  if (!out.WriteLine("Assume ", assume_fps, 4)) return kConvertWriteFailed;

  // Writes the range of a closed run when its mean rate is off the assumed rate.
  const auto close_run = [&](const Run& run, int last, int count, double end_time) {
    const double fps = static_cast<double>(count) * 1000.0 / (end_time - run.start_time);
    if (std::fabs(fps - assume_fps) > max_diff) return WriteRangeLine(out, run.first, last, fps);
    return true;
  };

  timecode::LineReader reader(in);
  int frame = -1;         // index of the latest accepted timestamp; -1 before the first
  double previous = 0.0;  // latest accepted timestamp
  Run run{0, 0.0};
  double reference_fps = 0.0;  // rate of the current run's first frame
  // A duration strictly between these gives a rate within max_diff of the reference however
  // the division and the subtraction round (they keep a millionth of the rate clear of the
  // limits), so the common frame needs no division. Empty until the reference is known, and
  // where the limits are too close to zero for that margin.
  double shortest_within = std::numeric_limits<double>::infinity();
  double longest_within = 0.0;
  const auto set_reference = [&](double fps) {
    reference_fps = fps;
    constexpr double kMargin = 1e-6;
    const double fastest = fps + max_diff;
    const double slowest = fps - max_diff;
    shortest_within = std::numeric_limits<double>::infinity();
    longest_within = 0.0;
    if (!std::isfinite(fastest)) return;
    shortest_within = 1000.0 / fastest * (1 + kMargin);
    if (slowest <= 0) {
      longest_within = std::numeric_limits<double>::infinity();  // no rate is that slow
    } else if (slowest > max_diff * kMargin) {
      longest_within = 1000.0 / slowest * (1 - kMargin);
    }
  };

  // Takes the next timestamp: kConvertOk, or the error that ends the conversion.
  const auto take = [&](double t) {
    if (t < 0) return kConvertInvalidLine;
    if (frame < 0) {
      previous = t;
      run.start_time = t;
      frame = 0;
      return kConvertOk;
    }
    const int j = frame;  // the frame whose duration is now known
    const double duration = t - previous;
    if (!(duration > shortest_within && duration < longest_within)) {
      if (!(duration > 0)) return kConvertRangeError;
      const double fps = 1000.0 / duration;
      if (j == 0) set_reference(fps);  // the first duration sets the first run's rate
      if (std::fabs(fps - reference_fps) > max_diff) {
        // The run holds frames run.first .. j-1; frame j starts at `previous`.
        if (!close_run(run, j - 1, j - run.first, previous)) return kConvertWriteFailed;
        run = Run{j, previous};
        set_reference(fps);
      }
    }
    previous = t;
    ++frame;
    return kConvertOk;
  };

  double times[kBatch];
  for (;;) {
    // Most lines are plain timestamps read in batches straight from the buffer; any other
    // line, and the last few characters of the input, go through the line reader.
    std::size_t available;
    const char* text = reader.Peek(&available);
    int count = 0;
    if (text != nullptr) {
      const char* next;
      count = timecode::ScanTimestampLines(text, text + available - kLookAhead, times, kBatch, &next);
      reader.Skip(next);
    }
    if (count != 0) {
      for (int i = 0; i < count; ++i) {
        if (const int result = take(times[i]); result != kConvertOk) return result;
      }
      continue;
    }
    const char* line = reader.NextUnterminated();
    if (line == nullptr) break;
    if (timecode::IsSkippedLine(line)) continue;
    double t;
    if (!timecode::ScanOrdinaryDouble(line, &t)) {
      reader.TerminateLine();
      if (!timecode::ScanDouble(line, &t)) continue;  // not a frame
    }
    if (const int result = take(t); result != kConvertOk) return result;
  }

  if (frame >= 0) {
    // The last frame has no duration of its own but belongs to the last run's range.
    const int count = frame - run.first;
    if (count != 0 && !close_run(run, frame, count, previous)) return kConvertWriteFailed;
  }
  return out.Finish() ? kConvertOk : kConvertWriteFailed;
}
