// avc2avi on raw H.264 streams cut out of real clips: MediaInfo reads rate, count and FourCC back.
#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

// A raw Annex B stream of `seconds` at `fps`, from a clip made by ffmpeg.
std::string MakeRawStream(const ScratchDir& dir, int fps, int b_frames) {
  // The clip is made by MakeClip and then removed, so callers' directory listings see only
  // video.h264.
  const std::string clip = dir / "clip.mp4";
  ClipSpec recipe;
  recipe.fps = fps;
  recipe.b_frames = b_frames;
  recipe.audio = false;
  MakeClip(clip, recipe);
  const std::string raw = dir / "video.h264";
  // "-c:v copy" keeps the encoded frames as they are. The bitstream filter rewrites them into
  // start-code form in a bare h264 file.
  Ffmpeg({"-i", clip, "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264", raw});
  std::filesystem::remove(clip);
  return raw;
}

TEST(Avc2Avi, WrapsTheStreamAtTheGivenRate) {
  const struct {
    const char* rate;
    int b_frames;
    const char* shown_rate;
  } cases[] = {
      {"25", 0, "25.000"},
      {"23.976", 2, "23.976"},
      {"30000/1001", 2, "29.970"},
      {"50", 0, "50.000"},
  };
  // Every raw stream is made at 25 fps, so the frame count stays 25 in each case while the AVI's
  // rate follows -f. For example, "30000/1001" shows as 29.970.
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string raw = MakeRawStream(dir, 25, c.b_frames);
    // A Chinese character and a space in the output name test path handling.
    const std::string avi = dir / "视频 out.avi";
    const RunResult r = RunProgram({Tool("avc2avi"), "-f", c.rate, "-c", "X264", "-i", raw, "-o", avi});
    ASSERT_EQ(r.exit_code, 0) << c.rate << ": " << r.err;
    EXPECT_EQ(MediaInfo("Video;%FrameRate%|%FrameCount%|%CodecID%", avi), std::string(c.shown_rate) + "|25|X264")
        << c.rate;
    EXPECT_EQ(MediaInfo("General;%Format%", avi), "AVI");
    EXPECT_EQ(DecodeErrors(avi), "") << c.rate;
    // Only the input and the output remain: nothing temporary is left beside them.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"video.h264", "视频 out.avi"}));
  }
}

TEST(Avc2Avi, ATruncatedStreamGivesTheFramesThatAreThere) {
  ScratchDir dir;
  const std::string raw = MakeRawStream(dir, 25, 0);
  const std::string bytes = ReadFile(raw);
  // Keeps the first half of the stream. The tool must still succeed and give at least one frame
  // and fewer than all 25.
  WriteFile(raw, bytes.substr(0, bytes.size() / 2));
  const std::string avi = dir / "out.avi";
  const RunResult r = RunProgram({Tool("avc2avi"), "-f", "25", "-c", "X264", "-i", raw, "-o", avi});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const int frames = std::stoi(MediaInfo("Video;%FrameCount%", avi));
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 25);
}

TEST(Avc2Avi, BadArgumentsOrInputLeaveNoOutput) {
  ScratchDir dir;
  const std::string raw = MakeRawStream(dir, 25, 0);
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string text = dir / "notes.txt";
  WriteFile(text, "hello\n");
  const std::string garbage = dir / "garbage.h264";
  // 4096 copies of one byte value, as input that is not a stream.
  WriteFile(garbage, std::string(4096, '\x5a'));
  const std::string avi = dir / "out.avi";

  const struct {
    const char* what;
    std::vector<std::string> args;
    // -1 leaves the size unlimited; only the disk-full case sets a limit.
    long long file_size_limit = -1;
  } cases[] = {
      {"empty rate", {"-f", "", "-c", "X264", "-i", raw, "-o", avi}},
      {"word as rate", {"-f", "abc", "-c", "X264", "-i", raw, "-o", avi}},
      {"rate with unit", {"-f", "25fps", "-c", "X264", "-i", raw, "-o", avi}},
      {"zero rate", {"-f", "0", "-c", "X264", "-i", raw, "-o", avi}},
      {"negative rate", {"-f", "-25", "-c", "X264", "-i", raw, "-o", avi}},
      {"zero denominator", {"-f", "25/0", "-c", "X264", "-i", raw, "-o", avi}},
      {"no rate", {"-c", "X264", "-i", raw, "-o", avi}},
      {"long FourCC", {"-f", "25", "-c", "X264X", "-i", raw, "-o", avi}},
      {"missing input", {"-f", "25", "-c", "X264", "-i", dir / "none.h264", "-o", avi}},
      {"MP4 instead of raw", {"-f", "25", "-c", "X264", "-i", clip, "-o", avi}},
      {"text input", {"-f", "25", "-c", "X264", "-i", text, "-o", avi}},
      {"garbage input", {"-f", "25", "-c", "X264", "-i", garbage, "-o", avi}},
      {"missing output folder", {"-f", "25", "-c", "X264", "-i", raw, "-o", dir / "no/out.avi"}},
      {"disk full while writing", {"-f", "25", "-c", "X264", "-i", raw, "-o", avi}, 6000},
  };
  // Each case must fail with one line and leave the directory as built above, with no out.avi, not
  // even a partial one.
  for (const auto& c : cases) {
    RunOptions options;
    options.file_size_limit = c.file_size_limit;
    EXPECT_TRUE(FailedWithOneLine(RunTool("avc2avi", c.args, options))) << c.what;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"clip.mp4", "garbage.h264", "notes.txt", "video.h264"})) << c.what;
  }
}

}  // namespace
