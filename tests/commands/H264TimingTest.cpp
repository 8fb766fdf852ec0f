// The timing read from the first sequence parameter set: on streams x264 wrote through ffmpeg (several
// profiles, scaling lists, fields, a VUI filled in by h264_metadata), and on units built bit by bit for
// what x264 never writes (no timing, odd values, cut-off units).
#include "H264Streams.h"

#include "commands/H264Timing.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <utility>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

TEST(H264Timing, RateTextKeepsSixDecimalsWithoutTrailingZeros) {
  const struct {
    quint32 units;
    quint32 scale;
    const char* text;
  } cases[] = {
      {1, 50, "25"}, {1001, 60000, "29.97003"}, {1001, 48000, "23.976024"}, {1, 25, "12.5"}, {1, 2000, "1000"},
  };
  for (const auto& c : cases) EXPECT_EQ((H264Timing{c.units, c.scale, true}.RateText()), c.text) << c.text;
}

// --- Streams x264 wrote ---

struct Encoded {
  const char* name;
  const char* rate;
  quint32 units;
  quint32 scale;
  bool fixed;
  const char* rateText;
  int profile;
  QStringList arguments;
};

// ffmpeg hands x264 its frames as variable-rate input, so x264 leaves the fixed-frame-rate flag clear.
TEST(H264Timing, ReadsTheTimingX264Wrote) {
  QTemporaryDir dir;
  const QStringList plain = {"-pix_fmt", "yuv420p", "-bf", "0"};
  // Extended SAR, overscan, video signal with colour description, chroma location, a rate of its own,
  // the fixed flag (force-cfr), and an access unit delimiter ahead of the parameter sets.
  const QStringList metadata = {
      "-x264-params", "force-cfr=1", "-bsf:v",
      "h264_metadata=aud=insert:sample_aspect_ratio=7/5:overscan_appropriate_flag=1:video_format=2:colour_primaries=1:"
      "transfer_characteristics=1:matrix_coefficients=1:chroma_sample_loc_type=1:tick_rate=120000/1001"};
  const Encoded cases[] = {
      {"25 fps, no B-frames", "25", 1, 50, false, "25", 100, plain},
      {"30 fps, no B-frames", "30", 1, 60, false, "30", 100, plain},
      {"NTSC rate", "30000/1001", 1001, 60000, false, "29.97003", 100, plain},
      {"4:2:2, B-frames", "25", 1, 50, false, "25", 122, {"-profile:v", "high422", "-pix_fmt", "yuv422p"}},
      {"4:4:4", "24000/1001", 1001, 48000, false, "23.976024", 244, {"-pix_fmt", "yuv444p"}},
      {"fields", "25", 1, 50, false, "25", 100, {"-pix_fmt", "yuv420p", "-flags", "+ildct"}},
      {"baseline", "50", 1, 100, false, "50", 66, {"-profile:v", "baseline", "-pix_fmt", "yuv420p"}},
      {"VUI set by h264_metadata", "25", 1001, 120000, true, "59.94006", 100, plain + metadata},
  };
  for (const Encoded& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".h264"));
    ASSERT_EQ(MakeH264Video(path, QString::fromLatin1(c.rate), c.arguments), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<H264SequenceInfo> info = ParseH264Start(file.readAll());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->profileIdc, c.profile);
    EXPECT_EQ(info->width, 160);
    EXPECT_EQ(info->height, 120);
    ASSERT_TRUE(info->timing.has_value());
    EXPECT_EQ(info->timing->numUnitsInTick, c.units);
    EXPECT_EQ(info->timing->timeScale, c.scale);
    EXPECT_EQ(info->timing->fixedFrameRate, c.fixed);
    EXPECT_EQ(info->timing->RateText(), c.rateText);

    const std::optional<H264Timing> timing = ReadH264Timing(path);
    ASSERT_TRUE(timing.has_value());
    EXPECT_EQ(timing->RateText(), c.rateText);
  }
}

// A container's video holds parameter sets too (an AVI's chunks are a byte stream), but the container
// states its own timing. A FIFO is never waited on.
TEST(H264Timing, ContainersMissingFilesAndFifosHaveNoStreamTiming) {
  QTemporaryDir dir;
  for (const char* name : {"clip.mp4", "clip.avi", "clip.mkv", "clip.ts"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_EQ(MakeH264Video(path, QStringLiteral("25"), {"-pix_fmt", "yuv420p", "-bf", "0"}), QString());
    EXPECT_FALSE(ReadH264Timing(path).has_value()) << name;
  }
  EXPECT_FALSE(ReadH264Timing(dir.filePath(QStringLiteral("missing.h264"))).has_value());
  const QString fifo = dir.filePath(QStringLiteral("fifo.h264"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(ReadH264Timing(fifo).has_value());
}

// A real stream cut inside its sequence parameter set has no timing, never a wrong one.
TEST(H264Timing, RealStreamCutInsideItsParameterSetHasNoTiming) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("clip.h264"));
  ASSERT_EQ(MakeH264Video(path, QStringLiteral("25"), {"-pix_fmt", "yuv420p", "-bf", "0"}), QString());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const qsizetype pps = bytes.indexOf(QByteArray("\0\0\0\1\x68", 5));
  ASSERT_GT(pps, 8);
  ASSERT_TRUE(ParseH264Start(bytes.left(pps)).has_value());
  // The unit goes on past the timing (bitstream restrictions), so only the first half must fail; no cut
  // may give another rate.
  for (qsizetype cut = 0; cut < pps; ++cut) {
    const std::optional<H264SequenceInfo> info = ParseH264Start(bytes.left(cut));
    if (cut < pps / 2) {
      EXPECT_FALSE(info.has_value()) << "cut at " << cut;
    }
    if (info) {
      EXPECT_TRUE(info->timing && info->timing->RateText() == "25") << "cut at " << cut;
    }
  }
}

// --- Units built bit by bit ---

class BitWriter {
 public:
  void Bits(quint64 value, int count) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
  }
  void Flag(bool value) { Bits(value ? 1 : 0, 1); }
  void Ue(quint32 value) {
    const quint64 code = quint64{value} + 1;
    int length = 0;
    while ((code >> length) > 1) ++length;
    Bits(0, length);
    Bits(code, length + 1);
  }
  void Se(qint64 value) { Ue(static_cast<quint32>(value > 0 ? 2 * value - 1 : -2 * value)); }
  qsizetype BitCount() const { return static_cast<qsizetype>(bits_.size()); }

  // The payload with its stop bit, escaped as an encoder does, behind a start code and an SPS header.
  QByteArray AnnexB() const {
    std::vector<bool> bits = bits_;
    bits.push_back(true);
    while (bits.size() % 8 != 0) bits.push_back(false);
    QByteArray out("\0\0\0\1\x67", 5);
    int zeros = 0;
    for (size_t i = 0; i < bits.size(); i += 8) {
      int byte = 0;
      for (size_t b = 0; b < 8; ++b) byte = (byte << 1) | (bits[i + b] ? 1 : 0);
      if (zeros >= 2 && byte <= 3) {
        out.append('\3');
        zeros = 0;
      }
      zeros = byte == 0 ? zeros + 1 : 0;
      out.append(static_cast<char>(byte));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

struct Built {
  int profile = 66;
  int chroma = 1;  // written from the high profiles on
  bool separatePlanes = false;
  bool scalingLists = false;
  int pocType = 2;
  bool vui = true;
  int chromaLoc = 1;  // below 0: not written
  bool timing = true;
  quint32 units = 1;
  quint32 scale = 50;
};

// Two lists in three present: the first ends early (a step to 0 repeats the last scale), the fourth
// asks for the default, the rest step up by one through all their entries.
void WriteScalingLists(BitWriter& w, int count) {
  for (int i = 0; i < count; ++i) {
    w.Flag(i % 3 != 1);
    if (i % 3 == 1) continue;
    if (i == 0) {
      for (int step : {4, -12}) w.Se(step);
    } else if (i == 3) {
      w.Se(-8);
    } else {
      for (int j = 0; j < (i < 6 ? 16 : 64); ++j) w.Se(1);
    }
  }
}

// A unit for 160x120: 10x8 macroblocks, eight lines cropped. `timingEnd` is the bit count just after
// the fixed-frame-rate flag.
QByteArray Build(const Built& s, qsizetype* timingEnd = nullptr) {
  BitWriter w;
  w.Bits(static_cast<quint64>(s.profile), 8);
  w.Bits(0, 8);
  w.Bits(30, 8);  // level
  w.Ue(0);        // seq_parameter_set_id
  if (s.profile != 66) {
    w.Ue(static_cast<quint32>(s.chroma));
    if (s.chroma == 3) w.Flag(s.separatePlanes);
    w.Ue(2);  // ten-bit luma
    w.Ue(0);
    w.Flag(false);
    w.Flag(s.scalingLists);
    if (s.scalingLists) WriteScalingLists(w, s.chroma == 3 ? 12 : 8);
  }
  w.Ue(0);  // log2_max_frame_num_minus4
  w.Ue(static_cast<quint32>(s.pocType));
  if (s.pocType == 0) w.Ue(2);
  if (s.pocType == 1) {
    w.Flag(false);
    w.Se(-2);
    w.Se(1);
    w.Ue(3);
    for (int offset : {2, -5, 7}) w.Se(offset);
  }
  w.Ue(1);  // max_num_ref_frames
  w.Flag(false);
  w.Ue(9);  // width in macroblocks, less one
  w.Ue(7);
  w.Flag(true);  // frame_mbs_only_flag
  w.Flag(true);  // direct_8x8_inference_flag
  w.Flag(true);  // frame_cropping_flag
  const bool halfHeightChroma = s.chroma == 1 && !s.separatePlanes;
  for (quint32 side : {0u, 0u, 0u, halfHeightChroma ? 4u : 8u}) w.Ue(side);
  w.Flag(s.vui);
  if (s.vui) {
    w.Flag(true);
    w.Bits(255, 8);  // Extended_SAR
    w.Bits(4, 16);
    w.Bits(3, 16);
    w.Flag(true);
    w.Flag(false);
    w.Flag(true);
    w.Bits(5, 3);
    w.Flag(false);
    w.Flag(true);
    w.Bits(0x010101, 24);
    w.Flag(s.chromaLoc >= 0);
    if (s.chromaLoc >= 0) {
      w.Ue(static_cast<quint32>(s.chromaLoc));
      w.Ue(static_cast<quint32>(s.chromaLoc));
    }
    w.Flag(s.timing);
    if (s.timing) {
      w.Bits(s.units, 32);
      w.Bits(s.scale, 32);
      w.Flag(true);
    }
  }
  if (timingEnd) *timingEnd = w.BitCount();
  return w.AnnexB();
}

// x264 keeps its scaling lists in the picture parameter set, so the lists here are built by hand.
TEST(H264Timing, BuiltUnits) {
  const struct {
    const char* name;
    Built sps;
    bool parses;       // false: refused as malformed
    const char* rate;  // nullptr: no timing
  } cases[] = {
      {"picture order type 0", {.pocType = 0}, true, "25"},
      {"picture order type 1 with a cycle", {.pocType = 1, .units = 1001, .scale = 48000}, true, "23.976024"},
      {"eight scaling lists", {.profile = 100, .scalingLists = true, .scale = 60}, true, "30"},
      {"twelve scaling lists", {.profile = 244, .chroma = 3, .scalingLists = true, .scale = 60}, true, "30"},
      {"separate colour planes", {.profile = 244, .chroma = 3, .separatePlanes = true}, true, "25"},
      {"monochrome", {.profile = 100, .chroma = 0, .scalingLists = true}, true, "25"},
      {"no VUI", {.vui = false}, true, nullptr},
      {"VUI without timing", {.timing = false}, true, nullptr},
      {"no chroma location", {.chromaLoc = -1, .scale = 60}, true, "30"},
      {"zero units per tick", {.units = 0}, true, nullptr},
      {"zero time scale", {.scale = 0}, true, nullptr},
      {"1000 fps", {.scale = 2000}, true, "1000"},
      {"above 1000 fps", {.scale = 2002}, true, nullptr},
      {"largest numbers", {.units = 0xffffffff, .scale = 0xffffffff}, true, "0.5"},
      {"picture order type 3", {.pocType = 3}, false, nullptr},
      {"chroma format 4", {.profile = 100, .chroma = 4}, false, nullptr},
      {"chroma location 6", {.chromaLoc = 6}, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<H264SequenceInfo> info = ParseH264Start(Build(c.sps));
    ASSERT_EQ(info.has_value(), c.parses);
    if (!info) continue;
    EXPECT_EQ(info->width, 160);
    EXPECT_EQ(info->height, 120);
    ASSERT_EQ(info->timing.has_value(), c.rate != nullptr);
    if (c.rate) {
      EXPECT_EQ(info->timing->RateText(), c.rate);
    }
  }
}

// The fixed-frame-rate flag shares the last byte with the stop bit here, so every shorter unit lacks it.
TEST(H264Timing, EveryCutUnitHasNoTiming) {
  qsizetype timingEnd = 0;
  const QByteArray whole = Build({.pocType = 1}, &timingEnd);
  ASSERT_NE(timingEnd % 8, 0);
  ASSERT_TRUE(whole.contains(QByteArray("\0\0\3", 3)));  // the numbers needed escaping
  ASSERT_TRUE(ParseH264Start(whole).has_value());
  for (qsizetype length = 0; length < whole.size(); ++length)
    EXPECT_FALSE(ParseH264Start(whole.left(length)).has_value()) << "cut to " << length << " bytes";
}

TEST(H264Timing, FindsTheFirstParameterSetBehindOtherUnits) {
  const QByteArray sps = Build({.scale = 60});
  const QByteArray other = Build({});
  const QByteArray aud("\0\0\0\1\x09\xf0", 6);
  const QByteArray sei("\0\0\1\x06\x05\x01\x00\x80\0\0", 10);  // trailing zero bytes before the next unit
  const QByteArray stream = QByteArray("\0\0", 2) + aud + sei + sps + other;
  const std::optional<H264SequenceInfo> info = ParseH264Start(stream);
  ASSERT_TRUE(info && info->timing);
  EXPECT_EQ(info->timing->RateText(), "30");
  // Bytes before the first start code are passed over.
  const std::optional<H264SequenceInfo> behindAByte = ParseH264Start(QByteArray("\x01", 1) + stream);
  ASSERT_TRUE(behindAByte && behindAByte->timing);
  EXPECT_EQ(behindAByte->timing->RateText(), "30");
  EXPECT_FALSE(ParseH264Start(aud + sei).has_value());
  EXPECT_FALSE(ParseH264Start(QByteArray()).has_value());
}

// Bytes that look like nothing (a fixed seed, so the same every run).
QByteArray Garbage(qsizetype size) {
  QByteArray bytes(size, '\0');
  quint32 state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first parameter set of a real stream is found wherever it is in the first megabytes: behind a
// byte, behind garbage (its start code across the edge of the first chunk read, too), behind other
// units, in a stream cut from a longer one (the cut begins inside a picture). A rate below one frame
// in a million seconds is read as it is (the rule refuses it).
TEST(H264Timing, FindsTheFirstParameterSetAnywhereInTheFirstMegabytes) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("plain.h264"));
  const QString longer = dir.filePath(QStringLiteral("longer.h264"));
  const QString tiny = dir.filePath(QStringLiteral("tiny.h264"));
  ASSERT_EQ(MakeH264Video(plain, QStringLiteral("30"), {"-pix_fmt", "yuv420p"}), QString());
  ASSERT_EQ(MakeH264Video(longer, QStringLiteral("30"), {"-pix_fmt", "yuv420p", "-g", "10"}), QString());
  ASSERT_EQ(
      MakeH264Video(tiny, QStringLiteral("25"), {"-pix_fmt", "yuv420p", "-bsf:v", "h264_metadata=tick_rate=1/1000000"}),
      QString());
  const QByteArray stream = ReadFile(plain);
  const QByteArray whole = ReadFile(longer);
  const QByteArray sps("\0\0\1\x67", 4);
  const qsizetype second = whole.indexOf(sps, whole.indexOf(sps) + 1);
  ASSERT_GT(second, 1000);
  const QByteArray aud("\0\0\0\1\x09\xf0", 6);
  const QByteArray sei("\0\0\1\x06\x05\x01\x00\x80", 8);
  const struct {
    const char* name;
    QByteArray bytes;
    const char* rate;
  } cases[] = {
      {"one leading byte", QByteArray("\x01", 1) + stream, "30"},
      {"a megabyte of garbage first", Garbage(1 << 20) + stream, "30"},
      {"a start code across the first chunk's end", Garbage((1 << 20) - 2) + stream, "30"},
      {"behind an AUD and a SEI", aud + sei + stream, "30"},
      {"cut from a longer stream", whole.mid(second - 1000), "30"},
      {"a tiny rate", ReadFile(tiny), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("case.h264"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(c.bytes) == c.bytes.size());
    file.close();
    const std::optional<H264Timing> timing = ReadH264Timing(path);
    ASSERT_TRUE(timing.has_value());
    EXPECT_EQ(timing->RateText(), c.rate);
  }
}

// Only the start of a file is read: a parameter set behind more than kH264ScanBytes is not found.
TEST(H264Timing, ReadsOnlyTheStartOfAFile) {
  QTemporaryDir dir;
  const QByteArray filler = QByteArray("\0\0\0\1\x0c", 5) + QByteArray(kH264ScanBytes, '\xff');
  const QByteArray sps = Build({});
  const QString near = dir.filePath(QStringLiteral("near.h264"));
  const QString far = dir.filePath(QStringLiteral("far.h264"));
  for (const auto& [path, bytes] : {std::pair{near, sps + filler}, std::pair{far, filler + sps}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
  }
  ASSERT_TRUE(ReadH264Timing(near).has_value());
  EXPECT_EQ(ReadH264Timing(near)->RateText(), "25");
  EXPECT_FALSE(ReadH264Timing(far).has_value());
}

}  // namespace
