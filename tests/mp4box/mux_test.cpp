// Building MP4s from streams: -fps with -add, -add to an existing file, -delay, -chap.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "media_kit.h"

namespace {

// Raw H.264 (4 s, 25 fps, with B-frames) and ADTS AAC taken out of a clip with ffmpeg.
void makeStreams(const ScratchDir& dir) {
  // 4 seconds at the default 25 fps is 100 frames; audio gives the ADTS stream its source.
  makeClip(dir / "src.mp4", {.seconds = 4, .audio = true});
  // h264_mp4toannexb rewrites the MP4's length-prefixed NAL units into start-code form, which a
  // raw .h264 file needs.
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", dir / "src.mp4", "-map", "0:v", "-c", "copy", "-bsf:v",
                        "h264_mp4toannexb", "-f", "h264", dir / "v.h264"})
                .exit_code,
            0);
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", dir / "src.mp4", "-map", "0:a", "-c", "copy", dir / "a.aac"})
                .exit_code,
            0);
}

struct RateCase {
  std::string fps;    // as the caller passes it
  std::string shown;  // mediainfo's frame rate
  double durationMs;  // 100 frames at that rate
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.shown; }

class RawImportTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RawImportTest, RawVideoTakesTheGivenFrameRate) {
  // Without libx264 the clip is MPEG-4 Part 2, so no H.264 stream could be extracted.
  if (videoEncoder() != "libx264") GTEST_SKIP() << "needs H.264 test media";
  ScratchDir dir;
  makeStreams(dir);
  const std::string out = dir / "out.mp4";
  // -fps comes before the -add of the raw video it applies to; the audio is added second, so it
  // becomes track 2.
  RunResult run = mp4box({"-fps", GetParam().fps, "-add", dir / "v.h264", "-add", dir / "a.aac", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", out), "1 1");
  EXPECT_EQ(MediaInfo("Video;%ID% %FrameRate% %FrameCount%", out), "1 " + GetParam().shown + " 100");
  // durationMs is 100 frames divided by the rate. Example: 100 / 23.976 = 4.1708 s, so 4170.8 ms;
  // 100 / 30 gives 3333.3 ms.
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), GetParam().durationMs, 1);
  // The audio keeps its own length whatever the video's rate; the range is ±50 ms.
  EXPECT_NEAR(mediaNumber(out, "Audio;%Duration%"), 4000, 50);
  EXPECT_EQ(MediaInfo("Audio;%ID%", out), "2");
  EXPECT_EQ(DecodeErrors(out), "");
  // Pictures come out in display order: the decoded frames equal the source's.
  RunResult a = RunProgram({"ffmpeg", "-v", "error", "-i", dir / "src.mp4", "-map", "0:v", "-f", "framemd5", "-"});
  RunResult b = RunProgram({"ffmpeg", "-v", "error", "-i", out, "-map", "0:v", "-f", "framemd5", "-"});
  // framemd5 lines end in ", " plus a 32-digit hash, so the 34 characters from each line's last
  // comma hold just the hash. Timestamps are dropped because they change with the frame rate.
  auto hashes = [](const std::string& text) {
    std::string only;
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) {
      // The check comma > at keeps only a comma on the line that starts after the newline at `at`;
      // a line with no comma is skipped.
      size_t comma = text.rfind(',', text.find('\n', at + 1));
      if (comma != std::string::npos && comma > at) only += text.substr(comma, 34);
    }
    return only;
  };
  // Equal hash sequences mean the same pictures in the same order, so B-frames were reordered
  // correctly.
  EXPECT_EQ(hashes(a.out), hashes(b.out));
}

INSTANTIATE_TEST_SUITE_P(Rates, RawImportTest,
                         ::testing::Values(RateCase{"25.000\r\n", "25.000", 4000},  // MediaInfo's answer as is
                                           RateCase{"25.000\n", "25.000", 4000}, RateCase{"23.976", "23.976", 4170.8},
                                           RateCase{"30", "30.000", 3333.3},
                                           // No rate known: the stream's own (25) applies.
                                           RateCase{"\r\n", "25.000", 4000}, RateCase{"", "25.000", 4000}),
                         [](const auto& info) {
                           // The index keeps names unique even where cleaned-up values could
                           // collide; "" becomes "rate5_".
                           return "rate" + std::to_string(info.index) + "_" + testName(info.param.fps);
                         });

TEST(MuxTest, AddDelayChaptersAndSubtitlesBuildUpOneFile) {
  if (videoEncoder() != "libx264") GTEST_SKIP() << "needs H.264 test media";
  ScratchDir dir;
  makeStreams(dir);
  // makeClip still generates a video input, but -vn drops it, so second.mp3 holds MP3 audio only.
  makeClip(dir / "second.mp3", {.seconds = 4, .audioCodec = "libmp3lame", .extraArgs = "-vn"});
  const std::string out = dir / "out.mp4";
  ASSERT_EQ(mp4box({"-fps", "25", "-add", dir / "v.h264", "-add", dir / "a.aac", out}).exit_code, 0);

  RunResult run = mp4box({"-add", dir / "second.mp3", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // "|" ends each audio track's answer: the AAC is track 2 and the MP3 is track 3.
  EXPECT_EQ(MediaInfo("Audio;%ID% %Format%|", out), "2 AAC|3 MPEG Audio|");

  run = mp4box({"-delay", "2=2000", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Only track 2 gets the delay; track 3's empty field gives the "||" ending.
  EXPECT_EQ(MediaInfo("Audio;%Source_Delay%|", out), "2000||");

  WriteFile(dir / "subs.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst line\r\n\r\n");
  // The text track is added after tracks 1 to 3 and becomes track 4, which -srt 4 reads later.
  run = mp4box({"-add", dir / "subs.srt", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  WriteFile(
      dir / "chapters.txt",
      "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Opening\r\nCHAPTER02=00:00:01.500\r\nCHAPTER02NAME=Second part\r\n");
  run = mp4box({"-chap", dir / "chapters.txt", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount% %TextCount%", out), "1 2 1");
  EXPECT_EQ(MediaInfo("Audio;%Source_Delay%|", out), "2000||");  // later rewrites keep the delay
  std::string report = RunProgram({"mediainfo", out}).out;
  // mediainfo pads the time to 41 columns before ": "; a 12-character time is followed by 29
  // spaces, the same padding ChapterListTest builds.
  EXPECT_NE(report.find("00:00:00.000                             : Opening"), std::string::npos) << report;
  EXPECT_NE(report.find("00:00:01.500                             : Second part"), std::string::npos);
  EXPECT_EQ(DecodeErrors(out), "");

  // The text track reads back as the cue that went in.
  run = mp4box({"-srt", "4", out, "-out", dir / "back.srt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The cue must come back exactly, CRLF line ends included.
  EXPECT_EQ(ReadFile(dir / "back.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst line\r\n\r\n");
}

TEST(MuxTest, AddingToAFileKeepsItsTrackIdsAndNumbersTheNewOnesAfter) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 2, .subtitles = true});
  // a.mp4 holds video 1, audio 2 and text 3; removing track 2 leaves ids 1 and 3.
  ASSERT_EQ(mp4box({"-rem", "2", dir / "a.mp4", "-out", dir / "b.mp4"}).exit_code, 0);
  WriteFile(dir / "more.srt", "1\r\n00:00:01,000 --> 00:00:01,500\r\nmore\r\n\r\n");
  RunResult run = mp4box({"-add", dir / "more.srt", dir / "b.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // "1 3 4 " means the kept ids are unchanged and the new text track takes 4, not the freed id 2.
  EXPECT_EQ(MediaInfo("Video;%ID% ", dir / "b.mp4") + MediaInfo("Text;%ID% ", dir / "b.mp4"), "1 3 4 ");
  run = mp4box({"-srt", "4", dir / "b.mp4", "-out", dir / "back.srt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(dir / "back.srt"), ReadFile(dir / "more.srt"));
  EXPECT_EQ(DecodeErrors(dir / "b.mp4"), "");
}

struct SubtitleCase {
  std::string name;
  std::string content;
};

void PrintTo(const SubtitleCase& c, std::ostream* os) { *os << c.name; }

class SubtitleImportTest : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(SubtitleImportTest, SubtitleFileBecomesATextTrack) {
  ScratchDir dir;
  // The clip has no subtitles, so the added text track becomes track 3.
  makeClip(dir / "out.mp4", {.seconds = 3});
  WriteFile(dir / GetParam().name, GetParam().content);
  RunResult run = mp4box({"-add", dir / GetParam().name, dir / "out.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount% %TextCount%", dir / "out.mp4"), "1 1 1");
  EXPECT_EQ(MediaInfo("Text;%ID% %Format%", dir / "out.mp4"), "3 Timed Text");
  run = mp4box({"-srt", "3", dir / "out.mp4", "-out", dir / "back.srt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Every format must read back as the same SRT with CRLF line ends, even the LF-only SRT input.
  // In the .sub case, frames 25 and 50 come back as 1 s and 2 s, which is 25 frames per second. In
  // the TTXT case, the empty sample at 2 s ends the first cue.
  EXPECT_EQ(ReadFile(dir / "back.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi there\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SubtitleImportTest,
    ::testing::Values(SubtitleCase{"s.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi there\n\n"},
                      SubtitleCase{
                          "s.ttxt",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<TextStream version=\"1.1\">\n"
                          "<TextSample sampleTime=\"00:00:01.000\" xml:space=\"preserve\">Hi there</TextSample>\n"
                          "<TextSample sampleTime=\"00:00:02.000\" xml:space=\"preserve\"></TextSample>\n"
                          "</TextStream>\n"},
                      SubtitleCase{"s.sub", "{1}{1}25.000\r\n{25}{50}Hi there\r\n"}),
    [](const auto& info) { return testName(info.param.name); });

}  // namespace

namespace {

struct ChapterCase {
  std::string name;
  std::string list;                   // the chapter list file
  std::vector<std::string> expected;  // "hh:mm:ss.ccc : name" as mediainfo lists them, in order
};

void PrintTo(const ChapterCase& c, std::ostream* os) { *os << c.name; }

class ChapterListTest : public ::testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterListTest, MediaInfoListsTheChapters) {
  ScratchDir dir;
  makeClip(dir / "out.mp4", {.seconds = 4, .chapters = true});  // chapters already there get replaced
  WriteFile(dir / "chapters.txt", GetParam().list);
  RunResult run = mp4box({"-chap", dir / "chapters.txt", dir / "out.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string report = RunProgram({"mediainfo", dir / "out.mp4"}).out;
  size_t at = 0;
  // `at` moves past each match, so the chapters must appear in the listed order as well as be
  // present.
  for (const std::string& chapter : GetParam().expected) {
    std::string time = chapter.substr(0, chapter.find(' '));
    std::string title = chapter.substr(chapter.find(": ") + 2);
    // Rebuilds mediainfo's padded line. Example: "00:00:02.250" has 12 characters, so 29 spaces
    // follow it.
    std::string line = time + std::string(41 - time.size(), ' ') + ": " + title + "\n";
    size_t found = report.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << report;
    at = found + line.size();
  }
  EXPECT_EQ(report.find(": Intro\n"), std::string::npos) << "old chapters kept";
  EXPECT_EQ(DecodeErrors(dir / "out.mp4"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ChapterListTest,
    ::testing::Values(
        ChapterCase{"CrLf",
                    "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=One\r\nCHAPTER02=00:00:02.250\r\nCHAPTER02NAME=Two\r\n",
                    {"00:00:00.000 : One", "00:00:02.250 : Two"}},
        ChapterCase{"Lf",
                    "CHAPTER01=00:00:00.000\nCHAPTER01NAME=One\nCHAPTER02=00:00:01.000\nCHAPTER02NAME=Two words\n",
                    {"00:00:00.000 : One", "00:00:01.000 : Two words"}},
        ChapterCase{"ByteOrderMarkAndNoFinalLineEnd",
                    "\xEF\xBB\xBF"
                    "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=First",
                    {"00:00:00.000 : First"}},
        ChapterCase{"OutOfOrder",
                    "CHAPTER02=00:00:03.000\nCHAPTER02NAME=Late\nCHAPTER01=00:00:00.500\nCHAPTER01NAME=Early\n",
                    {"00:00:00.500 : Early", "00:00:03.000 : Late"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

TEST(TtxtImportTest, LargeSampleAndLongTagAreRead) {
  ScratchDir dir;
  makeClip(dir / "out.mp4", {.seconds = 3});
  // A 50000-character sample and a tag padded with 100000 spaces test that long lines and tags are
  // read whole.
  const std::string longText(50000, 'x');
  WriteFile(dir / "big.ttxt",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<TextStream version=\"1.1\">\n"
            "<TextSample sampleTime=\"00:00:00.500\" xml:space=\"preserve\">" +
                longText + "</TextSample>\n<TextSample sampleTime=\"00:00:01.000\"" + std::string(100000, ' ') +
                "></TextSample>\n<TextSample sampleTime=\"00:00:01.500\" text=\"a &amp; b&#x000A;c\"/>\n"
                "<TextSample sampleTime=\"00:00:02.000\"></TextSample>\n</TextStream>\n");
  RunResult run = mp4box({"-add", dir / "big.ttxt", dir / "out.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = mp4box({"-srt", "3", dir / "out.mp4", "-out", dir / "back.srt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The empty sample at 1.0 s ends cue 1 and adds no cue itself. The text attribute's entities
  // decode to "&" and a line break, which is written back as CRLF. The empty sample at 2.0 s ends
  // cue 2.
  EXPECT_EQ(ReadFile(dir / "back.srt"), "1\r\n00:00:00,500 --> 00:00:01,000\r\n" + longText +
                                            "\r\n\r\n2\r\n00:00:01,500 --> 00:00:02,000\r\na & b\r\nc\r\n\r\n");
}

struct BadTextCase {
  std::string name;
  std::string option;                                 // -add for a TTXT file, -chap for a chapter list
  // make may be a plain helper function or a lambda; the path it gets is already inside the
  // scratch directory.
  std::function<void(const std::string& path)> make;  // puts the bad input at `path`
  std::string mentions;
};

void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.name; }

class BadTextInputTest : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(BadTextInputTest, RefusedWithOneLineAndTheTargetUnchanged) {
  ScratchDir dir;
  makeClip(dir / "out.mp4", {.seconds = 2});
  const std::string before = ReadFile(dir / "out.mp4");
  // The input's name follows the option, so the tool sees a .ttxt file for -add and a chapter list
  // for -chap.
  const std::string input = dir / (GetParam().option == "-add" ? "s.ttxt" : "chapters.txt");
  GetParam().make(input);
  RunResult run = mp4box({GetParam().option, input, dir / "out.mp4"});
  EXPECT_TRUE(FailedWithOneLine(run));
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "out.mp4"), before);
  // Exactly the clip and the bad input remain: no temporary or output file is left behind.
  EXPECT_EQ(dir.Names().size(), 2u);
}

void writeText(const std::string& path, const std::string& text) { WriteFile(path, text); }
void makeFolder(const std::string& path) { std::filesystem::create_directory(path); }
// Opening a FIFO for reading blocks until a writer appears, so the Fifo cases expect the refusal
// "is a special file" to come before any such wait.
void makeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadTextInputTest,
    ::testing::Values(
        BadTextCase{"TtxtFolder", "-add", makeFolder, "is a folder, not a TTXT file"},
        BadTextCase{"TtxtFifo", "-add", makeFifo, "is a special file"},
        BadTextCase{"TtxtEmpty", "-add", [](const std::string& p) { writeText(p, ""); }, "line 1"},
        BadTextCase{
            "TtxtUnclosed", "-add",
            [](const std::string& p) { writeText(p, "<TextStream>\n<TextSample sampleTime=\"00:00:01.000\">open\n"); },
            "line 3"},
        BadTextCase{"TtxtOtherXml", "-add", [](const std::string& p) { writeText(p, "<html><body/></html>"); },
                    "not a TTXT document"},
        BadTextCase{"TtxtNoTime", "-add",
                    [](const std::string& p) { writeText(p, "<TextStream><TextSample>x</TextSample></TextStream>"); },
                    "no sampleTime"},
        BadTextCase{
            "TtxtBadTime", "-add",
            [](const std::string& p) {
              // The hour count is too large to form a time, so the case expects "is not a time"
              // rather than an overflowed value.
              writeText(p, "<TextStream><TextSample sampleTime=\"99999999999:00:00.000\">x</TextSample></TextStream>");
            },
            "is not a time"},
        BadTextCase{"ChapterListFolder", "-chap", makeFolder, "is a folder, not a chapter list"},
        BadTextCase{"ChapterListFifo", "-chap", makeFifo, "is a special file"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
