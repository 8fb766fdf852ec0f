// The tags tab: the source is copied onto the output through file.bat and mp4tags changes only the copy.

#include "EndToEnd.h"

#include "tool_test_support.h"

#include <QFileInfo>

namespace {

// One run of the tags test: the mp4tags options are applied in order, the erase option runs after
// them, and the last two fields are what mediainfo must then read, with an empty string meaning
// the field is gone.
struct TagsCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> tags;  // option letter, value as typed
  bool erase;                                             // the "remove all tags" box
  const char* recordedDate;                               // what mediainfo then reads
  const char* performer;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const TagsCase& c, std::ostream* os) { *os << c.name; }

class TagsJob : public EndToEnd, public ::testing::WithParamInterface<TagsCase> {};

TEST_P(TagsJob, TagsLandInTheCopyOnly) {
  const TagsCase& c = GetParam();
  const QString source = MakeSource(QStringLiteral("标签 it's.mp4"), SourceClip{.seconds = 2});
  const QString output = In(OutDir(), QStringLiteral("带标签 out's.mp4"));
  // mp4tags only ever touches the copy; TearDown then proves the source kept every byte.
  runner().CopyViaBatch(source, output);
  ASSERT_TRUE(QFileInfo::exists(output));

  const QString mp4tags = Tool(QStringLiteral("mp4tags"));
  for (const auto& [letter, value] : c.tags) {
    Run(mp4tags + QStringLiteral(" -") + QString::fromLatin1(letter) + QLatin1Char(' ') +
        Quoted(QString::fromUtf8(value)) + QLatin1Char(' ') + Quoted(output));
  }
  // Removes the same letters that were just set, so the erase case expects empty answers.
  if (c.erase) Run(mp4tags + QStringLiteral(" -r AabcdDgGPstTwy ") + Quoted(output));

  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  EXPECT_EQ(tooltest::MediaInfo("General;%Recorded_Date%", S(output)), c.recordedDate);
  EXPECT_EQ(tooltest::MediaInfo("General;%Performer%", S(output)), c.performer);
  // 2 s at the default 25 fps is 50 frames: tagging must not lose any.
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "50");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TagsJob,
    ::testing::Values(
        TagsCase{"YearAndArtist", {{"y", "2009"}, {"a", "ABC 歌手 it's"}}, false, "2009", "ABC 歌手 it's"},
        TagsCase{"EraseAfterTags", {{"y", "2009"}, {"a", "ABC"}}, true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
