// The extract job itself, run with the real tools on a clip with video, two audio tracks, a subtitle
// track and chapters, named with spaces and Chinese: every option ticked, each output read back with
// mediainfo and ffprobe, the source unchanged and nothing left beside it.

#include "EndToEnd.h"

#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/Session.h"
#include "operations/extract/ExtractSteps.h"
#include "tool_test_support.h"

#include <QDir>

namespace {

class ExtractWholeJob : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    SourceClip clip{.seconds = 3, .subtitles = true, .secondAudio = true};
    clip.chapters = {{0, QStringLiteral("Intro")}, {1000, QStringLiteral("Part: A=1")}, {2000, QStringLiteral("结尾")}};
    source_ = MakeSource(QStringLiteral("章节 two audio.mp4"), clip);
  }

  // Runs the job as Start does: refusal first, then the steps, then the promises judged.
  void RunJob(RemoveChoice remove, bool everyCheck) {
    ExtractRecord record{source_, OutDir(), remove, {}};
    record.extract.fill(everyCheck);
    ExtractJob job(record);
    // One context for the fixture: the serials move on from job to job.
    if (!context_) context_ = std::make_unique<JobContext>(runner(), state_);
    JobContext& context = *context_;
    ASSERT_EQ(job.Refusal(context), "");
    JobRun run(context);
    job.RunSteps(run);
    run.WaitForRemaining();
    run.Commit();
    EXPECT_EQ(run.BrokenPromise(), "");
    EXPECT_EQ(run.Skipped(), QStringList{});
  }
  std::string Out(const char* name) const { return S(In(OutDir(), QString::fromUtf8(name))); }

  QString source_;
  Session state_;
  std::unique_ptr<JobContext> context_;
};

TEST_F(ExtractWholeJob, EveryOptionThenRemoveVideoInASecondJob) {
  RunJob(RemoveChoice::kAudio, true);
  EXPECT_EQ(context_->Serials().extract, 9);
  const QStringList expected = {"0Video.mp4", "1chapter.txt", "2tcv1.txt",   "2tcv2.txt",  "3.srt",
                                "3.ttxt",     "4dumpA.mp4",   "4dumpR2.aac", "5dumpA.mp4", "5dumpR3.aac",
                                "6dumpV.mp4", "7dumpV.avi",   "8dumpR1.h264"};
  QStringList made = QDir(OutDir()).entryList(QDir::Files, QDir::Name);
  QStringList sorted = expected;
  sorted.sort();
  EXPECT_EQ(made, sorted);

  // Every audio track removed, the video and the subtitles kept.
  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", Out("0Video.mp4")), "1");
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", Out("0Video.mp4")), "");
  EXPECT_EQ(tooltest::DecodeErrors(Out("0Video.mp4")), "");

  EXPECT_EQ(tooltest::ReadFile(Out("1chapter.txt")),
            "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\n"
            "CHAPTER02=00:00:01.000\r\nCHAPTER02NAME=Part: A=1\r\n"
            "CHAPTER03=00:00:02.000\r\nCHAPTER03NAME=" +
                std::string("结尾") + "\r\n\r\n");

  EXPECT_EQ(tooltest::ReadFile(Out("2tcv1.txt")).rfind("# timecode format v1", 0), 0u);
  const std::string v2 = tooltest::ReadFile(Out("2tcv2.txt"));
  EXPECT_EQ(v2.rfind("# timecode format v2", 0), 0u);
  EXPECT_NE(v2.find("40"), std::string::npos) << v2;  // 25 fps: the second frame at 40 ms

  const std::string srt = tooltest::ReadFile(Out("3.srt"));
  EXPECT_NE(srt.find("00:00:00,500 --> 00:00:01,500"), std::string::npos) << srt;
  EXPECT_NE(srt.find("World"), std::string::npos) << srt;
  EXPECT_NE(tooltest::ReadFile(Out("3.ttxt")).find("Hello"), std::string::npos);

  // One audio track per number; the two are told apart by their tone's track id in the raw name.
  for (const char* single : {"4dumpA.mp4", "5dumpA.mp4"}) {
    EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", Out(single)), "") << single;
    EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", Out(single)), "1") << single;
    EXPECT_EQ(tooltest::DecodeErrors(Out(single)), "") << single;
  }
  for (const char* raw : {"4dumpR2.aac", "5dumpR3.aac"}) {
    EXPECT_EQ(tooltest::Probe("stream=codec_name", Out(raw), "a:0"), "aac") << raw;
  }

  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", Out("6dumpV.mp4")), "1");
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", Out("6dumpV.mp4")), "");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", Out("7dumpV.avi")), "75");
  EXPECT_EQ(tooltest::Probe("stream=codec_name", Out("8dumpR1.h264"), "v:0"), "h264");
  EXPECT_EQ(tooltest::DecodeErrors(Out("8dumpR1.h264")), "");

  // The serial goes on from 9; every video track removed, both audio tracks kept.
  RunJob(RemoveChoice::kVideo, false);
  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", Out("9Audio.mp4")), "");
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", Out("9Audio.mp4")), "2");
  EXPECT_EQ(context_->Serials().extract, 10);
}

}  // namespace
