// Frame times for the timing tool tests.
#pragma once

#include <string>
#include <vector>

namespace tooltest {

// The times of a v2 file's text (header checked by the caller); lines that are not numbers are skipped.
std::vector<double> ParseV2Times(const std::string& text);

// `count` frames: the first `first_count` at `first_fps`, the rest at `second_fps`, in milliseconds.
std::vector<double> TwoRateTimes(int count, int first_count, double first_fps, double second_fps);

// A v2 file's text for the times (CR LF line ends).
std::string V2Text(const std::vector<double>& times);

}  // namespace tooltest
