// Every tool that writes a new file refuses an output that is one of its inputs: the input stays as it was.
#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

// Each case names one of the tool's own inputs as its output. The tool must exit non-zero and
// print exactly one stderr line containing "is the input". That input's bytes must stay the same,
// and no folder entry may appear or go.
TEST(OutputOverInput, RefusedWithOneLineAndTheInputUnchanged) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string raw = dir / "video.h264";
  // The Annex B raw stream is the input for the avc2avi case.
  Ffmpeg({"-i", clip, "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264", raw});
  const std::string timecodes = dir / "tc.txt";
  // DtsEdit makes the timecodes itself, so DTSRepair gets a file it can parse and only the clash
  // of paths can cause the refusal.
  ASSERT_EQ(RunProgram({Tool("DtsEdit"), "-tv", "2", clip, "-o", timecodes}).exit_code, 0);

  const struct {
    const char* name;
    std::vector<std::string> argv;
    std::string input;  // the file named again as the output
  } cases[] = {
      {"DtsEdit", {Tool("DtsEdit"), "-tv", "2", clip, "-o", clip}, clip},
      {"DtsEdit through another path", {Tool("DtsEdit"), "-tv", "1", clip, "-o", dir / "./clip.mp4"}, clip},
      {"DTSRepair onto the MP4", {Tool("DTSRepair"), "-i", clip, timecodes, clip}, clip},
      {"DTSRepair onto the timecodes", {Tool("DTSRepair"), "-i", clip, timecodes, timecodes}, timecodes},
      {"avc2avi", {Tool("avc2avi"), "-f", "25", "-c", "X264", "-i", raw, "-o", raw}, raw},
  };
  for (const auto& c : cases) {
    const std::string before = ReadFile(c.input);
    // The listing is taken before each run, so a temporary or partial output left behind shows up
    // as a new name.
    const std::vector<std::string> names = dir.Names();
    const RunResult r = RunProgram(c.argv);
    EXPECT_NE(r.exit_code, 0) << c.name;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("is the input"), std::string::npos) << c.name << ": " << r.err;
    // Using == inside EXPECT_TRUE keeps a failure from printing both files' bytes.
    EXPECT_TRUE(ReadFile(c.input) == before) << c.name << " changed its input";
    EXPECT_EQ(dir.Names(), names) << c.name;
  }
}

}  // namespace
