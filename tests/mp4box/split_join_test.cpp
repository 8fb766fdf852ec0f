// Splitting into pieces and joining files, checked with mediainfo and a full decode.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "media_kit.h"

namespace {

// Used as the tolerance when comparing video durations, and doubled for audio, whose frames do not
// line up with the pictures.
constexpr double kFrameMs = 40;  // one frame at 25 fps

// Collects the files named stem + "_" ... ".mp4" in the order dir.Names() lists them, so the
// source itself ("a.mp4") is left out while range pieces such as "a_0_1e300.mp4" count; the checks
// on front() and the exact vector comparisons below depend on that order.
std::vector<std::string> piecesOf(const ScratchDir& dir, const std::string& stem) {
  std::vector<std::string> pieces;
  // rfind from position 0 can only match at the very start, so this is a prefix test.
  for (const std::string& name : dir.Names())
    if (name.rfind(stem + "_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".mp4")
      pieces.push_back(name);
  return pieces;
}

// One mp4box split option with its argument, and what the pieces must show.
struct SplitCase {
  std::vector<std::string> option;
  int expectedPieces;  // 0: more than one, number not fixed
  long maxBytes;       // 0: no size limit
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.option[0] << " " << c.option[1]; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// Splits a 6 s clip that also carries subtitles, then checks each piece on its own and all pieces
// summed against the source.
TEST_P(SplitTest, PiecesAreValidMp4sThatTogetherCoverTheSource) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  makeClip(source, {.seconds = 6, .subtitles = true});
  // Snapshot of the source, compared at the end to prove splitting never rewrites its input.
  const std::string before = ReadFile(source);

  std::vector<std::string> args = GetParam().option;
  // The source goes last; the pieces are looked for beside it, named after its stem.
  args.push_back(source);
  RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::vector<std::string> pieces = piecesOf(dir, "a");
  if (GetParam().expectedPieces > 0) {
    ASSERT_EQ(static_cast<int>(pieces.size()), GetParam().expectedPieces);
    EXPECT_EQ(pieces.front(), "a_001.mp4");
  } else {
    // Size-driven splits cannot promise a count, only that the file was actually cut.
    ASSERT_GT(pieces.size(), 1u);
  }
  double totalVideo = 0, totalAudio = 0;
  for (const std::string& piece : pieces) {
    const std::string path = dir / piece;
    SCOPED_TRACE(piece);
    // Each piece keeps one video and one audio track; the subtitle track is not part of this
    // count.
    EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", path), "1 1");
    // The decode also fails if a piece lost frames its pictures refer to.
    EXPECT_EQ(DecodeErrors(path), "");  // a piece that does not start on a keyframe fails to decode
    if (GetParam().maxBytes) {
      EXPECT_LE(FileSize(path), GetParam().maxBytes);
    }
    totalVideo += mediaNumber(path, "Video;%Duration%");
    totalAudio += mediaNumber(path, "Audio;%Duration%");
  }
  // The pieces' video must add up to the source's 6000 ms within one frame, so no picture is lost
  // or doubled at a cut.
  EXPECT_NEAR(totalVideo, 6000, kFrameMs);
  // Audio frames are not cut: each piece may hold up to one frame (23 ms) more.
  EXPECT_NEAR(totalAudio, 6000, 25.0 * static_cast<double>(pieces.size()));
  // With 3 pieces the audio allowance above is 75 ms.
  EXPECT_EQ(ReadFile(source), before);
}

// "-splits 45" limits each piece to 45 KiB, as maxBytes shows; with "-split 1.5" the cuts land on
// the keyframes at 2 s and 4 s, giving the same three pieces as "-split 2".
INSTANTIATE_TEST_SUITE_P(Modes, SplitTest,
                         ::testing::Values(SplitCase{{"-split", "2"}, 3, 0},    // keyframes every second
                                           SplitCase{{"-split", "1.5"}, 3, 0},  // cut at the next keyframe
                                           SplitCase{{"-splits", "45"}, 0, 45 * 1024},
                                           SplitCase{{"-splits", "1"}, 6, 0}),  // smaller than one GOP
                         [](const auto& info) { return testName(info.param.option[0] + info.param.option[1]); });

// A "start:end" range in seconds, the keyframe interval in frames, and the piece's expected length
// once its start moves back to a keyframe.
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
  // The piece name repeats the range text as given, e.g. "3:5" gives "a_3_5.mp4".
  const std::string piece = dir / ("a_" + range.substr(0, colon) + "_" + range.substr(colon + 1) + ".mp4");
  ASSERT_TRUE(Exists(piece)) << piece;
  EXPECT_NEAR(mediaNumber(piece, "Video;%Duration%"), GetParam().expectedMs, kFrameMs);
  // Audio may differ by up to two frames, since its frames are not cut at the video keyframe.
  EXPECT_NEAR(mediaNumber(piece, "Audio;%Duration%"), GetParam().expectedMs, 2 * kFrameMs);
  EXPECT_EQ(DecodeErrors(piece), "");
}

// With gop 25 a keyframe sits on every whole second, so "2:5" keeps its start and lasts 3000 ms;
// "0:10" is clipped to the file's 6000 ms.
INSTANTIATE_TEST_SUITE_P(Ranges, SplitRangeTest,
                         ::testing::Values(RangeCase{"2:5", 25, 3000},    // keyframe exactly at the start
                                           RangeCase{"3:5", 50, 3000},    // keyframes at 0, 2, 4: starts at 2
                                           RangeCase{"0:10", 25, 6000}),  // end past the file
                         [](const auto& info) {
                           return testName(info.param.range + "_gop" + std::to_string(info.param.gop));
                         });

// Two clips with chapters are joined; frames, durations and chapter times must show b placed right
// after a's 3 s.
TEST(JoinTest, CatPutsTheSecondFileAfterTheFirst) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 3, .chapters = true});
  makeClip(dir / "b.mp4", {.seconds = 2, .chapters = true});
  const std::string out = dir / "ab.mp4";
  RunResult run = mp4box({"-cat", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The second file's chapters follow, moved to where it starts (3 s).
  std::string report = RunProgram({"mediainfo", out}).out;
  // Each clip has "Intro" at 0 and "Main" at 1.5 s, so the join lists Main at 1.5, the second
  // Intro at 3.0 and the second Main at 4.5.
  EXPECT_NE(report.find("00:00:01.500                             : Main"), std::string::npos) << report;
  EXPECT_NE(report.find("00:00:03.0"), std::string::npos) << report;
  EXPECT_NE(report.find("00:00:04.5"), std::string::npos) << report;
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", out), "1 1");
  // 3 s + 2 s at 25 fps gives 75 + 50 = 125 pictures.
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", out), "125");
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 5000, kFrameMs);
  EXPECT_NEAR(mediaNumber(out, "Audio;%Duration%"), 5000, 2 * kFrameMs);
  EXPECT_EQ(DecodeErrors(out), "");

  // Joining onward as the join job does: the previous result first, into a scratch file.
  makeClip(dir / "c.mp4", {.seconds = 1});
  // The earlier output is read back as an input; adding c's 25 pictures to 125 gives 150.
  run = mp4box({"-cat", out, "-cat", dir / "c.mp4", dir / "add.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", dir / "add.mp4"), "150");
  EXPECT_EQ(DecodeErrors(dir / "add.mp4"), "");
}

// Clip a has 75 pictures (3 s at 25 fps) and b 60 (2 s at 30 fps); only the forced join accepts
// the mismatch.
TEST(JoinTest, ForceCatJoinsFilesOfOtherSizeAndRateThatPlainCatRefuses) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 3, .fps = 25, .size = "160x120"});
  makeClip(dir / "b.mp4", {.seconds = 2, .fps = 30, .size = "176x144", .gop = 30});
  const std::string out = dir / "ab.mp4";

  // Plain -cat must refuse with a single message line and write no output at all.
  RunResult refused = mp4box({"-cat", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_EQ(lineCount(refused.err), 1) << refused.err;
  EXPECT_FALSE(Exists(out));

  RunResult run = mp4box({"-force-cat", "-add", dir / "a.mp4", "-cat", dir / "b.mp4", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 75 + 60 = 135 pictures, still 5000 ms in all.
  EXPECT_EQ(MediaInfo("Video;%FrameCount%", out), "135");
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 5000, kFrameMs);
  EXPECT_EQ(DecodeErrors(out), "");
  // Both parts decode at their own size.
  RunResult sizes = RunProgram(
      {"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "frame=width", "-of", "csv=p=0", out});
  // Both widths among the decoded frames show that neither part was rescaled to the other's size.
  EXPECT_NE(sizes.out.find("160"), std::string::npos);
  EXPECT_NE(sizes.out.find("176"), std::string::npos);
}

}  // namespace

namespace {

// Milliseconds each cue text is shown in a SubRip document.
std::map<std::string, int> shownMs(const std::string& srt) {
  // Sums per cue text, so a cue cut into several pieces adds up its parts; only the first text
  // line after a timing line is taken as the text.
  std::map<std::string, int> shown;
  std::vector<std::string> lines = Lines(srt);
  // Stopping one short guarantees that a timing line always has a next line to read the text from.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    int h1, m1, s1, ms1, h2, m2, s2, ms2;
    // Any line without all eight time fields, such as cue numbers, text and blank lines, is
    // skipped.
    if (std::sscanf(lines[i].c_str(), "%d:%d:%d,%d --> %d:%d:%d,%d", &h1, &m1, &s1, &ms1, &h2, &m2, &s2, &ms2) != 8)
      continue;
    // For "00:00:00,500 --> 00:00:03,500" this adds 3500 - 500 = 3000 ms.
    shown[lines[i + 1]] += ((h2 * 60 + m2) * 60 + s2) * 1000 + ms2 - (((h1 * 60 + m1) * 60 + s1) * 1000 + ms1);
  }
  return shown;
}

struct CueCutCase {
  std::vector<std::string> option;
  std::string firstPiece;
  double totalMs;                    // what the pieces last together
  std::map<std::string, int> shown;  // each cue's time on screen, over all pieces
};

void PrintTo(const CueCutCase& c, std::ostream* os) { *os << c.option[0] << " " << c.option[1]; }

class SplitSubtitleTest : public ::testing::TestWithParam<CueCutCase> {};

// Splits an 8 s clip whose two cues each cross a cut, exports every piece's subtitles as SubRip
// and adds up each cue's time on screen.
TEST_P(SplitSubtitleTest, CueAcrossACutEndsWithItsPieceAndGoesOnInTheNext) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  // "Long one" runs 0.5–3.5 s across the 2 s cut; "Second" runs 5.0–7.9 s across the 6 s cut.
  makeClip(source, {.seconds = 8,
                    .subtitles = true,
                    .cues = "1\r\n00:00:00,500 --> 00:00:03,500\r\nLong one\r\n\r\n"
                            "2\r\n00:00:05,000 --> 00:00:07,900\r\nSecond\r\n\r\n"});
  std::vector<std::string> args = GetParam().option;
  args.push_back(source);
  RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> pieces = piecesOf(dir, "a");
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.front(), GetParam().firstPiece);
  double total = 0;
  std::map<std::string, int> shown;
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece);
    const std::string path = dir / piece;
    // A piece lasts what its pictures last; the audio may run one frame (23 ms) longer.
    const double length = mediaNumber(path, "General;%Duration%");
    EXPECT_NEAR(length, mediaNumber(path, "Video;%Duration%"), 25);
    total += length;
    // Writes the piece's subtitle track out with mp4box beside it as path + ".srt", read back by
    // shownMs.
    ASSERT_EQ(mp4box({"-srt", "3", path, "-out", path + ".srt"}).exit_code, 0);
    for (const auto& [text, ms] : shownMs(ReadFile(path + ".srt"))) shown[text] += ms;
  }
  // Allows 25 ms per piece, the same one-audio-frame margin as each piece's own check.
  EXPECT_NEAR(total, GetParam().totalMs, 25.0 * static_cast<double>(pieces.size()));
  EXPECT_EQ(shown, GetParam().shown);
}

// Whole splits keep each cue's full 3000 and 2900 ms across pieces; for "2:6", "Long one" is left
// 2.0–3.5 s = 1500 ms and "Second" 5.0–6.0 s = 1000 ms, in 4000 ms total.
INSTANTIATE_TEST_SUITE_P(
    Modes, SplitSubtitleTest,
    ::testing::Values(CueCutCase{{"-split", "2"}, "a_001.mp4", 8000, {{"Long one", 3000}, {"Second", 2900}}},
                      CueCutCase{{"-splits", "40"}, "a_001.mp4", 8000, {{"Long one", 3000}, {"Second", 2900}}},
                      // Both cues cross an end of the range.
                      CueCutCase{{"-splitx", "2:6"}, "a_2_6.mp4", 4000, {{"Long one", 1500}, {"Second", 1000}}}),
    [](const auto& info) { return testName(info.param.option[0] + info.param.option[1]); });

// The picture `index` of a file's video decodes to, as ffmpeg's MD5 of it.
std::string pictureHash(const std::string& file, int index) {
  // The comma inside select's expression is escaped so the filter parser does not take it for a
  // filter separator; framemd5 ends its line for the picture with the 32-character hash.
  RunResult r = RunProgram({"ffmpeg", "-v", "error", "-i", file, "-map", "0:v", "-vf",
                            "select=eq(n\\," + std::to_string(index) + ")", "-frames:v", "1", "-f", "framemd5", "-"});
  std::vector<std::string> lines = Lines(r.out);
  // An empty result means nothing decoded, which the caller treats as a failure rather than a
  // match.
  return lines.empty() || lines.back().size() < 32 ? "" : lines.back().substr(lines.back().size() - 32);
}

TEST(SplitRangeTest, MiddleOfALongerFileStartsAtTheKeyframeBeforeItsStartAndDecodes) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  // Keyframes sit at 0, 2, 4 ... s, so a range starting at 9 s begins at the keyframe at 8 s.
  makeClip(source, {.seconds = 20, .gop = 50});  // keyframes every 2 s, B-frames between
  RunResult run = mp4box({"-splitx", "9:13", source});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string piece = dir / "a_9_13.mp4";
  ASSERT_TRUE(Exists(piece));
  EXPECT_EQ(DecodeErrors(piece), "");
  // 13 s - 8 s = 5000 ms.
  EXPECT_NEAR(mediaNumber(piece, "Video;%Duration%"), 5000, kFrameMs);  // from the keyframe at 8 s
  EXPECT_NEAR(mediaNumber(piece, "Audio;%Duration%"), 5000, 2 * kFrameMs);
  const std::string first = pictureHash(piece, 0);
  EXPECT_FALSE(first.empty());
  // Picture 0 of the piece is source picture 8 s × 25 = 200; the piece's last picture, 124, is
  // source picture 324.
  EXPECT_EQ(first, pictureHash(source, 200));
  EXPECT_EQ(pictureHash(piece, 124), pictureHash(source, 324));
}

// An option, the exit code it must give, the pieces it must leave, and text the error line must
// contain.
struct NumberCase {
  std::vector<std::string> option;
  int exitCode;
  std::vector<std::string> pieces;  // what the run leaves beside the source
  std::string mentions;             // a piece of the message on failure
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.option[0] << " " << c.option[1]; }

class SplitNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Values past the file's end mean "to the end"; what is no time or size is refused with one line.
TEST_P(SplitNumberTest, HugeValuesMeanTheWholeFileAndMeaninglessOnesAreRefused) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  makeClip(source, {.seconds = 4});
  std::vector<std::string> args = GetParam().option;
  args.push_back(source);
  RunResult run = mp4box(args);
  // On success every piece must be the whole 4 s file; on failure a single line that names the
  // problem.
  if (GetParam().exitCode == 0) {
    ASSERT_EQ(run.exit_code, 0) << run.err;
  } else {
    EXPECT_TRUE(FailedWithOneLine(run));
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
  }
  // A refused value must leave no piece behind.
  EXPECT_EQ(piecesOf(dir, "a"), GetParam().pieces);
  for (const std::string& piece : GetParam().pieces) {
    EXPECT_NEAR(mediaNumber(dir / piece, "Video;%Duration%"), 4000, kFrameMs);
    EXPECT_EQ(DecodeErrors(dir / piece), "");
  }
}

// "0:0.0000001" is a range too short to hold a picture, while "1e300:1e301" starts past the end;
// both are refused.
INSTANTIATE_TEST_SUITE_P(Values, SplitNumberTest,
                         ::testing::Values(NumberCase{{"-splits", "9223372036854775807"}, 0, {"a_001.mp4"}, ""},
                                           NumberCase{{"-splits", "99999999999999999999999"}, 0, {"a_001.mp4"}, ""},
                                           NumberCase{{"-split", "1e300"}, 0, {"a_001.mp4"}, ""},
                                           NumberCase{{"-splitx", "0:1e300"}, 0, {"a_0_1e300.mp4"}, ""},
                                           NumberCase{{"-split", "inf"}, 1, {}, "not a number of seconds"},
                                           NumberCase{{"-split", "nan"}, 1, {}, "not a number of seconds"},
                                           NumberCase{{"-split", "-2"}, 1, {}, "not a number of seconds"},
                                           NumberCase{{"-split", "0"}, 1, {}, "more than 0"},
                                           NumberCase{{"-splits", "-5"}, 1, {}, "not a positive whole number"},
                                           NumberCase{{"-splits", "0"}, 1, {}, "not a positive whole number"},
                                           NumberCase{{"-splitx", "0:inf"}, 1, {}, "not a number of seconds"},
                                           NumberCase{{"-splitx", "-1:2"}, 1, {}, "not a number of seconds"},
                                           NumberCase{{"-splitx", "1e300:1e301"}, 1, {}, "past the end"},
                                           NumberCase{{"-splitx", "0:0.0000001"}, 1, {}, "into that range"}),
                         [](const auto& info) {
                           // The case index keeps names unique, since the same argument text, such
                           // as "0", is used with more than one option.
                           return "case" + std::to_string(info.index) + "_" + testName(info.param.option[1]);
                         });

// A directory squatting on the third piece's name makes that write fail, and the run must then
// remove the pieces it already wrote.
TEST(SplitFailureTest, NoPieceIsLeftWhenOneCannotBeWritten) {
  ScratchDir dir;
  const std::string source = dir / "a.mp4";
  makeClip(source, {.seconds = 6});  // three pieces of 2 s
  const std::string before = ReadFile(source);
  ASSERT_TRUE(std::filesystem::create_directory(dir / "a_003.mp4"));
  RunResult run = mp4box({"-split", "2", source});
  EXPECT_TRUE(FailedWithOneLine(run));
  EXPECT_NE(run.err.find("a_003.mp4"), std::string::npos) << run.err;
  // Only the source and the blocking directory may remain: a_001 and a_002 are gone too.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.mp4", "a_003.mp4"}));
  // The failed write must not have left anything inside the blocking directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "a_003.mp4"));
  EXPECT_EQ(ReadFile(source), before);

  // With the name free again, the same run gives all three.
  std::filesystem::remove(dir / "a_003.mp4");
  // The same command succeeds once the name is free, so the failure was only the blocked name.
  ASSERT_EQ(mp4box({"-split", "2", source}).exit_code, 0);
  EXPECT_EQ(piecesOf(dir, "a"), (std::vector<std::string>{"a_001.mp4", "a_002.mp4", "a_003.mp4"}));
}

// Each piece keeps the chapters that fall inside it, from its own start; a chapter cut by a piece's start goes
// on at 0:00 of that piece under its title. The source has "Intro" at 0 and "Main" at 1.5 s, keyframes every
// second, 4 s in all.
struct ChapterCase {
  std::vector<std::string> options;
  std::vector<std::string> pieces;    // file names
  std::vector<std::string> chapters;  // per piece: "start title;..." as ffprobe reads them back
};

class SplitChapterTest : public ::testing::TestWithParam<ChapterCase> {};

// Splits a 4 s clip with chapters and reads each piece's chapters back with ffprobe, rounded to
// tenths of a second.
TEST_P(SplitChapterTest, PiecesKeepTheirChaptersShiftedToTheirStart) {
  ScratchDir dir;
  const std::string source = dir / "film.mp4";
  makeClip(source, {.seconds = 4, .chapters = true});
  std::vector<std::string> args = GetParam().options;
  args.push_back(source);
  const RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (size_t i = 0; i < GetParam().pieces.size(); ++i) {
    const std::string piece = dir / GetParam().pieces[i];
    const std::string listed = RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                           "chapter=start_time:chapter_tags=title", "-of", "csv=p=0", piece})
                                   .out;
    std::string chapters;
    // Walks the output line by line; the last line may lack a newline.
    for (size_t start = 0; start < listed.size();) {
      const size_t end = listed.find('\n', start);
      const std::string line = listed.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty()) {
        // "1.500000,Main" -> "1.5 Main"
        char* rest = nullptr;
        // strtod reads the leading time and leaves rest on the comma before the title.
        const double seconds = std::strtod(line.c_str(), &rest);
        char time[32];
        // %g drops trailing zeros, so "0.000000,Intro" becomes "0 Intro".
        std::snprintf(time, sizeof time, "%g", std::round(seconds * 10) / 10);
        chapters +=
            (chapters.empty() ? "" : ";") + std::string(time) + " " + std::string(*rest == ',' ? rest + 1 : rest);
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_EQ(chapters, GetParam().chapters[i]) << GetParam().pieces[i] << ": " << listed;
  }
}

// A cut at 2 s falls inside "Main" (from 1.5 s), so the second piece opens with it at 0; "1:3"
// starts on the 1 s keyframe, cutting "Intro" to 0 and moving "Main" to 1.5 - 1 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, SplitChapterTest,
    ::testing::Values(ChapterCase{{"-split", "2"}, {"film_001.mp4", "film_002.mp4"}, {"0 Intro;1.5 Main", "0 Main"}},
                      ChapterCase{{"-splitx", "1:3"}, {"film_1_3.mp4"}, {"0 Intro;0.5 Main"}},
                      ChapterCase{{"-splitx", "2:4"}, {"film_2_4.mp4"}, {"0 Main"}}),
    [](const auto& info) { return testName(info.param.options[0] + info.param.options[1]); });

}  // namespace
