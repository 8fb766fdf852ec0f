// Progress on a file of over 100 MB, written at its usual pace (at most about ten records a second): split,
// cat, raw extraction and raw import each rise without going back and end at (100/100).
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tooltest;

namespace {

constexpr long kLeastSize = 100L << 20;

// `copies` times a short noisy clip (about 14 MB) one after another, by stream copy: quick to make.
void MakeBigFile(const ScratchDir& dir, const std::string& path, int copies) {
  const std::string clip = dir / "clip.mp4";
  Ffmpeg({"-f",      "lavfi",
          "-i",      "testsrc2=size=640x360:rate=25:duration=4",
          "-f",      "lavfi",
          "-i",      "sine=duration=4",
          "-vf",     "noise=alls=20:allf=t",
          "-c:v",    "libx264",
          "-preset", "ultrafast",
          "-bf",     "2",
          "-qp",     "20",
          "-g",      "50",
          "-c:a",    "aac",
          clip});
  std::string list;
  for (int i = 0; i < copies; ++i) list += "file 'clip.mp4'\n";
  WriteFile(dir / "list.txt", list);
  Ffmpeg({"-f", "concat", "-safe", "0", "-i", dir / "list.txt", "-map", "0", "-c", "copy", path});
  std::filesystem::remove(clip);
}

struct Step {
  std::string what;
  std::vector<std::string> args;
  std::vector<std::string> phases;
};

TEST(ProgressBigFileTest, SplitCatExtractAndImportRiseToHundred) {
  ScratchDir dir;
  const std::string big = dir / "big.mp4";
  MakeBigFile(dir, big, 8);
  ASSERT_GE(FileSize(big), kLeastSize);
  const std::vector<Step> steps = {
      {"split by size", {"-splits", "40000", big}, {"Splitting"}},
      {"cat", {"-cat", big, "-cat", big, dir / "twice.mp4"}, {"Appending"}},
      {"raw extraction", {"-raw", "1", big}, {"Exporting"}},
      {"raw import", {"-fps", "25", "-add", dir / "big_track1.h264", dir / "imported.mp4"}, {"Analyzing", "Importing"}},
  };
  for (const Step& step : steps) {
    const RunResult r = RunTool("mp4box", step.args);
    ASSERT_EQ(r.exit_code, 0) << step.what << ": " << r.err;
    const ToolErrorText text = ReadToolErrorText(r.err);
    EXPECT_EQ(text.fault, "") << step.what << ": " << r.err;
    EXPECT_TRUE(text.lines.empty()) << step.what << ": " << r.err;
    std::vector<std::string> names;
    for (const ProgressPhase& phase : text.phases) {
      names.push_back(phase.name);
      EXPECT_TRUE(phase.finished) << step.what << ", " << phase.name;
      ASSERT_FALSE(phase.percents.empty());
      EXPECT_EQ(phase.percents.back(), 100) << step.what << ", " << phase.name;
    }
    EXPECT_EQ(names, step.phases) << step.what << ": " << r.err;
    // The outputs go once checked, to keep the folder small; the raw stream is the next step's input.
    for (const std::string& name : dir.Names())
      if (name != "big.mp4" && name != "list.txt" && name != "big_track1.h264") std::filesystem::remove(dir / name);
  }
}

}  // namespace
