// v1 (assumed rate plus ranges) to v2 (one start time per frame).

#include <cstring>

#include "line_reader.h"
#include "line_writer.h"
#include "timecode.h"

namespace {

// Writes frames from `frame` on at `duration` each while frame < limit, as a running sum of
// the time (never index times duration, so the output carries the sum's rounding).
bool Fill(timecode::LineWriter& out, int limit, double duration, int& frame, double& time) {
  if (frame >= limit) return true;
  const int count = limit - frame;
  frame = limit;
  return out.WriteFixed6Lines(time, duration, count, 3);
}

}  // namespace

int ConvertV1ToV2(std::FILE* in, std::FILE* out_stream, int num_frames, double assume_fps) {
  const double default_duration = 1000.0 / assume_fps;
  timecode::LineWriter out(out_stream);
  if (!out.WriteLine(kTimecodeV2Header)) return kConvertWriteFailed;

  timecode::LineReader reader(in);
  double time = 0.0;  // start of the next frame
  int frame = 0;      // frames written so far

  while (const char* line = reader.Next()) {
    if (frame >= num_frames) break;  // the rest of the input is not needed
    if (timecode::IsSkippedLine(line)) continue;
    const char* comma = std::strchr(line, ',');
    if (comma == nullptr) continue;
    comma = std::strchr(comma + 1, ',');
    if (comma == nullptr) continue;
    // The rate decides first: a range with no usable rate is ignored before its frames
    // are looked at.
    const double fps = timecode::AtoF(comma + 1);
    if (!(fps > 0)) continue;
    const double range_duration = 1000.0 / fps;
    int start;
    int end;
    if (timecode::ScanIntPair(line, &start, &end) < 2) return kConvertInvalidLine;
    if (start > end) return kConvertRangeError;
    // Ranges apply against a frame index that only grows: an earlier line wins an overlap.
    if (!Fill(out, start < num_frames ? start : num_frames, default_duration, frame, time) ||
        !Fill(out, end < num_frames ? end + 1 : num_frames, range_duration, frame, time)) {
      return kConvertWriteFailed;
    }
  }
  if (!Fill(out, num_frames, default_duration, frame, time)) return kConvertWriteFailed;
  return out.Finish() ? kConvertOk : kConvertWriteFailed;
}
