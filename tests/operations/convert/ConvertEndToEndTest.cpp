// The convert job end to end: the real runner, mp4box, avc2avi and MediaInfo on clips made by ffmpeg.
// Each conversion's result is inspected; the sources stay byte for byte as they were, and no raw
// stream is left in the program folder.
#include "EndToEnd.h"

#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertSteps.h"
#include "tool_test_support.h"

#include <QFile>
#include <QFileInfo>

namespace {

class ConvertEndToEnd : public EndToEnd {
 protected:
  // Runs the job as the frame does; it must end in real success.
  void Convert(const ConvertRecord& record) {
    Session state;
    JobContext context(runner(), state);
    ConvertJob job(record);
    const JobResult result = RunJob(job, context);
    EXPECT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
  }
  void TearDown() override {
    EXPECT_EQ(Matching(App(), QStringLiteral("*.h264")), QStringList()) << "a raw stream was left in <app>";
    EndToEnd::TearDown();
  }
  static ConvertRecord Record(const QString& source, const QString& output) {
    ConvertRecord record;
    record.source = source;
    record.output = output;
    return record;
  }
  static std::string Info(const char* inform, const QString& file) { return tooltest::MediaInfo(inform, S(file)); }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(ConvertEndToEnd, AviToMp4AtTheSourcesRateAndAtATypedRate) {
  const QString avi = MakeSource(QStringLiteral("视频 it's.avi"), SourceClip{.seconds = 3, .audio = false});
  const QString same = In(OutDir(), QStringLiteral("同速 it's.mp4"));
  Convert(Record(avi, same));
  EXPECT_EQ(tooltest::DecodeErrors(S(same)), "");
  EXPECT_EQ(Info("Video;%FrameCount% %FrameRate%", same), "75 25.000");

  ConvertRecord faster = Record(avi, In(OutDir(), QStringLiteral("快 it's.MP4")));
  faster.frameRate = QStringLiteral("50");
  Convert(faster);
  EXPECT_EQ(Info("Video;%FrameCount% %FrameRate%", faster.output), "75 50.000");
  EXPECT_EQ(Info("General;%Format%", faster.output), "MPEG-4");
}

// ffmpeg writes an empty chunk after every frame when the stream's time base is half the frame time:
// MediaInfo then reads 50 fps from an AVI of 25, and the MP4 at that rate would last half as long. The
// extracted stream's timing and the AVI's index both say 25.
TEST_F(ConvertEndToEnd, AnAviWithTwoChunksAFrameKeepsItsRateAndLength) {
  const QString avi = In(OutDir(), QStringLiteral("两块 it's.avi"));
  tooltest::Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "8", "-c:v", "libx264", "-pix_fmt",
                    "yuv420p", "-bf", "2", "-enc_time_base", "1:50", S(avi)});
  ASSERT_EQ(Info("Video;%FrameRate% %FrameCount%", avi), "50.000 400");  // what MediaInfo makes of it
  const QString mp4 = In(OutDir(), QStringLiteral("两块 it's.mp4"));
  Convert(Record(avi, mp4));
  EXPECT_EQ(Info("Video;%FrameRate% %FrameCount%", mp4), "25.000 200");
  EXPECT_NEAR(std::stoi(Info("General;%Duration%", mp4)), 8000, 100);
  EXPECT_EQ(tooltest::DecodeErrors(S(mp4)), "");
}

TEST_F(ConvertEndToEnd, RawH264ToAviAtTheTypedRateAndAtTheStreamsOwnRate) {
  const QString raw = MakeSource(QStringLiteral("原始 it's.h264"), SourceClip{.seconds = 2, .audio = false});
  ConvertRecord typed = Record(raw, In(OutDir(), QStringLiteral("输出 it's.avi")));
  typed.frameRate = QStringLiteral("25");
  Convert(typed);
  EXPECT_EQ(Info("General;%Format%", typed.output), "AVI");
  EXPECT_EQ(tooltest::DecodeErrors(S(typed.output)), "");
  EXPECT_EQ(Info("Video;%Format% %FrameCount% %FrameRate%", typed.output), "AVC 50 25.000");

  // Without a typed rate the stream's own timing tells it; MediaInfo reads twice the real rate from
  // x264's raw streams without B-frames, and that reading is not taken.
  const QString untyped = In(OutDir(), QStringLiteral("默认 it's.avi"));
  Convert(Record(raw, untyped));
  EXPECT_EQ(Info("Video;%FrameCount% %FrameRate%", untyped), "50 25.000");
}

TEST_F(ConvertEndToEnd, PixelAspectRatio) {
  const QString source = MakeSource(QStringLiteral("源 it's.mp4"), SourceClip{.seconds = 2});
  ConvertRecord record = Record(source, In(OutDir(), QStringLiteral("宽高 it's.mp4")));
  record.sarWidth = QStringLiteral("40");
  record.sarHeight = QStringLiteral("33");
  Convert(record);
  EXPECT_EQ(tooltest::DecodeErrors(S(record.output)), "");
  EXPECT_EQ(Info("Video;%PixelAspectRatio%", record.output), "1.212");
  EXPECT_EQ(Info("General;%VideoCount% %AudioCount%", record.output), "1 1");
}

TEST_F(ConvertEndToEnd, HintTracksAddedThenRemoved) {
  const QString source = MakeSource(QStringLiteral("源 it's.mp4"), SourceClip{.seconds = 2});
  ConvertRecord hint = Record(source, In(OutDir(), QStringLiteral("流 it's.mp4")));
  hint.addHint = true;
  Convert(hint);
  EXPECT_EQ(Info("Other;%Type%/%Format% ", hint.output), "Hint/RTP Hint/RTP ");  // one per media track

  ConvertRecord unhint = Record(hint.output, In(OutDir(), QStringLiteral("无流 it's.mp4")));
  unhint.removeHint = true;
  const QByteArray hinted = Bytes(hint.output);
  Convert(unhint);
  EXPECT_EQ(Info("General;%OtherCount%|%VideoCount% %AudioCount%", unhint.output), "|1 1");
  EXPECT_EQ(tooltest::DecodeErrors(S(unhint.output)), "");
  EXPECT_TRUE(Bytes(hint.output) == hinted) << "the hinted source was changed";
}

TEST_F(ConvertEndToEnd, ThreeGppKeepsNoFileInformation) {
  const QString plain = MakeSource(QStringLiteral("源 it's.mp4"), SourceClip{.seconds = 2});
  // A tagged copy with a cover, kept outside the source folder, whose bytes are checked here.
  const QString cover = In(OutDir(), QStringLiteral("cover.png"));
  tooltest::Ffmpeg({"-f", "lavfi", "-i", "color=red:s=64x64", "-frames:v", "1", S(cover)});
  const QString tagged = In(OutDir(), QStringLiteral("带标签 it's.mp4"));
  tooltest::Ffmpeg({"-i", S(plain), "-i", S(cover), "-map", "0", "-map", "1", "-c", "copy", "-disposition:v:1",
                    "attached_pic", "-metadata", "title=片名", "-metadata", "artist=Someone", "-metadata",
                    "album=Album", S(tagged)});
  ASSERT_EQ(Info("General;%Title%|%Performer%|%Album%|%Cover%", tagged), "片名|Someone|Album|Yes");
  const QByteArray before = Bytes(tagged);

  ConvertRecord record = Record(tagged, In(OutDir(), QStringLiteral("手机 it's")));
  record.threeGpp = true;
  Convert(record);
  const QString made = record.output + QStringLiteral(".3gp");
  ASSERT_TRUE(QFileInfo::exists(made));
  EXPECT_EQ(Info("General;%Format_Profile%", made).rfind("3GPP", 0), 0u);
  EXPECT_EQ(Info("General;%Title%|%Performer%|%Album%|%Cover%", made), "|||");
  EXPECT_EQ(Info("General;%VideoCount% %AudioCount%", made), "1 1");
  EXPECT_EQ(tooltest::DecodeErrors(S(made)), "");
  EXPECT_TRUE(Bytes(tagged) == before) << "the tagged source was changed";

  // A name that already ends in .3gp is used as it is.
  ConvertRecord named = Record(plain, In(OutDir(), QStringLiteral("手机2.3gp")));
  named.threeGpp = true;
  Convert(named);
  EXPECT_TRUE(QFileInfo::exists(named.output));
  EXPECT_FALSE(QFileInfo::exists(named.output + QStringLiteral(".3gp")));
}

}  // namespace
