#pragma once
// The frame timing a raw H.264 stream (Annex B byte stream) states in its first sequence parameter
// set. MediaInfo's frame rate for such a stream can be twice the real one, so the jobs ask the
// stream itself first.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessello {

// A frame rate as a decimal for an -fps argument: at most six decimals, no trailing zeros ("25",
// "29.97003", "23.976024"; a rate below 0.0000005 is "0").
QString FrameRateText(double rate);

// The VUI timing of a sequence parameter set, present and usable: both numbers above zero and a
// frame rate above 0 and at most 1000.
struct H264Timing {
  quint32 numUnitsInTick = 0;
  quint32 timeScale = 0;
  bool fixedFrameRate = false;

  // One frame lasts two ticks: time_scale / (2 * num_units_in_tick).
  double FrameRate() const;
  // FrameRateText of FrameRate().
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
// picture, though a stream cut from a longer one may begin with a few pictures of the cut first; a
// file of several GB must not be read to find nothing.
inline constexpr qint64 kH264ScanBytes = 8 * 1024 * 1024;

// The first sequence parameter set in the byte stream `bytes`, wherever its start code is (leading
// bytes, other units and garbage are passed over). A unit that looks like one but does not parse
// (garbage, or one cut short) is passed over too. Nothing when no unit parses.
std::optional<H264SequenceInfo> ParseH264Start(const QByteArray& bytes);

// The timing of the raw H.264 file at `path`, from the first sequence parameter set in its first
// kH264ScanBytes bytes (read a chunk at a time). Nothing for a file that cannot be read or is not a
// regular file, a container (MP4, AVI, Matroska, MPEG: they state their own timing), or a stream whose
// first parameter set has no usable timing.
std::optional<H264Timing> ReadH264Timing(const QString& path);

}  // namespace tessello
