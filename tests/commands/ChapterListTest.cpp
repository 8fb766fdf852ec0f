// The chapter list format: the recognising test, the two text operations, writing and reading lists.
#include "commands/ChapterList.h"

#include <gtest/gtest.h>

using namespace tessello;

namespace {

TEST(ChapterList, IsChapterListTable) {
  const std::pair<const char*, bool> cases[] = {
      {"CHAPTER01=00:00:00.000", true},
      {"chapter01=00:00:00.000", true},  // any case
      {"Chapter01=12:34:56.789", true},
      {"CHAPTER01=00:00:00.00", false},  // 11 characters after "="
      {"CHAPTER01=00:00:00.0000", false},
      {"CHAPTER02=00:00:00.000", false},
      {"", false},
      {"CHAPTER01", false},  // too short for n to reach 0
      {"CHAPTER01NAME=Intro", false},
      {"# timecode format v2", false},
      {"CHAPTER01=a=00:00:00.000", true},  // 12 characters after the last "="
      {"CHAPTER01xyz", true},              // no "=": the whole line counts
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(IsChapterList(line), expected) << line;
}

TEST(ChapterList, TextOperations) {
  EXPECT_EQ(LastEqualsPos("a=b=c"), 4);
  EXPECT_EQ(LastEqualsPos("abc"), 0);
  EXPECT_EQ(PadRight("1", 6), "1     ");
  EXPECT_EQ(PadRight("Chapter 1", 15), "Chapter 1      ");
  EXPECT_EQ(PadRight("toolong", 3), "toolong");
  EXPECT_EQ(ChapterKey(9), "09");
  EXPECT_EQ(ChapterKey(10), "10");
}

TEST(ChapterList, WrittenListsReadBackWithAnyLineEnds) {
  const QList<Chapter> chapters = {{"00:00:00.000", "Intro"}, {"00:05:00.000", ""}, {"00:10:30.500", "a=b 片"}};
  QByteArray text = ChapterListText(chapters);
  EXPECT_TRUE(text.startsWith("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:05:00.000\r\n"));
  for (const QByteArray& variant : {text, QByteArray(text).replace("\r\n", "\n"),
                                    QByteArray(text).replace("\r\n", "\r"), "\xEF\xBB\xBF" + text, text + "\r\n"}) {
    const std::optional<QList<Chapter>> read = ReadChapterList(variant);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ(read->at(2).time, "00:10:30.500");
    EXPECT_EQ(read->at(2).name, QStringLiteral("b 片"));  // the name is what follows the last "="
    EXPECT_EQ(read->at(1).name, "");
  }
  EXPECT_FALSE(ReadChapterList("# timecode format v1\r\n").has_value());
  EXPECT_FALSE(ReadChapterList("").has_value());
}

}  // namespace
