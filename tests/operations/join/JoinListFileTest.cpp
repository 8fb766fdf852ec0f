// Join list files: what is written byte for byte, and what is read from files other programs wrote.

#include "operations/join/JoinListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// A missing file and an empty file both give empty bytes here, so the empty-list check below
// relies on the ASSERT that the write succeeded.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every path ends in CRLF, the last one included.
TEST(JoinListFile, WritesOnePathPerLineEachEndedByCrLf) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("list.sys"));
  ASSERT_EQ(WriteJoinList(path, {QStringLiteral("a"), QStringLiteral("b")}), QString());
  EXPECT_EQ(Bytes(path), QByteArray("a\r\nb\r\n"));

  // An empty list truncates the file that the previous write left, down to zero bytes.
  ASSERT_EQ(WriteJoinList(path, {}), QString());
  EXPECT_EQ(Bytes(path), QByteArray());
}

// A non-ASCII file name, non-ASCII rows, spaces and an empty middle row must all come back
// unchanged. The encoding used by WriteJoinList has to be one that ReadJoinList decodes.
TEST(JoinListFile, WhatIsWrittenReadsBackRowForRow) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("列表.sys"));
  const QStringList rows = {QStringLiteral("/媒体/第一 集.mp4"), QString(), QStringLiteral("/v/b c.MP4")};
  ASSERT_EQ(WriteJoinList(path, rows), QString());
  const JoinListText read = ReadJoinList(path);
  EXPECT_EQ(read.error, QString());
  EXPECT_EQ(read.lines, rows);
}

// Raw file bytes and the rows ReadJoinList must return for them.
struct ReadCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class JoinListRead : public ::testing::TestWithParam<ReadCase> {};

// close() flushes the bytes to disk before ReadJoinList opens the file.
TEST_P(JoinListRead, EveryLineBecomesOneRow) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("list.sys"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().bytes);
  file.close();
  const JoinListText read = ReadJoinList(path);
  EXPECT_EQ(read.error, QString());
  EXPECT_EQ(read.lines, GetParam().lines);
}

// Lines end at CRLF or LF. A final terminator adds no empty row, but a lone CRLF gives one empty
// row, and an unterminated last line is still a row. A UTF-8 byte order mark is not part of the
// first row, and bytes that are not UTF-8 are read as GB18030.
INSTANTIATE_TEST_SUITE_P(Files, JoinListRead,
                         ::testing::Values(ReadCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                                           ReadCase{"Lf", "a\nb\n", {"a", "b"}},
                                           ReadCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
                                           ReadCase{"EmptyLineKept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                                           ReadCase{"Empty", "", {}}, ReadCase{"OnlyAnEmptyLine", "\r\n", {""}},
                                           ReadCase{"Utf8Bom",
                                                    "\xEF\xBB\xBF/v/\xE8\xA7\x86\xE9\xA2\x91.mp4\r\n",
                                                    {QStringLiteral("/v/视频.mp4")}},
                                           // 视频 in GBK, which GB18030 contains.
                                           ReadCase{"Gbk",
                                                    "C:\\\xCA\xD3\xC6\xB5\\a.mp4\r\nC:\\b.mp4\r\n",
                                                    {QStringLiteral("C:\\视频\\a.mp4"), "C:\\b.mp4"}},
                                           // GB18030's four-byte form: U+00DF is 81 30 89 38.
                                           ReadCase{"Gb18030FourBytes",
                                                    "/v/stra\x81\x30\x89\x38"
                                                    "e.mp4\n",
                                                    {QStringLiteral("/v/straße.mp4")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed read returns no lines and an error naming the path. A failed write returns the error
// text, which is empty on success.
TEST(JoinListFile, UnreadableOrUnwritableFilesAreNamedInTheMessage) {
  QTemporaryDir folder;
  const QString missing = folder.filePath(QStringLiteral("none.sys"));
  const JoinListText read = ReadJoinList(missing);
  EXPECT_TRUE(read.lines.isEmpty());
  EXPECT_TRUE(read.error.contains(missing)) << read.error.toStdString();

  // A folder where the list file should be cannot be read or replaced.
  const QString folderPath = folder.filePath(QStringLiteral("a folder.sys"));
  ASSERT_TRUE(QDir().mkpath(folderPath));
  EXPECT_FALSE(ReadJoinList(folderPath).error.isEmpty());
  const QString written = WriteJoinList(folderPath, {QStringLiteral("a")});
  EXPECT_TRUE(written.contains(folderPath)) << written.toStdString();

  // The write does not create missing parent folders.
  const QString inMissingFolder = folder.filePath(QStringLiteral("no/such/folder/list.sys"));
  EXPECT_FALSE(WriteJoinList(inMissingFolder, {QStringLiteral("a")}).isEmpty());
}

}  // namespace
