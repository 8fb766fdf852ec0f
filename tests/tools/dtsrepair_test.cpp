// DTSRepair round trips: a clip retimed from a v2 or v1 file reads back (through DtsEdit) with those times,
// keeps its audio, and still decodes frame by frame in a valid order.
#include "timing_test_support.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

// One parameter row: how to build the source clip, which flag and timecode file content DTSRepair
// gets, and the presentation times (in milliseconds) that must be read back from its output.
struct Case {
  const char* name;
  // Picks MakeVariableRateClip over MakeClip for the source; both builders get b_frames.
  bool variable_rate_source;
  // With B-frames, decode order differs from presentation order, which the decoded-frame check at
  // the end of the test depends on.
  int b_frames;
  const char* flag;           // -i (v2) or -i1 (v1)
  std::string timecodes;      // file content
  // Compared entry by entry with a tolerance of 0.1; the count must match exactly, so it also
  // fixes how many frames the output must hold.
  std::vector<double> times;  // expected presentation times after the repair
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  // Source clips: constant 25 fps (25 frames) or 25 then 50 fps (75 frames).
  const auto slow_then_fast = TwoRateTimes(25, 10, 25, 50);
  // Serves as both the file content and the expectation for the variable-rate source, so that
  // source's own timing must be fully replaced.
  const auto cfr_for_vfr = TwoRateTimes(75, 75, 24, 24);
  // In V2WithExtraTimes the file lists times built for 40 first-rate frames but only 25 are
  // expected, so surplus entries must be ignored rather than rejected; the two v1 cases differ in
  // line endings (CRLF and LF), and the second has only an Assume line, so every frame takes the
  // assumed rate.
  return {
      {"V2OnConstantRate", false, 0, "-i", V2Text(slow_then_fast), slow_then_fast},
      {"V2OnConstantRateBFrames", false, 2, "-i", V2Text(slow_then_fast), slow_then_fast},
      {"V2OnVariableRateBFrames", true, 2, "-i", V2Text(cfr_for_vfr), cfr_for_vfr},
      {"V2WithExtraTimes", false, 2, "-i", V2Text(TwoRateTimes(40, 40, 30, 30)), TwoRateTimes(25, 25, 30, 30)},
      {"V1OnConstantRateBFrames", false, 2, "-i1", "# timecode format v1\r\nAssume 50\r\n0,9,25\r\n",
       TwoRateTimes(25, 10, 25, 50)},
      {"V1OnVariableRate", true, 0, "-i1", "# timecode format v1\nAssume 29.970030\n",
       TwoRateTimes(75, 75, 30000.0 / 1001, 1)},
  };
}

class DtsRepairCase : public ::testing::TestWithParam<Case> {};

TEST_P(DtsRepairCase, OutputFollowsTheTimecodesAndKeepsTheAudio) {
  const Case& c = GetParam();
  // Every file of a case lives in this directory, and `dir / name` yields the path as a string.
  ScratchDir dir;
  const std::string source = dir / "source.mp4";
  if (c.variable_rate_source) {
    MakeVariableRateClip(source, 25, 50, c.b_frames);
  } else {
    ClipSpec recipe;
    recipe.b_frames = c.b_frames;
    MakeClip(source, recipe);
  }
  // The non-ASCII file name checks that DTSRepair can open timecode paths that are not plain
  // ASCII.
  const std::string timecodes = dir / "时间码.txt";
  WriteFile(timecodes, c.timecodes);
  const std::string out = dir / "test.mp4";
  // Read before the run so that the check after it shows DTSRepair left its input byte for byte
  // unchanged.
  const std::string source_bytes = ReadFile(source);

  const RunResult r = RunProgram({Tool("DTSRepair"), c.flag, source, timecodes, out});
  // ASSERT rather than EXPECT: every later step reads the output file, so a failed run ends the
  // case here, with the tool's stderr shown.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(source), source_bytes);

  const std::string back = dir / "back.txt";
  // DtsEdit is a separate tool reading the times back as a v2 list, so the check does not rely on
  // DTSRepair's own view of its output.
  ASSERT_EQ(RunProgram({Tool("DtsEdit"), "-tv", "2", out, "-o", back}).exit_code, 0);
  const std::vector<double> times = ParseV2Times(ReadFile(back));
  // Checked before the loop so that the indexing into c.times stays in bounds.
  ASSERT_EQ(times.size(), c.times.size());
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 0.1) << "frame " << i;

  // Exactly one video and one audio track: the retiming neither drops the audio nor adds a track.
  EXPECT_EQ(MediaInfo("General;%VideoCount%|%AudioCount%", out), "1|1");
  EXPECT_EQ(MediaInfo("Audio;%FrameCount%", out), MediaInfo("Audio;%FrameCount%", source));
  // An empty string means the decoder reported no errors on the whole output.
  EXPECT_EQ(DecodeErrors(out), "");
  // Decoded frames come out in presentation order with the new times.
  const std::vector<double> shown = ParseV2Times(Probe("frame=pts_time", out, "v:0"));
  // Same count as the expectation, so no frame is lost or duplicated in decoding.
  ASSERT_EQ(shown.size(), c.times.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // ffprobe reports seconds and the output may start at a nonzero time, so each frame is
    // compared in milliseconds relative to the first; if shown[0] is 0.08 s, frame i must sit at
    // c.times[i] + 80 ms within 0.1 ms.
    EXPECT_NEAR(shown[i] * 1000, c.times[i] + shown[0] * 1000, 0.1) << "decoded frame " << i;
  }
}

// The name generator makes each instance carry its Case name, so gtest names stay readable and
// stable.
INSTANTIATE_TEST_SUITE_P(Cases, DtsRepairCase, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DtsRepair, KeepsChaptersSubtitlesAndTags) {
  // What the mux job builds before the retiming: video, audio, a subtitle track, a chapter list, a title.
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string chapters = dir / "chapters.txt";
  WriteFile(chapters,
            ";FFMETADATA1\ntitle=标题\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=第一章\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Two\n");
  const std::string subtitles = dir / "subtitles.srt";
  WriteFile(subtitles, "1\n00:00:00,100 --> 00:00:00,800\n字幕\n\n");
  const std::string source = dir / "muxed.mp4";
  // Takes every stream of the clip and the subtitle file, plus global metadata and chapters from
  // the FFMETADATA input; streams are copied, and the subtitles are converted to mov_text, the
  // text format MP4 carries.
  Ffmpeg({"-i", clip, "-i", subtitles, "-i", chapters, "-map", "0", "-map", "1", "-map_metadata", "2", "-map_chapters",
          "2", "-c", "copy", "-c:s", "mov_text", source});
  const std::string timecodes = dir / "tc.txt";
  WriteFile(timecodes, V2Text(TwoRateTimes(25, 10, 25, 50)));
  const std::string out = dir / "test.mp4";

  const RunResult r = RunProgram({Tool("DTSRepair"), "-i", source, timecodes, out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The title comes from the metadata file's global title line, so a non-ASCII title must survive
  // the retiming.
  EXPECT_EQ(MediaInfo("General;%VideoCount%|%AudioCount%|%TextCount%|%Title%", out), "1|1|1|标题");
  // Chapter times are compared with the source, so retiming the video must not shift or drop the
  // chapter marks.
  EXPECT_EQ(Probe("chapter=start_time,end_time:chapter_tags=title", out),
            Probe("chapter=start_time,end_time:chapter_tags=title", source));
  // A separate check, because the equality above would also pass if both files lacked the
  // non-ASCII chapter title.
  EXPECT_NE(Probe("chapter_tags=title", out).find("第一章"), std::string::npos);
  EXPECT_EQ(DecodeErrors(out), "");
}

// Every bad input must fail with a single error line and leave the directory as it was, with no
// partial output file.
TEST(DtsRepairErrors, BadTimecodesOrSourceGiveOneLineAndNoOutput) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});  // 25 frames
  const std::string truncated = dir / "truncated.mp4";
  const std::string bytes = ReadFile(clip);
  // Cutting 200 bytes off the end leaves a source whose last box is incomplete.
  WriteFile(truncated, bytes.substr(0, bytes.size() - 200));
  // The audio's sample entry and decoder configuration renamed: a track whose codec no reader knows.
  std::string damaged_bytes = bytes;
  // rfind hits the last occurrence of each four-letter type, and replace overwrites exactly those
  // four bytes, so the file keeps its length and box layout.
  for (const char* type : {"mp4a", "esds"}) damaged_bytes.replace(damaged_bytes.rfind(type), 4, "zzzz");
  const std::string damaged = dir / "damaged codec.mp4";
  WriteFile(damaged, damaged_bytes);
  // The file names here are joined to dir below; in negative.txt, substr(22) removes as many
  // characters as the header line written out above has, so the -40 entry opens the list.
  const struct {
    const char* name;
    std::string content;
  } files[] = {
      {"short.txt", V2Text(TwoRateTimes(24, 24, 25, 25))},
      {"v2.txt", V2Text(TwoRateTimes(25, 25, 25, 25))},
      {"v1.txt", "# timecode format v1\r\nAssume 25\r\n"},
      {"backwards.txt", "# timecode format v2\r\n0\r\n40\r\n40\r\n" + V2Text(TwoRateTimes(30, 30, 25, 25))},
      {"other.txt", "# Timecode format v2\r\n0\r\n"},
      {"noassume.txt", "# timecode format v1\r\nassume 25\r\n"},
      {"badrange.txt", "# timecode format v1\r\nAssume 25\r\n9,3,30\r\n"},
      {"empty.txt", ""},
      // 24 good times, then one that no MP4 can hold, or that is no time at all.
      {"huge.txt", V2Text(TwoRateTimes(24, 24, 25, 25)) + "1e300\r\n"},
      {"infinite.txt", V2Text(TwoRateTimes(24, 24, 25, 25)) + "1e400\r\n"},
      {"nan.txt", V2Text(TwoRateTimes(24, 24, 25, 25)) + "nan\r\n"},
      {"negative.txt", "# timecode format v2\r\n-40\r\n" + V2Text(TwoRateTimes(25, 25, 25, 25)).substr(22)},
      {"v1huge.txt", "# timecode format v1\r\nAssume 1e-300\r\n"},
  };
  for (const auto& f : files) WriteFile(dir / f.name, f.content);
  const std::string out = dir / "out.mp4";
  // The snapshot is taken after all inputs are written, so any file a failed run leaves behind,
  // out.mp4 included, shows as a difference.
  const std::vector<std::string> before = dir.Names();

  const struct {
    const char* what;
    std::vector<std::string> args;
    // Only the disk-full case sets a limit (8000 bytes); every other case keeps -1.
    long long file_size_limit = -1;
    // An empty message matches any stderr, since find("") returns 0.
    const char* message = "";  // part of the line, where the wording matters
  } cases[] = {
      {"fewer times than frames", {"-i", clip, dir / "short.txt", out}},
      {"v1 file flagged as v2", {"-i", clip, dir / "v1.txt", out}},
      {"v2 file flagged as v1", {"-i1", clip, dir / "v2.txt", out}},
      {"times going backwards", {"-i", clip, dir / "backwards.txt", out}},
      {"not a timecode file", {"-i", clip, dir / "other.txt", out}},
      {"v1 without Assume", {"-i1", clip, dir / "noassume.txt", out}},
      {"v1 range ending before it starts", {"-i1", clip, dir / "badrange.txt", out}},
      {"empty timecode file", {"-i", clip, dir / "empty.txt", out}},
      {"a time of 1e300 ms", {"-i", clip, dir / "huge.txt", out}},
      {"an infinite time", {"-i", clip, dir / "infinite.txt", out}},
      {"a time that is not a number", {"-i", clip, dir / "nan.txt", out}},
      {"a negative time", {"-i", clip, dir / "negative.txt", out}},
      {"v1 rate so low the times overflow", {"-i1", clip, dir / "v1huge.txt", out}},
      {"missing timecode file", {"-i", clip, dir / "none.txt", out}},
      {"truncated source", {"-i", truncated, dir / "v2.txt", out}},
      {"a track with a damaged codec id", {"-i", damaged, dir / "v2.txt", out}, -1, "unknown or damaged codec"},
      {"missing source", {"-i", dir / "none.mp4", dir / "v2.txt", out}},
      {"unknown flag", {"-x", clip, dir / "v2.txt", out}},
      {"missing output folder", {"-i", clip, dir / "v2.txt", dir / "no/out.mp4"}},
      {"disk full while writing", {"-i", clip, dir / "v2.txt", out}, 8000},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.file_size_limit = c.file_size_limit;
    const RunResult r = RunTool("DTSRepair", c.args, options);
    EXPECT_TRUE(FailedWithOneLine(r)) << c.what;
    // The stderr is printed with the case, so a wording mismatch shows what the tool said.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(dir.Names(), before) << c.what;
  }
}

}  // namespace
