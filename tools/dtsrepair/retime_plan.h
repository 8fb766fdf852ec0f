// New times for the frames of a video track, keeping its decode order valid.
#pragma once

#include <cstdint>
#include <vector>

namespace dtsrepair {

struct FrameTimes {
  std::int64_t pts = 0;
  std::int64_t dts = 0;
  std::int64_t duration = 0;
};

// `old_pts` are the frames' presentation times in decode order (any scale); `new_start` the new start time of
// each frame in presentation order (already in the output's ticks, at least as many as frames; one more gives
// the last frame's duration). Returns, per frame in decode order, its new presentation time, a decode time that
// is strictly increasing and never after the presentation time, and its duration.
// Equal neighbouring ticks (times closer than one tick) are pushed apart by one tick.
std::vector<FrameTimes> RetimeFrames(const std::vector<std::int64_t>& old_pts, std::vector<std::int64_t> new_start);

}  // namespace dtsrepair
