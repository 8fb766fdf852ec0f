// Line writing for the conversions: lines are gathered in a large block and handed to the
// stream a block at a time. Every line ends with CR LF.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "timecode_numbers.h"

namespace timecode {

class LineWriter {
 public:
  explicit LineWriter(std::FILE* out);

  // Each returns false once a write to the stream has failed.
  bool WriteLine(const char* text);                             // text plus CR LF
  bool WriteFixed6Line(double value, int width);                // "%<width>.6f" plus CR LF
  bool WriteLine(const char* prefix, double value, int width);  // prefix, "%<width>.6f", CR LF
  // `count` lines of WriteFixed6Line(time, width), `time` growing by `step` after each.
  bool WriteFixed6Lines(double& time, double step, int count, int width);

  // Hands everything to the stream and flushes it; false if any write failed.
  bool Finish();

 private:
  // Room for one more line of `length` characters (plus CR LF), or false on a write failure.
  bool Reserve(std::size_t length);
  bool Drain();

  std::FILE* out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace timecode
