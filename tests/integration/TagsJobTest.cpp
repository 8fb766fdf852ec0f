// The tags job end to end: the real mp4tags changes a copy of the source, read back with MediaInfo and
// ffprobe; covers as JPEG and as a BMP that goes in as PNG; the erase on a tagged file; failures that
// leave no copy behind.

#include "EndToEnd.h"

#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/tags/CoverPicture.h"
#include "operations/tags/TagsSteps.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Fixture over EndToEnd: each test fills a TagsRecord, may add a cover through PrepareCover, runs
// the job through RunTags and then reads the copy back with MediaInfo, ffprobe or a decode check.
class TagsJobRun : public EndToEnd {
 protected:
  // Runs the job as the frame does: refusal first, then the steps, then the promise.
  void RunTags(const TagsRecord& record) {
    // A fresh Session and JobContext for every run, so a second job in the same test, as in the
    // erase case, starts from no earlier state.
    Session state;
    JobContext context(runner(), state);
    TagsJob job(record);
    // On a failed run the job's own message is streamed after the expectation, so the test output
    // shows why the job stopped.
    const JobResult result = tessello::RunJob(job, context);
    EXPECT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
    // After the job ends, no file.bat may be left in the app folder.
    EXPECT_FALSE(QFileInfo::exists(In(App(), QStringLiteral("file.bat"))));
  }
  QString Picture(const QString& name) {
    const QString path = In(OutDir(), name);
    // ffmpeg's lavfi testsrc draws one 96x64 frame, and ffmpeg picks the image format from the
    // extension, so a .jpg name gives JPEG and a .bmp name gives BMP.
    tooltest::Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=96x64", "-frames:v", "1", S(path)});
    return path;
  }
  // The inform string has the form "Section;%Field%". The erase test relies on an absent field
  // coming back as an empty string.
  static std::string Info(const char* inform, const QString& file) { return tooltest::MediaInfo(inform, S(file)); }
  // Only the source and output paths are set; values, picture and erase keep their defaults.
  static TagsRecord Record(const QString& source, const QString& output) {
    TagsRecord record;
    record.source = source;
    record.output = output;
    return record;
  }
};

TEST_F(TagsJobRun, SevenChineseTagsAndAJpegCoverLandInTheCopy) {
  const QString source = MakeSource(QStringLiteral("标签 源.mp4"), SourceClip{.seconds = 2});
  const QString output = In(OutDir(), QStringLiteral("带标签 out.mp4"));
  TagsRecord record = Record(source, output);
  // The seven slots land as Recorded_Date, Genre, Composer, Album, Grouping, Performer and the
  // comment, in that order. Quotes, backslashes, option-like text and a newline must each reach
  // mp4tags inside one argument.
  record.values = {QStringLiteral("2009"),          QStringLiteral("流行"),
                   QStringLiteral("作者 甲"),       QStringLiteral(R"(专辑 x" -r AabcdDgGPstTwy -y "1999)"),
                   QStringLiteral("分组"),          QStringLiteral(R"(The "Best" Band \ 乐队\)"),
                   QStringLiteral("第一行\n第二行")};
  PrepareCover(record, Picture(QStringLiteral("封面.jpg")));
  RunTags(record);

  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  EXPECT_EQ(Info("General;%Recorded_Date%", output), "2009");
  EXPECT_EQ(Info("General;%Genre%", output), "流行");
  EXPECT_EQ(Info("General;%Composer%", output), "作者 甲");
  EXPECT_EQ(Info("General;%Album%", output), R"(专辑 x" -r AabcdDgGPstTwy -y "1999)");
  EXPECT_EQ(Info("General;%Grouping%", output), "分组");
  EXPECT_EQ(Info("General;%Performer%", output), R"(The "Best" Band \ 乐队\)");
  EXPECT_EQ(tooltest::Probe("format_tags=comment", S(output)), "第一行\n第二行");
  EXPECT_EQ(Info("General;%Cover%", output), "Yes");
  // Stream v:1 is the cover, stored as mjpeg because the picture was a JPEG.
  EXPECT_EQ(tooltest::Probe("stream=codec_name", S(output), "v:1"), "mjpeg");
  // A 2 s source with 50 frames (25 per second) shows that the video track came through whole.
  EXPECT_EQ(Info("Video;%FrameCount%", output), "50");
}

TEST_F(TagsJobRun, ABmpCoverGoesInAsPng) {
  const QString source = MakeSource(QStringLiteral("bmp 源.mp4"), SourceClip{.seconds = 1});
  const QString output = In(OutDir(), QStringLiteral("cover.mp4"));
  TagsRecord record = Record(source, output);
  const QString bmp = Picture(QStringLiteral("封面.bmp"));
  PrepareCover(record, bmp);
  // After PrepareCover there is no problem text, and the picture path is no longer the BMP: the
  // tool gets a converted file.
  ASSERT_EQ(record.pictureProblem, "");
  ASSERT_NE(record.picture, bmp);
  RunTags(record);
  EXPECT_EQ(Info("General;%Cover%", output), "Yes");
  EXPECT_EQ(tooltest::Probe("stream=codec_name", S(output), "v:1"), "png");
  // A width of 96 matches testsrc's size, so the conversion kept the picture's dimensions.
  EXPECT_EQ(tooltest::Probe("stream=width", S(output), "v:1"), "96");
}

TEST_F(TagsJobRun, EraseLeavesNoTagsAndNoCoverAndTheTaggedFileStays) {
  const QString source = MakeSource(QStringLiteral("擦除.mp4"), SourceClip{.seconds = 1});
  const QString tagged = In(OutDir(), QStringLiteral("tagged.mp4"));
  TagsRecord record = Record(source, tagged);
  record.values[0] = QStringLiteral("2009");
  record.values[5] = QStringLiteral("ABC");
  PrepareCover(record, Picture(QStringLiteral("c.jpg")));
  RunTags(record);
  ASSERT_EQ(Info("General;%Performer%", tagged), "ABC");
  ASSERT_EQ(Info("General;%Cover%", tagged), "Yes");
  // The tagged file's bytes are kept so the erase can be shown not to touch its source; the array
  // is empty if the file cannot be opened.
  const QByteArray taggedBytes = [&] {
    QFile file(tagged);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  const QString erased = In(OutDir(), QStringLiteral("erased.mp4"));
  TagsRecord erase = Record(tagged, erased);
  erase.erase = true;
  RunTags(erase);
  EXPECT_EQ(Info("General;%Recorded_Date%", erased), "");
  EXPECT_EQ(Info("General;%Performer%", erased), "");
  EXPECT_EQ(Info("General;%Cover%", erased), "");
  // The 1 s source keeps its 25 frames, so erasing tags and cover leaves the video intact.
  EXPECT_EQ(Info("Video;%FrameCount%", erased), "25");
  EXPECT_EQ(tooltest::DecodeErrors(S(erased)), "");
  QFile file(tagged);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == taggedBytes) << "the erase changed its source";
}

TEST_F(TagsJobRun, AToolFailureRemovesTheCopyAndNamesTheReason) {
  const QString mp4 = MakeSource(QStringLiteral("好.mp4"), SourceClip{.seconds = 1});
  const QString notMp4 = In(OutDir(), QStringLiteral("不是视频.mp4"));
  tooltest::WriteFile(S(notMp4), "just some text, not a movie");
  const QString notPicture = In(OutDir(), QStringLiteral("不是图片.jpg"));
  tooltest::WriteFile(S(notPicture), "text");

  struct Case {
    const char* name;
    QString source;
    QString picture;
  } cases[] = {{"a source that is not MP4", notMp4, {}}, {"a picture the tool refuses", mp4, notPicture}};
  for (const Case& c : cases) {
    const QString output = In(OutDir(), QStringLiteral("failed.mp4"));
    TagsRecord record = Record(c.source, output);
    record.values[0] = QStringLiteral("2009");
    // Both picture fields are set directly, skipping PrepareCover, so the text file reaches
    // mp4tags unchecked.
    record.picture = record.chosenPicture = c.picture;
    Session state;
    JobContext context(runner(), state);
    // An empty refusal means the failure below comes from mp4tags during the steps, not from the
    // checks made at Start.
    ASSERT_EQ(TagsJob(record).Refusal(context), "") << c.name;
    TagsJob job(record);
    const JobResult result = RunJob(job, context);
    EXPECT_EQ(result.outcome, JobOutcome::kFailed) << c.name;
    EXPECT_TRUE(result.message.contains(QStringLiteral("mp4tags"))) << S(result.message);
    EXPECT_TRUE(result.message.contains(QStringLiteral("工具的提示"))) << c.name << ": no word from the tool";
    EXPECT_FALSE(QFileInfo::exists(output)) << c.name;
    // No hidden files matching .~ts-* may remain in the output folder after a failure.
    EXPECT_EQ(QDir(OutDir()).entryList({QStringLiteral(".~ts-*")}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(In(App(), QStringLiteral("file.bat")))) << c.name;
  }
  // The failed job left its text source unchanged.
  EXPECT_EQ(tooltest::ReadFile(S(notMp4)), "just some text, not a movie");
}

}  // namespace
