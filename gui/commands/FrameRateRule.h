#pragma once
// The one rule for the frame rate the mux job and the H.264 to AVI conversion hand to MP4Box when the
// frame rate box may be empty.

#include "commands/H264Timing.h"

#include <QString>

#include <optional>

namespace tessello {

struct FrameRateChoice {
  enum class From { kTyped, kStream, kMediaInfo, kNothing };
  From from = From::kNothing;
  // The rate for -fps; empty when nothing gave one.
  QString rate;
  // With kNothing, what the user is told instead of a guessed rate.
  QString refusal;
};

// The rate to use for the video file `source`:
// 1. what the user typed (already checked by the caller), when not empty;
// 2. else the stream's own timing, when the caller read one from a raw H.264 file, fixed frame rate or
//    not: MediaInfo's answer for such a stream comes from the same two numbers, and it is the answer
//    that can be off by a factor of two;
// 3. else MediaInfo's answer to MediaQuery::kVideoFrameRate, when its first stream's value is a
//    decimal above 0 and at most 1000 (the only source for an AVI or MP4 container);
// 4. else no rate, and a refusal naming the file: a guessed rate would play the result too fast or
//    too slow without a word.
FrameRateChoice ChooseStreamFrameRate(const QString& typed, const std::optional<H264Timing>& streamTiming,
                                      const QString& mediaInfoAnswer, const QString& source);

class Runner;

// The rule for a video file as a job meets it: the stream's own timing read from the file (a raw H.264
// stream; nothing for a container) and MediaInfo's answer to MediaQuery::kVideoFrameRate.
FrameRateChoice VideoFrameRate(Runner& runner, const QString& typed, const QString& video);

}  // namespace tessello
