// Raw video given MP4 times: each picture's display time and composition offset must be what a decoder shows, and
// its sync samples the pictures the stream marks as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>

#include "media_kit.h"

namespace {

struct StreamCase {
  std::string name;
  std::string encoderArgs;  // encoder options, split on spaces
  bool joined = false;      // followed by a second stream without B-frames (a new sequence)
  std::string encoder = "libx264";
};

// The raw stream format and file extension for an encoder.
std::string formatOf(const std::string& encoder) {
  return encoder == "libx264" ? "h264" : encoder == "libx265" ? "hevc" : "m4v";
}

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

void encode(const std::string& path, const std::string& encoder, const std::string& encoderArgs) {
  std::vector<std::string> args{"-f",   "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=4",
                                "-c:v", encoder, "-g", "25"};
  if (encoder != "mpeg4") args.insert(args.end(), {"-preset", "fast"});
  std::istringstream words(encoderArgs);
  for (std::string word; words >> word;) args.push_back(word);
  args.insert(args.end(), {"-f", formatOf(encoder), path});
  Ffmpeg(args);
}

bool haveEncoder(const std::string& name) {
  return RunProgram({"ffmpeg", "-hide_banner", "-encoders"}).out.find(" " + name + " ") != std::string::npos;
}

std::vector<std::string> probeColumn(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"ffprobe", "-v", "error", "-select_streams", "v:0", "-of", "csv=p=0"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r = RunProgram(argv);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> values;
  for (const std::string& line : Lines(r.out))
    if (!line.empty()) values.push_back(line.substr(0, line.find(',')));
  return values;
}

uint32_t be32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return v;
}

// The MP4's sync samples of its one track, 'K' or '_' per sample in decode order, read from its sync sample box
// (without one every sample is a sync sample). ffprobe cannot tell: it marks H.264 keyframes by parsing them.
std::string syncSamples(const std::string& mp4, size_t samples) {
  const std::string bytes = ReadFile(mp4);
  size_t moov = 0;
  while (moov + 8 <= bytes.size() && bytes.compare(moov + 4, 4, "moov") != 0) moov += be32(bytes, moov);
  const size_t stss = bytes.find("stss", moov);
  if (moov + 8 > bytes.size() || stss == std::string::npos) return std::string(samples, 'K');
  std::string marks(samples, '_');
  const uint32_t count = be32(bytes, stss + 8);
  for (uint32_t i = 0; i < count; ++i) marks.at(be32(bytes, stss + 12 + 4 * i) - 1) = 'K';
  return marks;
}

class RawOrderTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(RawOrderTest, TimesAndOffsetsAreTheDecodersOrder) {
  if (!haveEncoder(GetParam().encoder)) GTEST_SKIP() << "this ffmpeg has no " << GetParam().encoder;
  ScratchDir dir;
  const std::string raw = dir / ("v." + formatOf(GetParam().encoder));
  encode(raw, GetParam().encoder, GetParam().encoderArgs);
  if (GetParam().joined) {
    encode(dir / "second.h264", GetParam().encoder, "-bf 0");
    WriteFile(raw, ReadFile(raw) + ReadFile(dir / "second.h264"));
  }
  const std::string out = dir / "out.mp4";
  RunResult run = mp4box({"-fps", "25", "-add", raw, out});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The reference: ffprobe decodes the raw stream; a packet's display position is where its picture comes out.
  const std::vector<std::string> packetPos = probeColumn({"-show_entries", "packet=pos", raw});
  const std::vector<std::string> framePos = probeColumn({"-show_entries", "frame=pkt_pos", raw});
  ASSERT_EQ(packetPos.size(), framePos.size());
  std::map<std::string, long> shownAt;
  for (size_t i = 0; i < framePos.size(); ++i) shownAt[framePos[i]] = static_cast<long>(i);
  std::vector<long> expectedPosition;
  long delay = 0;
  for (size_t i = 0; i < packetPos.size(); ++i) {
    ASSERT_TRUE(shownAt.count(packetPos[i])) << "packet at " << packetPos[i] << " shows no picture";
    expectedPosition.push_back(shownAt[packetPos[i]]);
    delay = std::max(delay, static_cast<long>(i) - expectedPosition.back());
  }

  // The MP4's samples in decode order, times in frames of 1/25 s.
  const std::vector<std::string> pts = probeColumn({"-show_entries", "packet=pts_time", out});
  const std::vector<std::string> dts = probeColumn({"-show_entries", "packet=dts_time", out});
  ASSERT_EQ(pts.size(), packetPos.size());
  ASSERT_EQ(dts.size(), packetPos.size());
  auto frames = [](const std::string& seconds) { return std::lround(std::stod(seconds) * 25); };
  long firstPts = frames(pts[0]);
  for (const std::string& t : pts) firstPts = std::min(firstPts, frames(t));
  std::vector<long> position, offset, expectedOffset;
  for (size_t i = 0; i < pts.size(); ++i) {
    position.push_back(frames(pts[i]) - firstPts);
    offset.push_back(frames(pts[i]) - frames(dts[i]));
    expectedOffset.push_back(expectedPosition[i] - static_cast<long>(i) + delay);
  }
  EXPECT_EQ(position, expectedPosition);
  EXPECT_EQ(offset, expectedOffset);
  // Sync samples: IDR pictures and those a recovery point names, as the demuxer marks the stream's packets.
  std::string keys;
  for (const std::string& flags : probeColumn({"-show_entries", "packet=flags", raw})) keys += flags.substr(0, 1);
  EXPECT_EQ(syncSamples(out, pts.size()), keys);
  EXPECT_EQ(DecodeErrors(out), "");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RawOrderTest,
    ::testing::Values(StreamCase{"NoBFrames", "-bf 0"}, StreamCase{"BFrames", "-bf 2 -x264-params b-pyramid=none"},
                      StreamCase{"BPyramid", "-bf 3 -x264-params b-pyramid=normal"},
                      StreamCase{"OpenGop", "-bf 3 -g 30 -x264-params open-gop=1:b-pyramid=normal"},
                      StreamCase{"SeveralSlices", "-bf 2 -x264-params slices=4"},
                      StreamCase{"Interlaced", "-bf 2 -flags +ildct+ilme -x264-params tff=1"},
                      StreamCase{"WeightedPrediction", "-bf 3 -x264-params weightp=2:weightb=1:ref=5"},
                      StreamCase{"TwoSequencesJoined", "-bf 3 -x264-params b-pyramid=normal", true},
                      // One IDR picture, then recovery points only: a single run over the whole stream.
                      StreamCase{"IntraRefresh", "-bf 2 -x264-params intra-refresh=1:keyint=30"},
                      // Streams whose order is learnt by decoding.
                      StreamCase{"Hevc", "-x265-params bframes=3:log-level=error", false, "libx265"},
                      StreamCase{"Mpeg4Visual", "-bf 2", false, "mpeg4"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
