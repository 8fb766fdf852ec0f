// Line reading and writing for the conversions: fgets semantics with a 1024-character buffer
// (a longer line arrives in pieces) and whole-line writes, both without per-call locking.
#pragma once

#include <cstddef>
#include <cstdio>

#include "timecode_numbers.h"

namespace timecode {

inline constexpr int kLineBufferSize = 1024;

// fgets(line, kLineBufferSize, in): false at the end of the input or on a read error.
inline bool ReadLine(std::FILE* in, char (&line)[kLineBufferSize]) {
#if defined(__GLIBC__)
  return fgets_unlocked(line, kLineBufferSize, in) != nullptr;
#else
  return std::fgets(line, kLineBufferSize, in) != nullptr;
#endif
}

// A line that is empty (or only its line end) or a comment: neither format reads data from it.
inline bool IsSkippedLine(const char* line) {
  const char c = line[0];
  return c == '\0' || c == '\n' || c == '\r' || c == '#';
}

// Writes `length` characters; false when the stream took fewer.
inline bool WriteText(std::FILE* out, const char* text, std::size_t length) {
#if defined(__GLIBC__)
  return fwrite_unlocked(text, 1, length, out) == length;
#else
  return std::fwrite(text, 1, length, out) == length;
#endif
}

// A line of text plus CR LF.
bool WriteLine(std::FILE* out, const char* text);

// "%<width>.6f" of `value` plus CR LF.
bool WriteFixed6Line(std::FILE* out, double value, int width);

// Makes sure everything written reached the file; false if any write failed.
bool FinishOutput(std::FILE* out);

}  // namespace timecode
