// The frame rate rule on its own, and against the real mediainfo on streams x264 wrote without
// B-frames, whose frame rate mediainfo may report doubled.
#include "H264Streams.h"
#include "MediaFixture.h"

#include "commands/FrameRateRule.h"
#include "commands/MediaAnswers.h"
#include "runner/ProcessRunner.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace tessello;

namespace {

using From = FrameRateChoice::From;

const QString kFile = QStringLiteral("/视频/clip one.h264");
const QString kRefusal =
    QStringLiteral("无法从“/视频/clip one.h264”读出帧率，请在帧率框中填写帧率（例如 25 或 29.97）。");

TEST(FrameRateRule, TypedThenStreamThenMediaInfoThenNothing) {
  const std::optional<H264Timing> pal = H264Timing{1, 50, true};
  const std::optional<H264Timing> ntscNotFixed = H264Timing{1001, 60000, false};
  const std::optional<H264Timing> none;
  const struct {
    const char* name;
    const char* typed;
    std::optional<H264Timing> stream;
    const char* answer;
    From from;
    const char* rate;
  } cases[] = {
      {"typed wins over both", "23.976", pal, "50.000 \n", From::kTyped, "23.976"},
      {"stream over a doubled answer", "", pal, "50.000 \n", From::kStream, "25"},
      {"stream, not fixed", "", ntscNotFixed, "59.940 \n", From::kStream, "29.97003"},
      {"stream when mediainfo fails", "", pal, "File   or   command   not   found", From::kStream, "25"},
      {"mediainfo for a container", "", none, "23.976 \n", From::kMediaInfo, "23.976"},
      {"first of two video streams", "", none, "25.000 30.000 \n", From::kMediaInfo, "25.000"},
      {"stream timing out of range", "", H264Timing{0, 50, true}, "24.000 \n", From::kMediaInfo, "24.000"},
      {"empty answer", "", none, "", From::kNothing, ""},
      {"mediainfo fails", "", none, "File   or   command   not   found", From::kNothing, ""},
      {"zero rate", "", none, "0.000 \n", From::kNothing, ""},
      {"absurd rate", "", none, "90000.000 \n", From::kNothing, ""},
      {"a word", "", none, "VFR \n", From::kNothing, ""},
  };
  for (const auto& c : cases) {
    const FrameRateChoice choice =
        ChooseStreamFrameRate(QString::fromLatin1(c.typed), c.stream, QString::fromLatin1(c.answer), kFile);
    EXPECT_EQ(choice.from, c.from) << c.name;
    EXPECT_EQ(choice.rate, c.rate) << c.name;
    EXPECT_EQ(choice.refusal, c.from == From::kNothing ? kRefusal : QString()) << c.name;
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

    const FrameRateChoice choice = ChooseStreamFrameRate(QString(), ReadH264Timing(path), answer, path);
    EXPECT_EQ(choice.from, From::kStream) << rate;
    EXPECT_EQ(choice.rate, rate);
  }
}

// An MP4 has no stream timing to read, and mediainfo's rate for it is the one used.
TEST_F(FrameRateAgainstMediaInfo, ContainerTakesMediaInfosRate) {
  const QString answer = runner_.Output(MediaQuery::kVideoFrameRate, media_.media());
  const FrameRateChoice choice =
      ChooseStreamFrameRate(QString(), ReadH264Timing(media_.media()), answer, media_.media());
  EXPECT_EQ(choice.from, From::kMediaInfo);
  EXPECT_EQ(choice.rate, "25.000");
}

}  // namespace
