/*
 * Helpers for timecode v2 text: TwoRateTimes builds millisecond frame times, V2Text writes them
 * under the v2 header, and ParseV2Times reads them back, skipping blank and '#' lines.
 */
#include "timing_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tooltest {

std::vector<double> ParseV2Times(const std::string& text) {
  std::vector<double> times;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    times.push_back(std::strtod(line.c_str(), nullptr));
  }
  return times;
}

std::vector<double> TwoRateTimes(int count, int first_count, double first_fps, double second_fps) {
  std::vector<double> times;
  double t = 0;
  for (int i = 0; i < count; ++i) {
    times.push_back(t);
    // Each time is the sum of the earlier frames' durations; for example, count 3, first_count 1,
    // 25 then 50 fps gives 0, 40 and 60.
    t += 1000.0 / (i < first_count ? first_fps : second_fps);
  }
  return times;
}

std::string V2Text(const std::vector<double>& times) {
  std::string text = "# timecode format v2\r\n";
  char line[64];
  for (double t : times) {
    std::snprintf(line, sizeof line, "%3.6f\r\n", t);
    text += line;
  }
  return text;
}

}  // namespace tooltest
