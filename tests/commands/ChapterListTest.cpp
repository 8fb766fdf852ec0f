// The chapter list format: the recognising test, the two text operations, writing and reading lists.
#include "commands/ChapterList.h"

#include <QStringEncoder>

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
  // The expected values are the index just past the last "=": in "a=b=c" that "=" is at 3, giving
  // 4, and with no "=" the result is 0, so the text from that index is then the whole line.
  EXPECT_EQ(LastEqualsPos("a=b=c"), 4);
  EXPECT_EQ(LastEqualsPos("abc"), 0);
  // PadRight fills with spaces up to the width and leaves a longer text whole instead of cutting
  // it.
  EXPECT_EQ(PadRight("1", 6), "1     ");
  EXPECT_EQ(PadRight("Chapter 1", 15), "Chapter 1      ");
  EXPECT_EQ(PadRight("toolong", 3), "toolong");
  // Keys are two digits, with a leading zero below 10.
  EXPECT_EQ(ChapterKey(9), "09");
  EXPECT_EQ(ChapterKey(10), "10");
}

TEST(ChapterList, WrittenListsReadBackWithAnyLineEnds) {
  // The three chapters cover a plain name, an empty name, and a name holding "=" and a non-ASCII
  // character.
  const QList<Chapter> chapters = {{"00:00:00.000", "Intro"}, {"00:05:00.000", ""}, {"00:10:30.500", "a=b 片"}};
  QByteArray text = ChapterListText(chapters);
  // The list is written with CR LF, each time line followed by its NAME line.
  EXPECT_TRUE(text.startsWith("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:05:00.000\r\n"));
  // LF-only, CR-only, a leading UTF-8 byte order mark and an extra trailing line end must all read
  // back as the same three chapters.
  for (const QByteArray& variant : {text, QByteArray(text).replace("\r\n", "\n"),
                                    QByteArray(text).replace("\r\n", "\r"), "\xEF\xBB\xBF" + text, text + "\r\n"}) {
    const std::optional<QList<Chapter>> read = ReadChapterList(variant);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ(read->at(2).time, "00:10:30.500");
    EXPECT_EQ(read->at(2).name, QStringLiteral("b 片"));  // the name is what follows the last "="
    // An empty name reads back as empty, not as a missing chapter.
    EXPECT_EQ(read->at(1).name, "");
  }
  // A timecode header or empty input gives no list at all, not an empty one.
  EXPECT_FALSE(ReadChapterList("# timecode format v1\r\n").has_value());
  EXPECT_FALSE(ReadChapterList("").has_value());
}

TEST(ChapterList, ListTextInItsEncodingAndNamesWithEquals) {
  const QString text = QStringLiteral("CHAPTER01NAME=片头 A=B");
  QStringEncoder gb18030("GB18030");
  ASSERT_TRUE(gb18030.isValid());
  // UTF-8, UTF-8 after a byte order mark and GB18030 bytes must all decode to the same text, with
  // the mark dropped.
  for (const QByteArray& bytes : {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), QByteArray(gb18030.encode(text))})
    EXPECT_EQ(DecodeListText(bytes), text) << bytes.toHex().toStdString();
  // Empty input decodes to an empty string.
  EXPECT_EQ(DecodeListText(""), "");
  // Two-byte UTF-8 in one script stays UTF-8; GB18030 that would pass as UTF-8 is read as GB18030.
  const std::pair<const char*, QString> texts[] = {
      {"caf\xC3\xA9 \xC3\xBC", QStringLiteral("café ü")},
      {"\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 2", QStringLiteral("Глава 2")},
      {"\xE7\x89\x87\xC3\xA9", QStringLiteral("片é")},
      {"\xC6\xAC\xCD\xB7", QStringLiteral("片头")},
      {"\xB5\xDA\xD2\xBB\xD5\xC2", QStringLiteral("第一章")},
  };
  // Each byte string must decode to the text paired with it, whichever reading the rule above
  // picks.
  for (const auto& [bytes, text] : texts) EXPECT_EQ(DecodeListText(bytes), text) << bytes;

  // A CHAPTERnnNAME key, in any case and with any count of digits, keeps everything after its own
  // "=", further "=" included; any other line keeps what follows its last "=", or all of it when
  // there is none.
  const std::pair<const char*, const char*> names[] = {
      {"CHAPTER01NAME=A=B", "A=B"},
      {"chapter100name==x", "=x"},
      {"CHAPTER02NAME=", ""},
      {"CHAPTER02=00:00:00.000", "00:00:00.000"},
      {"NAME=a=b", "b"},
      {"plain", "plain"},
  };
  for (const auto& [line, name] : names)
    EXPECT_EQ(ChapterNameOf(QString::fromUtf8(line)), QString::fromUtf8(name)) << line;
}

}  // namespace
