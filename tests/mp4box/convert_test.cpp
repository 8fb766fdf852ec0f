// Conversions: pixel aspect ratio, hint tracks, 3GPP, and the AVI raw stream for re-wrapping.
#include <gtest/gtest.h>

#include "media_kit.h"

namespace {

TEST(ConvertTest, PixelAspectRatioInContainerAndBitstream) {
  TempFolder dir;
  makeClip(dir / "a.mp4");
  const std::string out = dir / "par.mp4";
  RunResult run = mp4box({dir / "a.mp4", "-par", "1=40:33", "-out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(mediaInfo(out, "Video;%PixelAspectRatio%"), "1.212");
  EXPECT_EQ(decodeErrors(out), "");
  if (videoEncoder() == "libx264") {
    // The stream itself says so too: its raw form, without the container, reads the same.
    ASSERT_EQ(runProgram({"ffmpeg", "-v", "error", "-i", out, "-c", "copy", "-bsf:v", "h264_mp4toannexb", "-f",
                          "h264", dir / "raw.h264"}).exitCode, 0);
    EXPECT_EQ(mediaInfo(dir / "raw.h264", "Video;%PixelAspectRatio%"), "1.212");
  }
  EXPECT_EQ(mediaInfo(dir / "a.mp4", "Video;%PixelAspectRatio%"), "1.000");  // source untouched
}

TEST(ConvertTest, HintTracksAddedThenRemoved) {
  TempFolder dir;
  makeClip(dir / "a.mp4", {.chapters = true});
  RunResult run = mp4box({dir / "a.mp4", "-hint", "-out", dir / "hinted.mp4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(mediaInfo(dir / "hinted.mp4", "Other;%Type% %Format%|"), "Hint RTP|Hint RTP|");
  EXPECT_EQ(decodeErrors(dir / "hinted.mp4"), "");

  run = mp4box({dir / "hinted.mp4", "-unhint", "-out", dir / "plain.mp4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(mediaInfo(dir / "plain.mp4", "Other;%Type%|"), "");
  EXPECT_EQ(mediaInfo(dir / "plain.mp4", "General;%VideoCount% %AudioCount%"), "1 1");
  EXPECT_NE(mediaInfo(dir / "plain.mp4", "Menu;%Chapters_Pos_Begin%"), "");
  EXPECT_EQ(decodeErrors(dir / "plain.mp4"), "");
}

TEST(ConvertTest, ThreeGppBrand) {
  TempFolder dir;
  makeClip(dir / "a.mp4");
  const std::string out = dir / "a.mp4.3gp";
  RunResult run = mp4box({"-3gp", dir / "a.mp4", "-out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(mediaInfo(out, "General;%CodecID%").substr(0, 3), "3gp");
  EXPECT_NE(mediaInfo(out, "General;%Format_Profile%").find("3GPP"), std::string::npos);
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 4000, 40);
  EXPECT_EQ(decodeErrors(out), "");
}

TEST(ConvertTest, AviRawVideoThenMp4AtTheFrameRate) {
  if (videoEncoder() != "libx264") GTEST_SKIP() << "needs H.264 test media";
  TempFolder dir;
  TempFolder app;
  makeClip(dir / "a.avi", {.audio = false});
  RunResult run = mp4box({"-aviraw", "video", dir / "a.avi", "-out", app / "video.h264"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(app.files(), std::vector<std::string>{"video_video.h264"});
  EXPECT_EQ(mediaInfo(app / "video_video.h264", "General;%Format%"), "AVC");

  run = mp4box({"-fps", "25.000\r\n", "-add", app / "video_video.h264", dir / "b.mp4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(mediaInfo(dir / "b.mp4", "Video;%FrameRate% %FrameCount%"), "25.000 100");
  EXPECT_EQ(decodeErrors(dir / "b.mp4"), "");
}

}  // namespace
