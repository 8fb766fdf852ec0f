// The mux and convert tabs on streams the other tabs produced: extracted raw video, audio and subtitles
// put back together with a delay and chapters; AVI to MP4 through the scratch raw stream in <app>;
// MP4-to-MP4 conversions fed by the track id query.

#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "tool_test_support.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

TEST_F(EndToEnd, ExtractedStreamsMuxBackWithDelaySubtitlesAndChapters) {
  const QString source = MakeSource(QStringLiteral("原片 it's.mp4"), SourceClip{.seconds = 3, .subtitles = true});
  auto ids = [&](const char* query) {
    QStringList texts;
    for (const int id : TrackIds(runner().Qkg(runner().Output(query, source))).value_or(QList<int>{}))
      texts.append(QString::number(id));
    return texts;
  };
  const QStringList video = ids(MediaQuery::kVideoId), audio = ids(MediaQuery::kAudioId),
                    text = ids(MediaQuery::kTextId);
  ASSERT_EQ(video.size(), 1);
  ASSERT_EQ(audio.size(), 1);
  ASSERT_EQ(text.size(), 1);

  // Extract tab: raw video moved out as 0dumpR*, audio as 1dumpA.mp4, subtitles as 2.srt.
  Run(box().Track(TrackOption::kRaw, video.first(), source, QString()));
  runner().MoveWithXcopy(In(OutDir(), QStringLiteral("0dumpR*")),
                         source.left(source.size() - 4) + QStringLiteral("_track*"));
  const QStringList raw = Matching(OutDir(), QStringLiteral("0dumpR*"));
  ASSERT_EQ(raw.size(), 1);
  Run(box().Track(TrackOption::kSingle, audio.first(), source, In(OutDir(), QStringLiteral("1dumpA"))));
  Run(box().Track(TrackOption::kSrt, text.first(), source, In(OutDir(), QStringLiteral("2.srt"))));
  const QString chapters = In(OutDir(), QStringLiteral("章节 list.txt"));
  tooltest::WriteFile(S(chapters),
                      "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Opening\r\n"
                      "CHAPTER02=00:00:01.500\r\nCHAPTER02NAME=Second part\r\n");

  // Mux tab: video with audio, the delay, subtitles, chapters; the frame rate from the source's answer.
  const QString fps = runner().Qkg(runner().Output(MediaQuery::kVideoFrameRate, source));
  const QString output = In(OutDir(), QStringLiteral("混流 it's.mp4"));
  Run(box().FpsAdd(fps, In(OutDir(), raw.first()), In(OutDir(), QStringLiteral("1dumpA.mp4")), output));
  Run(box().Delay(2, QStringLiteral("1000"), output));
  Run(box().Add(In(OutDir(), QStringLiteral("2.srt")), output));
  Run(box().Chap(chapters, output));

  ASSERT_TRUE(QFileInfo::exists(output));
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  EXPECT_EQ(tooltest::MediaInfo("General;%VideoCount% %AudioCount% %TextCount%", S(output)), "1 1 1");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "75");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameRate%", S(output)), "25.000");
  // The audio starts a second late (less the encoder's priming samples, a few tens of milliseconds).
  EXPECT_NEAR(std::stod(tooltest::Probe("stream=start_time", S(output), "a")), 1.0, 0.05);
  const std::string report = tooltest::RunProgram({"mediainfo", S(output)}).out;
  EXPECT_NE(report.find(": Opening\n"), std::string::npos) << report;
  EXPECT_NE(report.find(": Second part\n"), std::string::npos) << report;
}

TEST_F(EndToEnd, AviToMp4ThroughTheScratchRawStream) {
  const QString avi = MakeSource(QStringLiteral("视频 it's.avi"), SourceClip{.seconds = 3, .audio = false});
  const QString fps = runner().Qkg(runner().Output(MediaQuery::kVideoFrameRate, avi));
  const QString output = In(OutDir(), QStringLiteral("转换 out.mp4"));

  // Convert tab, AVI to MP4: the raw stream goes to <app>/video_video.h264 and is deleted afterwards.
  Run(box().AviRaw(avi, In(App(), QStringLiteral("video.h264"))));
  const QString scratch = In(App(), QStringLiteral("video_video.h264"));
  ASSERT_TRUE(QFileInfo::exists(scratch));
  EXPECT_FALSE(QFileInfo::exists(In(App(), QStringLiteral("video.h264"))));
  Run(box().FpsAdd(fps, scratch, QString(), output));
  QFile::remove(scratch);

  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "75");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameRate%", S(output)), "25.000");
}

struct ConvertCase {
  const char* name;
  const char* outputName;
  // The command, given the builders, the source, the video track id and the output.
  std::function<QString(const Mp4BoxCommands&, const QString&, const QString&, const QString&)> command;
  const char* query;     // mediainfo's answer that shows the change
  const char* expected;  // how that answer begins
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class ConvertJob : public EndToEnd, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertJob, Mp4ToMp4) {
  const ConvertCase& c = GetParam();
  const QString source = MakeSource(QStringLiteral("源 it's.mp4"), SourceClip{.seconds = 2});
  // The id is pasted without its line end (the tool's answer is "1" and a line end).
  const QString id = runner().Qkg(runner().Output(MediaQuery::kVideoId, source));
  const QString output = In(OutDir(), QString::fromUtf8(c.outputName));
  Run(c.command(box(), source, id, output));
  ASSERT_TRUE(QFileInfo::exists(output));
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  const std::string answer = tooltest::MediaInfo(c.query, S(output));
  EXPECT_EQ(answer.rfind(c.expected, 0), 0u) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ConvertJob,
    ::testing::Values(ConvertCase{"PixelAspectRatio", "宽高 it's.mp4",
                                  [](const Mp4BoxCommands& b, const QString& s, const QString& id, const QString& o) {
                                    return b.Par(s, id, QStringLiteral("40"), QStringLiteral("33"), o);
                                  },
                                  "Video;%PixelAspectRatio%", "1.212"},
                      ConvertCase{"ThreeGp", "手机 it's.3gp",
                                  [](const Mp4BoxCommands& b, const QString& s, const QString&, const QString& o) {
                                    return b.ThreeGp(s, o);
                                  },
                                  "General;%Format_Profile%", "3GPP Media"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
