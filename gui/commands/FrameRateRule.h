#pragma once
// The one rule for the frame rate the mux job and the conversions hand to MP4Box and avc2avi when the
// frame rate box may be empty.

#include "commands/H264Timing.h"

#include <QString>

#include <optional>

namespace tessello {

struct FrameRateChoice {
  enum class From { kTyped, kStream, kContainer, kMediaInfo, kNothing };
  From from = From::kNothing;
  // The rate for -fps; empty when nothing gave one.
  QString rate;
  // With kNothing, what the user is told instead of a guessed rate.
  QString refusal;
};

// The rate to use for the video file `source`:
// 1. what the user typed (already checked by the caller), when not empty;
// 2. else the stream's own timing, when the caller read one from a raw H.264 stream, fixed frame rate or
//    not: MediaInfo's answer for such a stream comes from the same two numbers, and it is the answer
//    that can be off by a factor of two. A rate below one frame in a million seconds is no rate any
//    tool can take: nothing, and the refusal;
// 3. else the rate the container's own index tells (containerRate: its frames over its duration), which
//    counts only the chunks that hold a frame;
// 4. else MediaInfo's answer to MediaQuery::kVideoFrameRate, when its first stream's value is a
//    decimal above 0 and at most 1000;
// 5. else no rate, and a refusal naming the file: a guessed rate would play the result too fast or
//    too slow without a word.
FrameRateChoice ChooseStreamFrameRate(const QString& typed, const std::optional<H264Timing>& streamTiming,
                                      const std::optional<double>& containerRate, const QString& mediaInfoAnswer,
                                      const QString& source);

// The frame rate of the first video stream of the AVI file at `path` from its own index: the chunks
// that hold a frame (an empty chunk, which ffmpeg writes to fill a gap in the time stamps, holds none)
// over the stream's duration (its length in chunks times dwScale / dwRate). Reads the OpenDML index
// where there is one, else idx1. Nothing for a file that is not an AVI, has no video stream or index,
// or gives a rate that is not above 0 and at most 1000.
std::optional<double> AviFrameRate(const QString& path);

class Runner;

// The rule for a video file as a job meets it: the stream's own timing read from the file (a raw H.264
// stream; nothing for a container), the rate of an AVI's index, and MediaInfo's answer to
// MediaQuery::kVideoFrameRate. `natural`, if given, gets what the rule finds with nothing typed (the rate
// a typed one replaces).
FrameRateChoice VideoFrameRate(Runner& runner, const QString& typed, const QString& video,
                               FrameRateChoice* natural = nullptr);

// The rule again once the raw stream of a container's video is at hand (extracted from an AVI): the
// stream's own timing comes before what the container or MediaInfo told (`planned`, VideoFrameRate of
// `source`), except that timing without the fixed-frame-rate flag gives way to the rate of the
// container's own index (it may count clock ticks, two a frame, where the index counts frames); a
// typed rate stays first.
FrameRateChoice WithStreamTiming(const FrameRateChoice& planned, const QString& stream, const QString& source);

}  // namespace tessello
