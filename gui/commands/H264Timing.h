#pragma once
// The frame timing a raw H.264 stream (Annex B byte stream) states in its first sequence parameter
// set. MediaInfo's frame rate for such a stream can be twice the real one, so the jobs ask the
// stream itself first.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessello {

// The VUI timing of a sequence parameter set, present and usable: both numbers above zero and a
// frame rate above 0 and at most 1000.
struct H264Timing {
  quint32 numUnitsInTick = 0;
  quint32 timeScale = 0;
  bool fixedFrameRate = false;

  // One frame lasts two ticks: time_scale / (2 * num_units_in_tick).
  double FrameRate() const;
  // The frame rate as a decimal for an -fps argument: at most six decimals, no trailing zeros
  // ("25", "29.97003", "23.976024").
  QString RateText() const;
};

// What the first sequence parameter set holds that the callers use: the picture size after
// cropping, and the timing when the VUI has one.
struct H264SequenceInfo {
  int profileIdc = 0;
  int width = 0;
  int height = 0;
  std::optional<H264Timing> timing;
};

// How much of a file ReadH264Timing looks at: encoders write the parameter sets before the first
// picture, and a file of several GB must not be read to find nothing.
inline constexpr qint64 kH264ScanBytes = 512 * 1024;

// The first sequence parameter set of the byte stream `bytes`, which must begin as a raw H.264 file
// does (zero bytes, then a 00 00 01 start code). Nothing when there is no such start, no sequence
// parameter set, or the first one is cut short or holds values no encoder can write.
std::optional<H264SequenceInfo> ParseH264Start(const QByteArray& bytes);

// The timing of the raw H.264 file at `path`, from its first kH264ScanBytes bytes. Nothing for a
// file that cannot be read, is not a raw H.264 stream (an MP4 or AVI container), or whose first
// sequence parameter set has no usable timing.
std::optional<H264Timing> ReadH264Timing(const QString& path);

}  // namespace tessello
