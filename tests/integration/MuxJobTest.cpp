// The mux job end to end with the real tools: a raw H.264 stream, AAC and MP3 audio with a delay, SubRip
// subtitles, a chapter list in the editor's format and a v2 timecode file become one MP4; an old output is
// replaced only by a finished result.
#include "EndToEnd.h"

#include "commands/ChapterList.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/mux/MuxSteps.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class MuxJobEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    inputs_ = In(OutDir(), QStringLiteral("输入 it's"));
    ASSERT_TRUE(QDir().mkpath(inputs_));
    video_ = In(inputs_, QStringLiteral("画面 clip.264"));
    tooltest::Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "libx264", "-bf", "2",
                      "-g", "25", "-f", "h264", S(video_)});
    audio_ = In(inputs_, QStringLiteral("声音 one.aac"));
    tooltest::Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "aac", "-f", "adts", S(audio_)});
    audio2_ = In(inputs_, QStringLiteral("second.mp3"));
    tooltest::Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=2", "-c:a", "libmp3lame", S(audio2_)});
    subtitles_ = In(inputs_, QStringLiteral("字幕.srt"));
    tooltest::WriteFile(S(subtitles_), "1\r\n00:00:00,500 --> 00:00:01,200\r\nHello\r\n\r\n");
    chapters_ = In(inputs_, QStringLiteral("章节 list.txt"));
    const QByteArray list = ChapterListText({{"00:00:00.000", "Intro"}, {"00:00:01.000", "Second part"}});
    tooltest::WriteFile(S(chapters_), list.toStdString());
    // 50 frames: the first 25 at 25 fps, the next 25 at 50 fps.
    timecodes_ = In(inputs_, QStringLiteral("tc v2.txt"));
    std::string v2 = "# timecode format v2\r\n";
    double t = 0;
    for (int i = 0; i < 50; ++i) {
      v2 += std::to_string(t) + "\r\n";
      t += i < 25 ? 40.0 : 20.0;
    }
    tooltest::WriteFile(S(timecodes_), v2);
  }

  // Refusal, steps, the remaining waits and the promise, as the job frame runs them.
  JobResult Run(const MuxRecord& record) {
    JobContext context(runner(), state_);
    MuxJob job(record);
    return RunJob(job, context);
  }

  MuxRecord Everything(const QString& output) const {
    MuxRecord record;
    record.video = video_;
    record.audio = audio_;
    record.audio2 = audio2_;
    record.delay = QStringLiteral("1");
    record.subtitles = subtitles_;
    record.chapters = chapters_;
    record.timecodes = timecodes_;
    record.timecodeHeader = FirstLineOf(timecodes_);
    record.output = output;
    return record;
  }

  void ExpectNoScratchFiles() const {
    for (const char* name : {"test.mp4", "file.bat"})
      EXPECT_FALSE(QFileInfo::exists(In(App(), QString::fromLatin1(name)))) << name;
    EXPECT_EQ(Matching(App(), QStringLiteral("run-*")), QStringList());
    EXPECT_EQ(QDir(OutDir()).entryList({QStringLiteral(".~ts-*")}, QDir::Files | QDir::Hidden), QStringList());
  }

  Session state_;
  QString inputs_, video_, audio_, audio2_, subtitles_, chapters_, timecodes_;
};

TEST_F(MuxJobEndToEnd, EveryKindOfStreamLandsInOneFile) {
  const QString output = In(OutDir(), QStringLiteral("封装 result.mp4"));
  const JobResult result = Run(Everything(output));
  ASSERT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
  const std::string out = S(output);
  ASSERT_TRUE(tooltest::Exists(out));
  EXPECT_EQ(tooltest::DecodeErrors(out), "");
  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", out), "1");
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", out), "2");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", out), "50");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameRate_Mode%", out), "VFR");
  EXPECT_NE(tooltest::MediaInfo("General;%TextCount%", out), "");
  EXPECT_NE(tooltest::MediaInfo("General;%MenuCount%", out), "");
  // The delayed audio is the first audio track: it starts one second in.
  const std::string start = tooltest::Probe("stream=start_time", out, "a:0");
  EXPECT_NEAR(std::stod(start), 1.0, 0.05) << start;
  ExpectNoScratchFiles();
}

TEST_F(MuxJobEndToEnd, AnOldOutputIsReplacedOnlyByAFinishedResult) {
  const QString output = In(OutDir(), QStringLiteral("old.mp4"));
  tooltest::WriteFile(S(output), "the user's old file");

  // A subtitle file that is not one: mp4box fails, the job stops, the old file stays as it was.
  const QString broken = In(inputs_, QStringLiteral("broken.srt"));
  tooltest::WriteFile(S(broken), "not a subtitle at all\x01\x02");
  MuxRecord failing = Everything(output);
  failing.subtitles = broken;
  EXPECT_EQ(Run(failing).outcome, JobOutcome::kFailed);
  EXPECT_EQ(tooltest::ReadFile(S(output)), "the user's old file");
  ExpectNoScratchFiles();

  MuxRecord plain;
  plain.video = video_;
  plain.audio = audio_;
  plain.output = output;
  EXPECT_EQ(Run(plain).outcome, JobOutcome::kDone);
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", S(output)), "1");
  ExpectNoScratchFiles();
}

// With the rate box empty a raw stream is muxed at its own rate (MediaInfo reads 50 and 60 from these
// x264 streams without B-frames), and a stream that tells no rate is refused before any tool runs.
TEST_F(MuxJobEndToEnd, ARawStreamIsMuxedAtItsOwnRate) {
  for (const int fps : {25, 30}) {
    MuxRecord record;
    record.video =
        MakeSource(QStringLiteral("raw %1.h264").arg(fps), SourceClip{.seconds = 2, .fps = fps, .audio = false});
    record.output = In(OutDir(), QStringLiteral("at %1.mp4").arg(fps));
    const JobResult result = Run(record);
    ASSERT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
    EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount% %FrameRate%", S(record.output)),
              std::to_string(2 * fps) + " " + std::to_string(fps) + ".000");
  }
  MuxRecord unknown;
  unknown.video = In(OutDir(), QStringLiteral("no timing.h264"));
  tooltest::WriteFile(S(unknown.video), std::string("\0\0\0\1") + std::string(4000, '\x55'));
  unknown.output = In(OutDir(), QStringLiteral("never.mp4"));
  const JobResult refused = Run(unknown);
  EXPECT_EQ(refused.outcome, JobOutcome::kRefused);
  EXPECT_TRUE(refused.message.contains(unknown.video)) << S(refused.message);
  EXPECT_FALSE(QFileInfo::exists(unknown.output));
  ExpectNoScratchFiles();
}

}  // namespace
