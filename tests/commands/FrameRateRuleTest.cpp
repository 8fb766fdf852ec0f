// The frame rate rule on its own, and against the real mediainfo on streams x264 wrote without
// B-frames, whose frame rate mediainfo may report doubled.
#include "H264Streams.h"
#include "MediaFixture.h"

#include "commands/FrameRateRule.h"
#include "commands/MediaAnswers.h"
#include "runner/ProcessRunner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace tessello;

namespace {

using From = FrameRateChoice::From;

const QString kFile = QStringLiteral("/视频/clip one.h264");
const QString kRefusal =
    QStringLiteral("无法从“/视频/clip one.h264”读出帧率，请在帧率框中填写帧率（例如 25 或 29.97）。");

TEST(FrameRateRule, TypedThenStreamThenContainerThenMediaInfoThenNothing) {
  const std::optional<H264Timing> pal = H264Timing{1, 50, true};
  const std::optional<H264Timing> ntscNotFixed = H264Timing{1001, 60000, false};
  const std::optional<H264Timing> none;
  const std::optional<double> noIndex;
  const struct {
    const char* name;
    const char* typed;
    std::optional<H264Timing> stream;
    std::optional<double> container;
    const char* answer;
    From from;
    const char* rate;
  } cases[] = {
      {"typed wins over all", "23.976", pal, 30.0, "50.000 \n", From::kTyped, "23.976"},
      {"stream over a doubled answer", "", pal, noIndex, "50.000 \n", From::kStream, "25"},
      {"stream over the container", "", pal, 30.0, "50.000 \n", From::kStream, "25"},
      {"stream, not fixed", "", ntscNotFixed, noIndex, "59.940 \n", From::kStream, "29.97003"},
      {"stream when mediainfo fails", "", pal, noIndex, "File   or   command   not   found", From::kStream, "25"},
      {"a stream rate that would print as 0", "", H264Timing{1000000, 1, false}, 25.0, "25.000 \n", From::kNothing, ""},
      {"below one frame in a million seconds", "", H264Timing{600000, 1, false}, noIndex, "", From::kNothing, ""},
      {"one frame in a million seconds", "", H264Timing{500000, 1, false}, noIndex, "", From::kStream, "0.000001"},
      {"the index of an AVI with empty chunks", "", none, 25.0, "50.000 \n", From::kContainer, "25"},
      {"an index at the NTSC rate", "", none, 30000.0 / 1001, "", From::kContainer, "29.97003"},
      {"an index rate out of range", "", none, 0.0, "24.000 \n", From::kMediaInfo, "24.000"},
      {"mediainfo for a container", "", none, noIndex, "23.976 \n", From::kMediaInfo, "23.976"},
      {"first of two video streams", "", none, noIndex, "25.000 30.000 \n", From::kMediaInfo, "25.000"},
      {"stream timing out of range", "", H264Timing{0, 50, true}, noIndex, "24.000 \n", From::kMediaInfo, "24.000"},
      {"empty answer", "", none, noIndex, "", From::kNothing, ""},
      {"mediainfo fails", "", none, noIndex, "File   or   command   not   found", From::kNothing, ""},
      {"zero rate", "", none, noIndex, "0.000 \n", From::kNothing, ""},
      {"absurd rate", "", none, noIndex, "90000.000 \n", From::kNothing, ""},
      {"a word", "", none, noIndex, "VFR \n", From::kNothing, ""},
  };
  for (const auto& c : cases) {
    const FrameRateChoice choice = ChooseStreamFrameRate(QString::fromLatin1(c.typed), c.stream, c.container,
                                                         QString::fromLatin1(c.answer), kFile);
    EXPECT_EQ(choice.from, c.from) << c.name;
    EXPECT_EQ(choice.rate, c.rate) << c.name;
    EXPECT_EQ(choice.refusal, c.from == From::kNothing ? kRefusal : QString()) << c.name;
  }
}

// Once an AVI's stream is extracted, its own timing comes first, unless it lacks the fixed-rate flag and
// the AVI's index told a rate (x264 given a time base of half the frame time states twice the rate).
TEST(FrameRateRule, TheExtractedStreamsTimingAfterTheContainersIndex) {
  QTemporaryDir dir;
  const QString loose = dir.filePath(QStringLiteral("loose 50.h264"));  // no fixed-rate flag
  const QString fixed = dir.filePath(QStringLiteral("fixed 50.h264"));
  const QString tiny = dir.filePath(QStringLiteral("tiny.h264"));
  ASSERT_EQ(MakeH264Video(loose, QStringLiteral("50"), {"-pix_fmt", "yuv420p"}), QString());
  ASSERT_EQ(MakeH264Video(fixed, QStringLiteral("50"), {"-pix_fmt", "yuv420p", "-x264-params", "force-cfr=1"}),
            QString());
  ASSERT_EQ(
      MakeH264Video(tiny, QStringLiteral("25"), {"-pix_fmt", "yuv420p", "-bsf:v", "h264_metadata=tick_rate=1/1000000"}),
      QString());
  const FrameRateChoice typed{From::kTyped, QStringLiteral("24"), {}};
  const FrameRateChoice index{From::kContainer, QStringLiteral("25"), {}};
  const FrameRateChoice mediaInfo{From::kMediaInfo, QStringLiteral("25.000"), {}};
  const struct {
    const char* name;
    FrameRateChoice planned;
    QString stream;
    From from;
    const char* rate;
  } cases[] = {
      {"typed stays", typed, fixed, From::kTyped, "24"},
      {"an index over loose timing", index, loose, From::kContainer, "25"},
      {"fixed timing over an index", index, fixed, From::kStream, "50"},
      {"loose timing over MediaInfo", mediaInfo, loose, From::kStream, "50"},
      {"no stream", mediaInfo, dir.filePath(QStringLiteral("missing.h264")), From::kMediaInfo, "25.000"},
      {"a tiny rate is refused", mediaInfo, tiny, From::kNothing, ""},
  };
  for (const auto& c : cases) {
    const FrameRateChoice choice = WithStreamTiming(c.planned, c.stream, kFile);
    EXPECT_EQ(choice.from, c.from) << c.name;
    EXPECT_EQ(choice.rate, c.rate) << c.name;
  }
}

class FrameRateAgainstMediaInfo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(media_.ok()) << media_.error().toStdString(); }

  MediaFixture media_;
  ProcessRunner runner_{media_.app(), PlatformProfile::Posix()};
};

// Whatever mediainfo makes of these streams, the rule takes the rate the stream states.
TEST_F(FrameRateAgainstMediaInfo, RawStreamsWithoutBFramesKeepTheirOwnRate) {
  for (const char* rate : {"25", "30"}) {
    const QString path = media_.tempPath(QStringLiteral("media files 媒体/clip %1.h264").arg(rate));
    ASSERT_EQ(MakeH264Video(path, QString::fromLatin1(rate), {"-pix_fmt", "yuv420p", "-bf", "0"}), QString());
    const QString answer = runner_.Output(MediaQuery::kVideoFrameRate, path);
    std::cout << "mediainfo frame rate of a " << rate
              << " fps stream without B-frames: " << answer.trimmed().toStdString() << std::endl;
    RecordProperty(std::string("mediainfo_") + rate, answer.trimmed().toStdString());

    const FrameRateChoice choice = ChooseStreamFrameRate(QString(), ReadH264Timing(path), std::nullopt, answer, path);
    EXPECT_EQ(choice.from, From::kStream) << rate;
    EXPECT_EQ(choice.rate, rate);
  }
}

// An MP4 has no stream timing to read, and mediainfo's rate for it is the one used.
TEST_F(FrameRateAgainstMediaInfo, ContainerTakesMediaInfosRate) {
  const QString answer = runner_.Output(MediaQuery::kVideoFrameRate, media_.media());
  const FrameRateChoice choice =
      ChooseStreamFrameRate(QString(), ReadH264Timing(media_.media()), std::nullopt, answer, media_.media());
  EXPECT_EQ(choice.from, From::kMediaInfo);
  EXPECT_EQ(choice.rate, "25.000");
}

// An AVI's own index tells its rate: the chunks that hold a frame over the duration. ffmpeg writes an
// empty chunk after every frame when the stream's time base is half the frame time, and mediainfo then
// reports twice the rate; a file over 1 GB has an OpenDML index (raw grey frames make one quickly).
TEST_F(FrameRateAgainstMediaInfo, AnAvisIndexCountsFramesNotChunks) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  ASSERT_FALSE(ffmpeg.isEmpty());
  const struct {
    const char* name;
    QStringList arguments;  // ffmpeg's, up to the output
    const char* rate;       // AviFrameRate's, as -fps would take it; nullptr for none
  } cases[] = {
      {"25 fps",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"},
       "25"},
      {"25 fps with an empty chunk after every frame",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-bf", "2",
        "-enc_time_base", "1:50"},
       "25"},
      {"NTSC",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30000/1001:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"},
       "29.97003"},
      {"OpenDML, empty chunks",
       {"-f", "lavfi", "-i", "color=c=gray:size=1920x1080:rate=25", "-frames:v", "540", "-c:v", "rawvideo", "-pix_fmt",
        "gray", "-enc_time_base", "1:50"},
       "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = media_.tempPath(QStringLiteral("media files 媒体/clip.avi"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(ffmpeg, QStringList{"-v", "error", "-nostdin", "-y"} + c.arguments + QStringList{path});
    ASSERT_TRUE(run.waitForFinished(120000) && run.exitCode() == 0) << run.readAll().toStdString();
    const std::optional<double> rate = AviFrameRate(path);
    ASSERT_TRUE(rate.has_value());
    EXPECT_EQ(FrameRateText(*rate), c.rate);
    const FrameRateChoice choice = VideoFrameRate(runner_, QString(), path);
    EXPECT_EQ(choice.from, From::kContainer);
    EXPECT_EQ(choice.rate, c.rate);
    std::cout << c.name << ": mediainfo says "
              << runner_.Output(MediaQuery::kVideoFrameRate, path).trimmed().toStdString() << ", the index " << c.rate
              << std::endl;
    QFile::remove(path);
  }
  EXPECT_FALSE(AviFrameRate(media_.media()).has_value());  // an MP4
  EXPECT_FALSE(AviFrameRate(media_.tempPath(QStringLiteral("missing.avi"))).has_value());
}

}  // namespace
