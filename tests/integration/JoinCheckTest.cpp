// The join's check of its files against the first one, with the real MediaInfo and MP4Box: a pair that
// differs in one property, or in several, is refused before any tool runs, in one message that names the
// file and each property with both values and says how to force the join; forced, the join runs. Files
// that differ only in length pass. The command line refuses in the same words, naming --force, with
// exit status 2.

#include "CliFixture.h"
#include "EndToEnd.h"

#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/JobWatch.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/join/JoinSteps.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace {

// How a clip is made; the defaults are the first file's.
struct ClipSpec {
  const char* size = "640x360";
  int fps = 25;
  int seconds = 1;
  const char* video = "libx264";
  bool audio = true;
  const char* audioCodec = "aac";
  int sampleRate = 44100;
  int channels = 1;
};

std::vector<std::string> FfmpegArguments(const ClipSpec& c, const std::string& path) {
  const std::string d = std::to_string(c.seconds);
  std::vector<std::string> a = {"-f", "lavfi", "-i",
                                std::string("testsrc=size=") + c.size + ":rate=" + std::to_string(c.fps) + ":d=" + d};
  if (c.audio) {
    a.insert(a.end(),
             {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=" + std::to_string(c.sampleRate) + ":d=" + d, "-ac",
              std::to_string(c.channels), "-c:a", c.audioCodec});
  }
  a.insert(a.end(), {"-c:v", c.video, "-pix_fmt", "yuv420p", "-g", "25", "-bf", "0"});
  if (std::string(c.video) == "libx264") a.insert(a.end(), {"-preset", "ultrafast"});
  a.push_back(path);
  return a;
}

struct MismatchCase {
  const char* name;
  ClipSpec other;
  // Each differing property as the message gives it, in the source language; none: the files match.
  std::vector<const char*> differences;
  bool forcedJoinWorks = true;  // MP4Box joins the pair when forced (it never joins two codecs)
};

void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

class JoinCheck : public EndToEnd, public ::testing::WithParamInterface<MismatchCase> {
 protected:
  QString Make(const QString& name, const ClipSpec& clip) {
    const QString path = mine_.filePath(name);
    tooltest::Ffmpeg(FfmpegArguments(clip, S(path)));
    return path;
  }

  // Runs the join as the job frame does, counting the tools it started.
  JobResult Join(const QStringList& files, const QString& output, bool force, int& toolsStarted) {
    JobContext context(runner(), state_);
    JoinJob job({files, output, force});
    JobWatch watch;
    toolsStarted = 0;
    QObject::connect(&watch, &JobWatch::StepStarted, [&toolsStarted] { ++toolsStarted; });
    return RunJob(job, context, &watch);
  }

  QTemporaryDir mine_{QDir::tempPath() + QStringLiteral("/合并 检查 XXXXXX")};
  Session state_;
};

TEST_P(JoinCheck, ADifferingFileIsRefusedBeforeAnyToolUnlessForced) {
  const MismatchCase& c = GetParam();
  const QString first = Make(QStringLiteral("第一 个.mp4"), ClipSpec{});
  const QString other = Make(QStringLiteral("other 文件.mp4"), c.other);
  const QString output = In(OutDir(), QStringLiteral("合并.mp4"));
  int tools = 0;

  const JobResult plain = Join({first, other}, output, false, tools);
  if (c.differences.empty()) {
    EXPECT_EQ(plain.outcome, JobOutcome::kDone) << S(plain.message);
    EXPECT_TRUE(QFile::exists(output));
    return;
  }
  EXPECT_EQ(plain.outcome, JobOutcome::kRefused);
  EXPECT_EQ(tools, 0) << "a tool ran before the refusal";
  EXPECT_EQ(QDir(OutDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QDir(App()).entryList({QStringLiteral("run-*")}, QDir::Dirs), QStringList());
  // The file's line names it, then every differing property with both values.
  const QString line = plain.message.section(QLatin1Char('\n'), 1, 1);
  EXPECT_TRUE(line.startsWith(other + QStringLiteral("："))) << S(plain.message);
  for (const char* difference : c.differences)
    EXPECT_TRUE(line.contains(QString::fromUtf8(difference))) << difference << " not in: " << S(plain.message);
  EXPECT_EQ(line.count(QStringLiteral("（")), static_cast<qsizetype>(c.differences.size())) << S(line);
  EXPECT_TRUE(plain.message.contains(QStringLiteral("“强制合并视频文件”"))) << S(plain.message);
  EXPECT_FALSE(plain.message.contains(QStringLiteral("--force"))) << S(plain.message);

  const JobResult forced = Join({first, other}, output, true, tools);
  EXPECT_NE(forced.outcome, JobOutcome::kRefused) << S(forced.message);
  EXPECT_GE(tools, 1);
  if (c.forcedJoinWorks) {
    EXPECT_EQ(forced.outcome, JobOutcome::kDone) << S(forced.message);
    EXPECT_TRUE(QFile::exists(output));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, JoinCheck,
    ::testing::Values(
        MismatchCase{"Size", {.size = "320x240"}, {"320×240（第一个文件 640×360）"}},
        MismatchCase{"FrameRate", {.fps = 30}, {"30 fps（第一个文件 25 fps）"}},
        MismatchCase{"SampleRate", {.sampleRate = 22050}, {"22050 Hz（第一个文件 44100 Hz）"}},
        MismatchCase{"Channels", {.channels = 2}, {"2 声道（第一个文件 1 声道）"}},
        MismatchCase{
            "AudioCodec", {.audioCodec = "libmp3lame"}, {"音频 MPEG Audio Layer 3（第一个文件 音频 AAC）"}, false},
        MismatchCase{"VideoCodec", {.video = "mpeg4"}, {"视频 MPEG-4 Visual（第一个文件 视频 AVC）"}, false},
        MismatchCase{"NoAudioTrack", {.audio = false}, {"0 条音轨（第一个文件 1 条音轨）"}},
        MismatchCase{"SeveralAtOnce",
                     {.size = "320x240", .fps = 30, .sampleRate = 22050},
                     {"320×240（第一个文件 640×360）", "30 fps（25 fps）", "22050 Hz（44100 Hz）"}},
        MismatchCase{"OnlyTheLengthDiffers", {.seconds = 2}, {}}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) { return std::string(info.param.name); });

// The command line refuses in the same words, with its own option for forcing, and exits with status 2.
class JoinCheckCommandLine : public clitest::CommandLine {};

TEST_F(JoinCheckCommandLine, RefusesWithStatusTwoAndNamesTheForceOption) {
  Clip(QStringLiteral("a.mp4"), 1);
  tooltest::Ffmpeg(
      FfmpegArguments(ClipSpec{.size = "320x240", .fps = 30, .sampleRate = 22050}, Path(QStringLiteral("small.mp4"))));
  const clitest::Outcome refused = Run({"join", "-o", "j.mp4", "a.mp4", "small.mp4"});
  EXPECT_EQ(refused.exitCode, 2) << S(refused.err);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("small.mp4：")) &&
              refused.err.contains(QStringLiteral("30 fps（25 fps）")))
      << S(refused.err);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << S(refused.err);
  EXPECT_FALSE(QFile::exists(In(QStringLiteral("j.mp4"))));

  const clitest::Outcome forced = Run({"join", "--force", "-o", "j.mp4", "a.mp4", "small.mp4"});
  EXPECT_EQ(forced.exitCode, 0) << S(forced.err);
  EXPECT_TRUE(QFile::exists(In(QStringLiteral("j.mp4"))));
}

}  // namespace
