// Splitting into pieces and joining files, checked with mediainfo and a full decode.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "media_kit.h"

namespace {

constexpr double kFrameMs = 40;  // one frame at 25 fps

std::vector<std::string> piecesOf(const ScratchDir& dir, const std::string& stem) {
  std::vector<std::string> pieces;
  for (const std::string& name : dir.Names())
    if (name.rfind(stem + "_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".mp4")
      pieces.push_back(name);
  return pieces;
}

struct SplitCase {
  std::vector<std::string> option;
  int expectedPieces;     // 0: more than one, number not fixed
  long maxBytes;          // 0: no size limit
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.option[0] << " " << c.option[1]; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, PiecesAreValidMp4sThatTogetherCoverTheSource) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  makeClip(source, {.seconds = 6, .subtitles = true});
  const std::string before = ReadFile(source);

  std::vector<std::string> args = GetParam().option;
  args.push_back(source);
  RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::vector<std::string> pieces = piecesOf(dir, "a");
  if (GetParam().expectedPieces > 0) {
    ASSERT_EQ(static_cast<int>(pieces.size()), GetParam().expectedPieces);
    EXPECT_EQ(pieces.front(), "a_001.mp4");
  } else {
    ASSERT_GT(pieces.size(), 1u);
  }
  double totalVideo = 0, totalAudio = 0;
  for (const std::string& piece : pieces) {
    const std::string path = dir / piece;
    SCOPED_TRACE(piece);
    EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", path), "1 1");
    EXPECT_EQ(DecodeErrors(path), "");  // a piece that does not start on a keyframe fails to decode
    if (GetParam().maxBytes) {
      EXPECT_LE(FileSize(path), GetParam().maxBytes);
    }
    totalVideo += mediaNumber(path, "Video;%Duration%");
    totalAudio += mediaNumber(path, "Audio;%Duration%");
  }
  EXPECT_NEAR(totalVideo, 6000, kFrameMs);
  // Audio frames are not cut: each piece may hold up to one frame (23 ms) more.
  EXPECT_NEAR(totalAudio, 6000, 25.0 * static_cast<double>(pieces.size()));
  EXPECT_EQ(ReadFile(source), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, SplitTest,
                         ::testing::Values(SplitCase{{"-split", "2"}, 3, 0},       // keyframes every second
                                           SplitCase{{"-split", "1.5"}, 3, 0},     // cut at the next keyframe
                                           SplitCase{{"-splits", "45"}, 0, 45 * 1024},
                                           SplitCase{{"-splits", "1"}, 6, 0}),  // smaller than one GOP
                         [](const auto& info) { return testName(info.param.option[0] + info.param.option[1]); });

struct RangeCase {
  std::string range;
  int gop;
  double expectedMs;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.range; }

class SplitRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SplitRangeTest, RangeStartsAtTheKeyframeBeforeItsStart) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  makeClip(source, {.seconds = 6, .gop = GetParam().gop});
  RunResult run = mp4box({"-splitx", GetParam().range, source});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string& range = GetParam().range;
  const size_t colon = range.find(':');
  const std::string piece = dir / ("a_" + range.substr(0, colon) + "_" + range.substr(colon + 1) + ".mp4");
  ASSERT_TRUE(Exists(piece)) << piece;
  EXPECT_NEAR(mediaNumber(piece, "Video;%Duration%"), GetParam().expectedMs, kFrameMs);
  EXPECT_NEAR(mediaNumber(piece, "Audio;%Duration%"), GetParam().expectedMs, 2 * kFrameMs);
  EXPECT_EQ(DecodeErrors(piece), "");
}

INSTANTIATE_TEST_SUITE_P(Ranges, SplitRangeTest,
                         ::testing::Values(RangeCase{"2:5", 25, 3000},    // keyframe exactly at the start
                                           RangeCase{"3:5", 50, 3000},    // keyframes at 0, 2, 4: starts at 2
                                           RangeCase{"0:10", 25, 6000}),  // end past the file
                         [](const auto& info) { return testName(info.param.range + "_gop" + std::to_string(info.param.gop)); });

TEST(JoinTest, CatPutsTheSecondFileAfterTheFirst) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 3, .chapters = true});
  makeClip(dir / "b.mp4", {.seconds = 2, .chapters = true});
  const std::string out = dir / "ab.mp4";
  RunResult run = mp4box({"-cat", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The second file's chapters follow, moved to where it starts (3 s).
  std::string report = RunProgram({"mediainfo", out}).out;
  EXPECT_NE(report.find("00:00:01.500                             : Main"), std::string::npos) << report;
  EXPECT_NE(report.find("00:00:03.0"), std::string::npos) << report;
  EXPECT_NE(report.find("00:00:04.5"), std::string::npos) << report;
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", out), "1 1");
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", out), "125");
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 5000, kFrameMs);
  EXPECT_NEAR(mediaNumber(out, "Audio;%Duration%"), 5000, 2 * kFrameMs);
  EXPECT_EQ(DecodeErrors(out), "");

  // Joining onward as the join job does: the previous result first, into a scratch file.
  makeClip(dir / "c.mp4", {.seconds = 1});
  run = mp4box({"-cat", out, "-cat", dir / "c.mp4", dir / "add.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", dir / "add.mp4"), "150");
  EXPECT_EQ(DecodeErrors(dir / "add.mp4"), "");
}

TEST(JoinTest, ForceCatJoinsFilesOfOtherSizeAndRateThatPlainCatRefuses) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 3, .fps = 25, .size = "160x120"});
  makeClip(dir / "b.mp4", {.seconds = 2, .fps = 30, .size = "176x144", .gop = 30});
  const std::string out = dir / "ab.mp4";

  RunResult refused = mp4box({"-cat", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_EQ(lineCount(refused.err), 1) << refused.err;
  EXPECT_FALSE(Exists(out));

  RunResult run = mp4box({"-force-cat", "-add", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", out), "135");
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 5000, kFrameMs);
  EXPECT_EQ(DecodeErrors(out), "");
  // Both parts decode at their own size.
  RunResult sizes = RunProgram({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "frame=width",
                                "-of", "csv=p=0", out});
  EXPECT_NE(sizes.out.find("160"), std::string::npos);
  EXPECT_NE(sizes.out.find("176"), std::string::npos);
}

}  // namespace
