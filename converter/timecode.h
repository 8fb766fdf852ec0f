// The timecode file formats v1 and v2 and the two conversions between them.
//
// v1: "# timecode format v1", "Assume <fps>", then range lines "<start>,<end>,<fps>".
// v2: "# timecode format v2", then one start time in milliseconds per frame.
// Every line written ends with CR LF.
#pragma once

#include <cstdio>

// Header lines; a first line is recognised by its first 20 characters alone.
inline constexpr char kTimecodeV1Header[] = "# timecode format v1";
inline constexpr char kTimecodeV2Header[] = "# timecode format v2";
inline constexpr int kTimecodeHeaderLength = 20;

// Line ends of every line the converter writes.
inline constexpr char kTimecodeLineEnd[] = "\r\n";

enum class TimecodeVersion { kUnknown, kV1, kV2 };

// Version named by a first line (a NUL-terminated text, with or without its line end).
TimecodeVersion DetectTimecodeVersion(const char* first_line);

// Reads the rate of a v1 "Assume" line as the pattern "Assume %lf" does.
// Returns false when no number is read; the value is not range-checked.
bool ParseAssumeLine(const char* line, double* fps);

// Results of both conversions.
inline constexpr int kConvertOk = 0;
inline constexpr int kConvertWriteFailed = 1;
inline constexpr int kConvertInvalidLine = 2;  // v2: negative time; v1: range line without "%d,%d"
inline constexpr int kConvertRangeError = 3;   // v2: duration <= 0; v1: range ends before it starts

// Converts v2 to v1. `in` is positioned after the v2 header line, `out` is empty.
// Frames whose rate stays within `max_diff` of the first frame of their run form one run;
// a run gets a range line when its mean rate differs from `assume_fps` by more than `max_diff`.
// One pass, constant memory. The output is flushed before kConvertOk is returned.
int ConvertV2ToV1(std::FILE* in, std::FILE* out, double assume_fps, double max_diff);

// Converts v1 to v2 for exactly `num_frames` frames. `in` is positioned after the Assume
// line, `out` is empty; `assume_fps` is the rate read from the Assume line.
// One pass, constant memory. The output is flushed before kConvertOk is returned.
int ConvertV1ToV2(std::FILE* in, std::FILE* out, int num_frames, double assume_fps);
