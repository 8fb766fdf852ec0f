// Timecode files (v1 and v2) as the timing tools read and write them, on top of the converter's library.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// Writes a v2 file: the header, then each time in milliseconds with six decimals; CR LF line ends.
// Throws ToolFailure when writing fails.
void WriteTimecodesV2(std::FILE* out, const std::vector<double>& times_ms);

// Writes a v1 file for the given frame start times: the Assume line with `assume_fps`, the ranges that the
// v2-to-v1 conversion makes with a tolerance of `max_diff`.
void WriteTimecodesV1(std::FILE* out, const std::vector<double>& times_ms, double assume_fps, double max_diff);

// Reads the frame times of a timecode file that must be of the given version (1 or 2); a v1 file is expanded
// for `num_frames` frames. Throws ToolFailure when the file is missing, of the other format, or invalid.
std::vector<double> ReadTimecodes(const std::string& path, int version, int num_frames);

}  // namespace tools
