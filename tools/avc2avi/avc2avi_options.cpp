/*
 * Turns avc2avi's arguments into Options: flags are read in flag-value pairs, the -f value goes
 * through ParseFrameRate, and every problem throws ToolFailure, most messages ending in the usage
 * line.
 */
#include "avc2avi_options.h"

#include "tool_failure.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace avc2avi {
namespace {

const char kUsage[] = "usage: avc2avi -f <fps> -c <FourCC> -i <input.h264> -o <output.avi>";

bool ParseWhole(const std::string& text, double& value) {
  // Leading whitespace is refused here because strtod would skip it; the end check below refuses
  // trailing text, so "25fps" fails.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

AVRational ParseFrameRate(const std::string& text) {
  const auto fail = [&] {
    return tools::ToolFailure("the frame rate \"" + text +
                              "\" is not a positive number (e.g. 25, 23.976 or "
                              "30000/1001)");
  };
  double value = 0;
  const auto slash = text.find('/');
  if (slash != std::string::npos) {
    double num = 0, den = 0;
    if (!ParseWhole(text.substr(0, slash), num) || !ParseWhole(text.substr(slash + 1), den) || den <= 0) {
      throw fail();
    }
    value = num / den;
  } else if (!ParseWhole(text, value)) {
    throw fail();
  }
  // Rates at or below zero, or above 1000, fail the same way.
  if (!(value > 0) || value > 1000) throw fail();
  if (slash != std::string::npos) {
    // A fraction is converted from its double value, with numerator and denominator bounded by
    // 2^24.
    return av_d2q(value, 1 << 24);
  }
  // Decimal rates such as 23.976 or 29.97 mean the NTSC rates; anything else is taken as written.
  for (int base : {24, 30, 60, 120}) {
    // Example: 23.976 is within 0.0015 of 24000/1001 (23.97602...), so 24000/1001 is returned,
    // while 23.9 matches no base and goes to av_d2q.
    if (std::fabs(value - base * 1000.0 / 1001.0) < 0.0015) return AVRational{base * 1000, 1001};
  }
  return av_d2q(value, 1000000);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool have_rate = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Every flag takes a value, so a flag left last on the line fails here.
    if (i + 1 >= argc) throw tools::ToolFailure("option " + flag + " needs a value; " + kUsage);
    const std::string value = argv[++i];
    // An empty rate in the command text ("-f  -c X264") leaves the next option where the rate belongs.
    if (flag == "-f" && (value == "-c" || value == "-i" || value == "-o")) {
      throw tools::ToolFailure("no frame rate given after -f; " + std::string(kUsage));
    }
    if (flag == "-f") {
      options.frame_rate = ParseFrameRate(value);
      have_rate = true;
    } else if (flag == "-c") {
      if (value.empty() || value.size() > 4)
        throw tools::ToolFailure("the FourCC \"" + value + "\" must have 1 to 4 characters");
      options.fourcc = value;
    } else if (flag == "-i") {
      options.input = value;
    } else if (flag == "-o") {
      options.output = value;
    } else {
      throw tools::ToolFailure("unknown option " + flag + "; " + kUsage);
    }
  }
  if (!have_rate) throw tools::ToolFailure(std::string("no frame rate given; ") + kUsage);
  // Input and output are required; the FourCC keeps its default H264 when -c is absent.
  if (options.input.empty() || options.output.empty()) throw tools::ToolFailure(kUsage);
  return options;
}

}  // namespace avc2avi
