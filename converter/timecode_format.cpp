#include <cstdio>
#include <cstring>

#include "timecode.h"

TimecodeVersion DetectTimecodeVersion(const char* first_line) {
  // strncmp stops at the end of a shorter line, which then never matches.
  if (std::strncmp(first_line, kTimecodeV1Header, kTimecodeHeaderLength) == 0) {
    return TimecodeVersion::kV1;
  }
  if (std::strncmp(first_line, kTimecodeV2Header, kTimecodeHeaderLength) == 0) {
    return TimecodeVersion::kV2;
  }
  return TimecodeVersion::kUnknown;
}

bool ParseAssumeLine(const char* line, double* fps) { return std::sscanf(line, "Assume %lf", fps) == 1; }
