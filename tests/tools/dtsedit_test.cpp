// DtsEdit on real clips: v2 times in presentation order, v1 with the dominant rate and the right ranges.
#include "timing_test_support.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace tooltest;

namespace {

// One clip recipe with the v2 times and v1 lines DtsEdit must write for it.
struct Clip {
  const char* name;
  bool variable_rate;
  int b_frames;
  bool audio;
  std::vector<double> times;    // expected v2 times
  std::vector<std::string> v1;  // expected v1 lines
};

// gtest prints a failing parameter through PrintTo; only the name is shown.
void PrintTo(const Clip& clip, std::ostream* os) { *os << clip.name; }

// In the v1 lines, "0,24,25.000000" gives frames 0 to 24 their own rate, and "Assume" covers every
// other frame.
std::vector<Clip> Clips() {
  return {
      {"ConstantRate", false, 0, false, TwoRateTimes(25, 25, 25, 25), {"# timecode format v1", "Assume 25.000000"}},
      {"ConstantRateBFramesAudio",
       false,
       2,
       true,
       TwoRateTimes(25, 25, 25, 25),
       {"# timecode format v1", "Assume 25.000000"}},
      {"VariableRateBFramesAudio",
       true,
       2,
       true,
       TwoRateTimes(75, 25, 25, 50),
       {"# timecode format v1", "Assume 50.000000", "0,24,25.000000"}},
      {"VariableRateMostlySlow",
       true,
       0,
       true,
       TwoRateTimes(55, 25, 25, 30),
       {"# timecode format v1", "Assume 30.000000", "0,24,25.000000"}},
  };
}

class DtsEditClip : public ::testing::TestWithParam<Clip> {
 protected:
  void SetUp() override {
    const Clip& c = GetParam();
    if (c.variable_rate) {
      // The second rate comes from the expected time count: 75 times mean 50 fps, any other count
      // 30 fps.
      const int second = c.times.size() == 75 ? 50 : 30;
      MakeVariableRateClip(source_, 25, second, c.b_frames);
    } else {
      ClipSpec recipe;
      recipe.b_frames = c.b_frames;
      recipe.audio = c.audio;
      MakeClip(source_, recipe);
    }
  }
  ScratchDir dir_;
  // The source path has a Chinese character and a space.
  std::string source_ = dir_ / "源 clip.mp4";
};

TEST_P(DtsEditClip, WritesV2TimesInPresentationOrder) {
  const std::string out = dir_ / "1tcv2.txt";
  const RunResult r = RunProgram({Tool("DtsEdit"), "-tv", "2", source_, "-o", out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string text = ReadFile(out);
  // rfind with position 0 is a starts-with test: the header must be the first line.
  ASSERT_EQ(text.rfind("# timecode format v2\r\n", 0), 0u);
  // The first LF must come right after a CR, so the first line ends in CR LF.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
  const std::vector<double> times = ParseV2Times(text);
  ASSERT_EQ(times.size(), GetParam().times.size());
  // Times are compared one by one in order, within 0.001 of the expected value.
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], GetParam().times[i], 0.001) << i;
}

TEST_P(DtsEditClip, WritesV1WithTheDominantRate) {
  const std::string out = dir_ / "1tcv1.txt";
  const RunResult r = RunProgram({Tool("DtsEdit"), "-tv", "1", source_, "-o", out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Lines(ReadFile(out)), GetParam().v1);
}

// Each instance is named after its clip, so failures show the clip's name.
INSTANTIATE_TEST_SUITE_P(Clips, DtsEditClip, ::testing::ValuesIn(Clips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DtsEditErrors, BadInputGivesOneLineAndNoOutput) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string bytes = ReadFile(clip);
  const std::string truncated = dir / "truncated.mp4";
  WriteFile(truncated, bytes.substr(0, bytes.size() / 2));
  const std::string audio_only = dir / "audio.m4a";
  Ffmpeg({"-i", clip, "-vn", "-c", "copy", audio_only});
  const std::string text = dir / "notes.txt";
  WriteFile(text, "hello\n");
  const std::string out = dir / "out.txt";
  // The listing taken before the cases: each failing case must leave it unchanged, with no
  // out.txt, not even a partial one.
  const std::vector<std::string> before = dir.Names();

  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"missing source", {"-tv", "2", dir / "none.mp4", "-o", out}},
      {"text source", {"-tv", "2", text, "-o", out}},
      {"truncated source", {"-tv", "1", truncated, "-o", out}},
      {"no video track", {"-tv", "2", audio_only, "-o", out}},
      {"unknown format", {"-tv", "3", clip, "-o", out}},
      {"no output", {"-tv", "2", clip}},
      {"missing output folder", {"-tv", "2", clip, "-o", dir / "no/out.txt"}},
  };
  for (const auto& c : cases) {
    // Each case must fail with a single line of error output.
    EXPECT_TRUE(FailedWithOneLine(RunTool("DtsEdit", c.args))) << c.what;
    EXPECT_EQ(dir.Names(), before) << c.what;
  }
}

}  // namespace
