// Conversions: pixel aspect ratio, hint tracks, 3GPP, and the AVI raw stream for re-wrapping.
#include <gtest/gtest.h>

#include "media_kit.h"

namespace {

// The -par value sets track 1 to a 40:33 pixel aspect ratio, and MediaInfo gives the ratio with
// three decimals, so 40 divided by 33 (1.2121...) reads as "1.212".
TEST(ConvertTest, PixelAspectRatioInContainerAndBitstream) {
  ScratchDir dir;
  makeClip(dir / "a.mp4");
  const std::string out = dir / "par.mp4";
  RunResult run = mp4box({dir / "a.mp4", "-par", "1=40:33", "-out", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("Video;%PixelAspectRatio%", out), "1.212");
  EXPECT_EQ(DecodeErrors(out), "");
  // Only for libx264 output is the stream copied out to Annex B raw H.264, so a ratio kept only in
  // the container atom would read differently there.
  if (videoEncoder() == "libx264") {
    // The stream itself says so too: its raw form, without the container, reads the same.
    ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", out, "-c", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264",
                          dir / "raw.h264"})
                  .exit_code,
              0);
    EXPECT_EQ(MediaInfo("Video;%PixelAspectRatio%", dir / "raw.h264"), "1.212");
  }
  EXPECT_EQ(MediaInfo("Video;%PixelAspectRatio%", dir / "a.mp4"), "1.000");  // source untouched
}

TEST(ConvertTest, HintTracksAddedThenRemoved) {
  ScratchDir dir;
  // The clip carries chapters so the -unhint step can show that removing the hint tracks leaves
  // the chapters, video and audio in place.
  makeClip(dir / "a.mp4", {.chapters = true});
  RunResult run = mp4box({dir / "a.mp4", "-hint", "-out", dir / "hinted.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // MediaInfo lists each hint track as one Other stream ending in "|", so this answer means
  // exactly two RTP hint tracks were added.
  EXPECT_EQ(MediaInfo("Other;%Type% %Format%|", dir / "hinted.mp4"), "Hint RTP|Hint RTP|");
  EXPECT_EQ(DecodeErrors(dir / "hinted.mp4"), "");

  run = mp4box({dir / "hinted.mp4", "-unhint", "-out", dir / "plain.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // An empty answer means no Other stream remains at all.
  EXPECT_EQ(MediaInfo("Other;%Type%|", dir / "plain.mp4"), "");
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", dir / "plain.mp4"), "1 1");
  EXPECT_NE(MediaInfo("Menu;%Chapters_Pos_Begin%", dir / "plain.mp4"), "");
  EXPECT_EQ(DecodeErrors(dir / "plain.mp4"), "");
}

TEST(ConvertTest, ThreeGppBrand) {
  ScratchDir dir;
  makeClip(dir / "a.mp4");
  const std::string out = dir / "a.mp4.3gp";
  RunResult run = mp4box({"-3gp", dir / "a.mp4", "-out", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Only the first three letters of CodecID and a substring of the profile are compared, so any
  // brand starting with "3gp" and any profile naming 3GPP pass.
  EXPECT_EQ(MediaInfo("General;%CodecID%", out).substr(0, 3), "3gp");
  EXPECT_NE(MediaInfo("General;%Format_Profile%", out).find("3GPP"), std::string::npos);
  // The 40 ms tolerance is one frame at 25 fps; the clip is 100 frames at 25 fps, so 4000 ms.
  EXPECT_NEAR(mediaNumber(out, "Video;%Duration%"), 4000, 40);
  EXPECT_EQ(DecodeErrors(out), "");
}

TEST(ConvertTest, ThreeGppCarriesNoFileInformation) {
  ScratchDir dir;
  makeClip(dir / "plain.mp4", {.metadata = "title=Title artist=Artist album=Album"});
  // A one-frame 64x64 PNG is muxed in as a second video stream marked attached_pic, so the source
  // has a cover as well as title, artist and album.
  Ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=64x64", "-frames:v", "1", dir / "cover.png"});
  Ffmpeg({"-i", dir / "plain.mp4", "-i", dir / "cover.png", "-map", "0", "-map", "1", "-c", "copy", "-c:v:1", "png",
          "-disposition:v:1", "attached_pic", dir / "a.mp4"});
  const std::string tags = "General;%Title%|%Performer%|%Album%|%Cover%";
  // An ASSERT, so a source lacking any tag stops here instead of letting the "|||" check below
  // pass for the wrong reason.
  ASSERT_EQ(MediaInfo(tags, dir / "a.mp4"), "Title|Artist|Album|Yes");
  const std::string out = dir / "a.3gp";
  RunResult run = mp4box({"-3gp", dir / "a.mp4", "-out", out});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo(tags, out), "|||");
  // The converted file still holds one video and one audio track, so only the information and
  // cover went.
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", out), "1 1");
  EXPECT_EQ(DecodeErrors(out), "");
  // Other conversions keep them.
  run = mp4box({dir / "a.mp4", "-par", "1=1:1", "-out", dir / "par.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("General;%Title%|%Performer%|%Album%", dir / "par.mp4"), "Title|Artist|Album");
}

TEST(ConvertTest, AviRawVideoThenMp4AtTheFrameRate) {
  if (videoEncoder() != "libx264") GTEST_SKIP() << "needs H.264 test media";
  ScratchDir dir;
  // A second scratch directory takes the raw output, so Names() lists only what -aviraw wrote.
  ScratchDir app;
  makeClip(dir / "a.avi", {.audio = false});
  RunResult run = mp4box({"-aviraw", "video", dir / "a.avi", "-out", app / "video.h264"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The file is named from the -out name plus the stream kind: "video.h264" becomes
  // "video_video.h264".
  EXPECT_EQ(app.Names(), std::vector<std::string>{"video_video.h264"});
  EXPECT_EQ(MediaInfo("General;%Format%", app / "video_video.h264"), "AVC");

  // The frame rate is passed with a trailing CR LF, and the import must still accept it; 100
  // frames at 25.000 fps make the 4 s clip.
  run = mp4box({"-fps", "25.000\r\n", "-add", app / "video_video.h264", dir / "b.mp4"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MediaInfo("Video;%FrameRate% %FrameCount%", dir / "b.mp4"), "25.000 100");
  EXPECT_EQ(DecodeErrors(dir / "b.mp4"), "");
}

}  // namespace
