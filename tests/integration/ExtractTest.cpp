// The extract tab's steps on one source with video, audio and a subtitle track: track ids asked through
// Output and Qkg feed the MP4Box lines; raw streams written beside the source are moved away by xcopy.

#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "tool_test_support.h"

#include <QFileInfo>

namespace {

class ExtractJob : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    source_ = MakeSource(QStringLiteral("字幕 it's clip.mp4"), SourceClip{.seconds = 3, .subtitles = true});
  }
  // The first character of the id answer, as the job takes the video track id.
  QString FirstId(const char* queryTemplate) {
    const std::optional<QList<int>> ids = TrackIds(runner().Qkg(runner().Output(queryTemplate, source_)));
    return ids && !ids->isEmpty() ? QString::number(ids->first()) : QString();
  }
  QString Out(const QString& name) const { return In(OutDir(), name); }

  QString source_;
};

TEST_F(ExtractJob, TrackIdsComeFromMediaInfo) {
  EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kVideoId, source_))), QList<int>{1});
  EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kAudioId, source_))), QList<int>{2});
  EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kTextId, source_))), QList<int>{3});
  const std::optional<qint64> video = DurationMs(MediaQuery::kVideoDuration, source_);
  const std::optional<qint64> audio = DurationMs(MediaQuery::kAudioDuration, source_);
  ASSERT_TRUE(video && audio);
  EXPECT_NEAR(*video, 3000, 50);
  EXPECT_NEAR(*audio, 3000, 100);
}

TEST_F(ExtractJob, SubtitleAsSrtForEveryTextTrack) {
  const std::optional<QList<int>> textIds = TrackIds(runner().Qkg(runner().Output(MediaQuery::kTextId, source_)));
  ASSERT_TRUE(textIds && !textIds->isEmpty());
  int serial = 0;
  for (const int id : *textIds) {
    Run(box().Track(TrackOption::kSrt, QString::number(id), source_,
                    Out(QString::number(serial) + QStringLiteral(".srt"))));
    ++serial;
  }
  const std::string srt = tooltest::ReadFile(S(Out(QStringLiteral("0.srt"))));
  EXPECT_NE(srt.find("00:00:00,500 --> 00:00:01,500"), std::string::npos) << srt;
  EXPECT_NE(srt.find("Hello"), std::string::npos) << srt;
  EXPECT_NE(srt.find("00:00:02,000 --> 00:00:02,800"), std::string::npos) << srt;
  EXPECT_NE(srt.find("World"), std::string::npos) << srt;
}

struct TrackCase {
  const char* name;
  TrackOption option;      // the MP4Box track option
  const char* idQuery;     // whose id it is given
  const char* outputBase;  // -out "<dir>/<base>" as the job writes it
  const char* written;     // the file the job then looks for
  const char* videoCount;  // mediainfo's video and audio stream counts of that file
  const char* audioCount;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class ExtractTrack : public ExtractJob, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(ExtractTrack, WritesTheFileTheJobLooksFor) {
  const TrackCase& c = GetParam();
  Run(box().Track(c.option, FirstId(c.idQuery), source_, Out(QString::fromLatin1(c.outputBase))));
  const QString written = Out(QString::fromLatin1(c.written));
  ASSERT_TRUE(QFileInfo::exists(written)) << c.written;
  EXPECT_EQ(tooltest::DecodeErrors(S(written)), "");
  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount%", S(written)), c.videoCount);
  EXPECT_EQ(tooltest::MediaInfo("General;%AudioCount%", S(written)), c.audioCount);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExtractTrack,
    ::testing::Values(
        TrackCase{"RemoveVideo", TrackOption::kRemove, MediaQuery::kVideoId, "0Audio.mp4", "0Audio.mp4", "", "1"},
        TrackCase{"RemoveAudio", TrackOption::kRemove, MediaQuery::kAudioId, "0Video.mp4", "0Video.mp4", "1", ""},
        TrackCase{"SingleAudio", TrackOption::kSingle, MediaQuery::kAudioId, "2dumpA", "2dumpA.mp4", "", "1"},
        TrackCase{"SingleVideo", TrackOption::kSingle, MediaQuery::kVideoId, "4dumpV", "4dumpV.mp4", "1", ""},
        TrackCase{"VideoAsAvi", TrackOption::kAvi, MediaQuery::kVideoId, "5dumpV", "5dumpV.avi", "1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// -raw writes <stem>_track<id>.* beside the source; the job moves it to <dir>/<n>dumpR* and the convert
// tab turns that raw H.264 into an AVI with avc2avi at the source's frame rate.
TEST_F(ExtractJob, RawVideoMovedOutThenWrappedAsAviByAvc2avi) {
  const QString videoId = FirstId(MediaQuery::kVideoId);
  ASSERT_EQ(videoId, QStringLiteral("1"));
  Run(box().Track(TrackOption::kRaw, videoId, source_, QString()));
  const QString stem = source_.left(source_.size() - 4);
  runner().MoveWithXcopy(In(OutDir(), QStringLiteral("0dumpR*")), stem + QStringLiteral("_track*"));
  const QStringList raw = Matching(OutDir(), QStringLiteral("0dumpR*"));
  ASSERT_EQ(raw.size(), 1) << S(raw.join(QLatin1Char(' ')));

  // The convert job pastes the frame-rate answer, its line end removed, after -f.
  const QString fps = runner().Qkg(runner().Output(MediaQuery::kVideoFrameRate, source_));
  EXPECT_EQ(fps.toDouble(), 25.0) << S(fps);
  const QString avi = Out(QStringLiteral("原始 it's.avi"));
  Run(Tool(QStringLiteral("avc2avi")) + QStringLiteral(" -f ") + fps + QStringLiteral(" -c X264 -i ") +
      Quoted(In(OutDir(), raw.first())) + QStringLiteral(" -o ") + Quoted(avi));
  ASSERT_TRUE(QFileInfo::exists(avi));
  EXPECT_EQ(tooltest::DecodeErrors(S(avi)), "");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(avi)), "75");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameRate%", S(avi)), "25.000");
}

}  // namespace
