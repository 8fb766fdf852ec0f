// The tools take the command texts exactly as the jobs build them (doubled spaces, line breaks inside a quoted
// value, Chinese and spaces in paths, an empty frame rate), split by the runner with the Windows rules.
#include "timing_test_support.h"
#include "tool_test_support.h"

#include "runner/CommandLine.h"

#include <gtest/gtest.h>

using namespace tessello;

using namespace tooltest;

namespace {

// Splits a command text as the runner does and runs the program it names.
RunResult RunCommandText(const std::string& text) {
  // The command text is split the way the runner splits it; the first token is the program.
  const SplitCommand split = SplitCommandText(QString::fromStdString(text));
  // A non-fatal check, so the run still goes ahead and its result is reported.
  EXPECT_FALSE(split.program.isEmpty()) << text;
  std::vector<std::string> argv = {split.program.toStdString()};
  for (const QString& argument : split.arguments) argv.push_back(argument.toStdString());
  return RunProgram(argv);
}

// Quotes a path so its spaces and Chinese characters stay one argument through the split.
std::string Q(const std::string& path) { return "\"" + path + "\""; }

class CommandTexts : public ::testing::Test {
 protected:
  // Runs before each test: it makes the output folder and the source clip in the scratch
  // directory.
  void SetUp() override {
    std::filesystem::create_directory(dir_.path() / "输出 folder");
    MakeClip(source_, {});
  }
  ScratchDir dir_;
  // Tool("") gives the tools' path prefix, and a tool's name is appended to it.
  const std::string tools_ = Tool("");
  const std::string source_ = dir_ / "源 file.mp4";
  const std::string out_dir_ = dir_ / "输出 folder";
};

TEST_F(CommandTexts, DtsEditAndDtsRepairAsTheExtractAndMuxJobsSendThem) {
  const std::string v1 = out_dir_ + "/0tcv1.txt";
  const std::string v2 = out_dir_ + "/1tcv2.txt";
  // The doubled space after -o is kept as the jobs send it; the split must still pair -o with the
  // quoted path.
  RunResult r = RunCommandText(tools_ + "DtsEdit -tv 1 " + Q(source_) + " -o  " + Q(v1));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The second line of the v1 file holds the assumed rate.
  EXPECT_EQ(Lines(ReadFile(v1)).at(1), "Assume 25.000000");
  r = RunCommandText(tools_ + "DtsEdit -tv 2 " + Q(source_) + " -o  " + Q(v2));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ParseV2Times(ReadFile(v2)).size(), 25u);

  const std::string scratch = dir_ / "test.mp4";
  // DTSRepair takes v2 timecodes with -i and v1 with -i1; both must give 25 frames. The scratch
  // file is removed after each run, so each run writes it anew.
  for (const auto& [flag, timecodes] : {std::pair{" -i", v2}, std::pair{" -i1", v1}}) {
    r = RunCommandText(tools_ + "DTSRepair" + flag + " " + Q(source_) + " " + Q(timecodes) + " " + Q(scratch));
    ASSERT_EQ(r.exit_code, 0) << flag << ": " << r.err;
    EXPECT_EQ(MediaInfo("Video;%FrameCount%", scratch), "25") << flag;
    std::filesystem::remove(scratch);
  }
}

TEST_F(CommandTexts, Avc2AviWithARateAndWithAnEmptyOne) {
  const std::string raw = dir_ / "视频 stream.h264";
  Ffmpeg({"-i", source_, "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-an", "-f", "h264", raw});
  const std::string avi = out_dir_ + "/out.avi";
  RunResult r = RunCommandText(tools_ + "avc2avi -f 25.000 -c X264 -i " + Q(raw) + " -o " + Q(avi));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(MediaInfo("Video;%FrameRate%|%FrameCount%", avi), "25.000|25");
  std::filesystem::remove(avi);

  // The convert tab passes an empty rate when MediaInfo found none.
  r = RunCommandText(tools_ + "avc2avi -f  -c X264 -i " + Q(raw) + " -o " + Q(avi));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(Lines(r.err), std::vector<std::string>{"avc2avi: no frame rate given after -f; usage: avc2avi -f <fps> "
                                                   "-c <FourCC> -i <input.h264> -o <output.avi>"});
  EXPECT_FALSE(Exists(avi));
  EXPECT_TRUE(std::filesystem::is_empty(out_dir_));
}

TEST_F(CommandTexts, Mp4TagsAsTheTagsJobSendsThem) {
  const std::string output = out_dir_ + "/标签 out.mp4";
  std::filesystem::copy_file(source_, output);
  const std::string picture = dir_ / "封面 cover.jpg";
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24", "-frames:v", "1", picture});
  for (const std::string& option : {std::string(" -y \"2009\""), std::string(" -a \"ABC 艺术家\""),
                                    std::string(" -c \"第一行\r\nsecond  line\r\n\""), " -P " + Q(picture)}) {
    const RunResult r = RunCommandText(tools_ + "mp4tags" + option + " " + Q(output));
    ASSERT_EQ(r.exit_code, 0) << option << ": " << r.err;
  }
  EXPECT_EQ(MediaInfo("General;%Recorded_Date%|%Performer%|%Cover%", output), "2009|ABC 艺术家|Yes");
  EXPECT_EQ(Probe("format_tags=comment", output), "第一行\r\nsecond  line\r\n");

  // With -r and a list of letters, the tags are removed, after which date, performer, comment and
  // cover all read empty.
  const RunResult r = RunCommandText(tools_ + "mp4tags -r AabcdDgGPstTwy " + Q(output));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(MediaInfo("General;%Recorded_Date%|%Performer%|%Comment%|%Cover%", output), "|||");
  EXPECT_EQ(DecodeErrors(output), "");
  // The output folder must hold only the tagged file, with nothing temporary left beside it.
  EXPECT_EQ(std::vector<std::string>{"标签 out.mp4"}, [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out_dir_)) names.push_back(entry.path().filename());
    return names;
  }());
}

}  // namespace
