// The avc2avi command line:  -f <fps> -c <FourCC> -i <h264> -o <avi>
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <string>

namespace avc2avi {

struct Options {
  AVRational frame_rate{0, 1};
  std::string fourcc = "H264";
  std::string input;
  std::string output;
};

// Throws ToolFailure naming the first problem (missing option, frame rate not a positive number, ...).
Options ParseOptions(int argc, char** argv);

// "25", "23.976", "30000/1001" -> a rational; throws ToolFailure for empty, non-numeric or non-positive text.
AVRational ParseFrameRate(const std::string& text);

}  // namespace avc2avi
