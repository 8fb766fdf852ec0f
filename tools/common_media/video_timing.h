// The frame times of an MP4's first video track, as the track stores them.
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>
#include <string>
#include <vector>

#include "progress.h"

namespace tools {

struct VideoTiming {
  AVRational time_base{1, 1};
  std::vector<std::int64_t> pts;  // presentation time of each frame, in decode (storage) order
  AVRational nominal_rate{0, 1};  // the container's average rate, 0/1 when unknown
};

// Reads every frame time of the first video track of `path` (edit lists not applied, so every stored frame
// counts), the bytes read counting toward `progress`. Throws ToolFailure when the file cannot be read, has no
// video track or no frames.
VideoTiming ReadVideoTiming(const std::string& path, Progress& progress);

// The frames' start times in milliseconds, in presentation order, the first frame at 0.
std::vector<double> PresentationTimesMs(const VideoTiming& timing);

// The rate of the most frequent frame duration; the nominal rate (or 25) when there is only one frame.
double DominantFrameRate(const VideoTiming& timing);

}  // namespace tools
