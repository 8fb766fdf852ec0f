// Removing and taking out tracks: -rem, -single, -avi, -raw, -srt, -ttxt.
#include <gtest/gtest.h>

#include <ostream>

#include "media_kit.h"

namespace {

// The clip has video as track 1, audio as track 2 and text as track 3, as the kept ids in each
// case show.
struct RemoveCase {
  std::vector<std::string> ids;  // each given with its own -rem
  std::string counts;            // video, audio, text after the removal (mediainfo leaves a count of 0 empty)
  std::string keptIds;           // ids of the tracks left, video, audio, text
};

// gtest prints a failing case through this; {"3", "1"} prints "-rem 3 -rem 1 ".
void PrintTo(const RemoveCase& c, std::ostream* os) {
  for (const std::string& id : c.ids) *os << "-rem " << id << " ";
}

class RemoveTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveTest, OutputLacksOnlyThoseTracksAndTheOthersKeepTheirIds) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.subtitles = true, .chapters = true});
  const std::string out = dir / "0Audio.mp4";
  std::vector<std::string> args;
  // Each id gets its own -rem pair, in the listed order, ahead of the input name.
  for (const std::string& id : GetParam().ids) args.insert(args.end(), {"-rem", id});
  args.insert(args.end(), {dir / "a.mp4", "-out", out});
  RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Removing tracks 2 and 3 gives "1  ": a video count of 1, then empty audio and text counts,
  // still separated by spaces.
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount% %TextCount%", out), GetParam().counts);
  // Each query leaves a trailing space after each id, so after removing track 2 the joined answer
  // is "1 3 ", which also shows the remaining tracks are not renumbered.
  EXPECT_EQ(MediaInfo("Video;%ID% ", out) + MediaInfo("Audio;%ID% ", out) + MediaInfo("Text;%ID% ", out),
            GetParam().keptIds);
  EXPECT_NE(MediaInfo("Menu;%Chapters_Pos_Begin%", out), "");  // chapters stay
  // 4000 ms within one 40 ms frame at 25 fps.
  EXPECT_NEAR(mediaNumber(out, "General;%Duration%"), 4000, 40);
  EXPECT_EQ(DecodeErrors(out), "");
}

INSTANTIATE_TEST_SUITE_P(Tracks, RemoveTest,
                         ::testing::Values(RemoveCase{{"1"}, " 1 1", "2 3 "}, RemoveCase{{"2"}, "1  1", "1 3 "},
                                           RemoveCase{{"3"}, "1 1 ", "1 2 "}, RemoveCase{{"2", "3"}, "1  ", "1 "},
                                           RemoveCase{{"3", "1"}, " 1 ", "2 "}),
                         [](const auto& info) {
                           // Test names join the ids in order, e.g. "track31" for {"3", "1"}.
                           std::string name = "track";
                           for (const std::string& id : info.param.ids) name += id;
                           return name;
                         });

struct SingleCase {
  std::vector<std::string> option;
  std::string outputName;
  std::string format;  // mediainfo General;%Format%
  std::string counts;  // video, audio (a count of 0 is empty)
};

// Each option vector must hold the option and the track id, as both elements are read here.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.option[0] << " " << c.option[1]; }

class SingleTrackTest : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleTrackTest, TrackAloneInItsContainer) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.subtitles = true});
  std::vector<std::string> args = GetParam().option;
  // -out names "0dump" with no extension; the file found afterwards carries the container's
  // extension, .mp4 or .avi, as outputName gives it.
  args.insert(args.end(), {dir / "a.mp4", "-out", dir / "0dump"});
  RunResult run = mp4box(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string out = dir / GetParam().outputName;
  ASSERT_TRUE(Exists(out)) << out;
  EXPECT_EQ(MediaInfo("General;%Format%", out), GetParam().format);
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", out), GetParam().counts);
  EXPECT_EQ(DecodeErrors(out), "");
  // The frame checks run only when the counts string starts with '1', i.e. the output keeps a
  // video track.
  if (GetParam().counts[0] == '1') {
    EXPECT_EQ(MediaInfo("Video;%FrameCount%", out), "100");
    EXPECT_EQ(MediaInfo("Video;%FrameRate%", out), "25.000");
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, SingleTrackTest,
                         ::testing::Values(SingleCase{{"-single", "2"}, "0dump.mp4", "MPEG-4", " 1"},
                                           SingleCase{{"-single", "1"}, "0dump.mp4", "MPEG-4", "1 "},
                                           SingleCase{{"-avi", "1"}, "0dump.avi", "AVI", "1 "}),
                         [](const auto& info) { return testName(info.param.option[0] + info.param.option[1]); });

struct RawCase {
  std::string audioCodec;
  std::string clipArgs;  // extra ffmpeg options for the source clip
  std::string id;
  std::string extension;
  std::string format;        // mediainfo's format of the raw file
  std::string leadingBytes;  // how the stream must start
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.extension; }

class RawTest : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawTest, ElementaryStreamBesideTheSource) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.audioCodec = GetParam().audioCodec, .extraArgs = GetParam().clipArgs});
  // With no -out the stream lands beside the source, named from its stem, "_track", the id and the
  // codec's extension, e.g. a_track2.aac.
  RunResult run = mp4box({"-raw", GetParam().id, dir / "a.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string out = dir / ("a_track" + GetParam().id + "." + GetParam().extension);
  ASSERT_TRUE(Exists(out)) << out;
  EXPECT_EQ(MediaInfo("General;%Format%", out), GetParam().format);
  // Only the first leadingBytes.size() bytes are compared, just one byte for the two audio cases.
  EXPECT_EQ(ReadFile(out).substr(0, GetParam().leadingBytes.size()), GetParam().leadingBytes);
  EXPECT_EQ(DecodeErrors(out), "");
}

INSTANTIATE_TEST_SUITE_P(Codecs, RawTest,
                         ::testing::Values(RawCase{"aac", "", "1", "h264", "AVC", std::string("\0\0\0\1", 4)},
                                           // MPEG-4 Visual keeps its headers in the container: they must be
                                           // written into the raw stream.
                                           RawCase{"aac", "-c:v mpeg4", "1", "cmp", "MPEG-4 Visual",
                                                   std::string("\0\0\1\xB0", 4)},
                                           RawCase{"aac", "", "2", "aac", "ADTS", "\xFF"},
                                           RawCase{"libmp3lame", "", "2", "mp3", "MPEG Audio", "\xFF"}),
                         [](const auto& info) { return info.param.extension; });

TEST(TextTrackTest, SubRipAndTtxtHoldTheCues) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.subtitles = true});
  // Track 3 is the text track of the clip.
  RunResult run = mp4box({"-srt", "3", dir / "a.mp4", "-out", dir / "0.srt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The SubRip export numbers cues from 1 and ends every line with CR LF; the two cues span 0.5 to
  // 1.5 s and 2.0 to 2.8 s.
  EXPECT_EQ(ReadFile(dir / "0.srt"),
            "1\r\n00:00:00,500 --> 00:00:01,500\r\nHello\r\n\r\n2\r\n00:00:02,000 --> 00:00:02,800\r\nWorld\r\n\r\n");

  run = mp4box({"-ttxt", "3", dir / "a.mp4", "-out", dir / "0.ttxt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string ttxt = ReadFile(dir / "0.ttxt");
  EXPECT_NE(ttxt.find("<TextSample sampleTime=\"00:00:00.500\" xml:space=\"preserve\">Hello</TextSample>"),
            std::string::npos);
  // The last cue is closed by an empty sample at 2.8 s, the end time of "World".
  EXPECT_NE(ttxt.find("<TextSample sampleTime=\"00:00:02.800\" xml:space=\"preserve\"></TextSample>"),
            std::string::npos);

  // A text export of a video track is refused.
  run = mp4box({"-srt", "1", dir / "a.mp4", "-out", dir / "1.srt"});
  // The refusal shows both as a non-zero exit code and as no output file left behind.
  EXPECT_NE(run.exit_code, 0);
  EXPECT_FALSE(Exists(dir / "1.srt"));
}

}  // namespace
