// The INI reader/writer against files laid out as the Windows profile functions
// write them, and the byte-for-byte keeping of everything it does not change.
#include "main/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace tessello {
namespace {

class PrivateProfileTest : public ::testing::Test {
 protected:
  QString ini() const { return dir_.filePath("Setting.ini"); }

  void put(const QByteArray& bytes) const {
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QString get(const char* key, const char* section = "Setting") const { return readProfileString(ini(), section, key); }
  bool set(const char* key, const QString& value) { return writeProfileString(ini(), "Setting", key, value); }

  QTemporaryDir dir_;
};

// As a Windows user might leave it: comments, blank lines, spaces and tabs around
// "=", other sections before and after, keys in other cases, a quoted value, a
// key of the same name in another section, no line end after the last line.
const QByteArray kWindowsFile =
    "; preferences\r\n"
    "[Other]\r\n"
    "TouMin=1\r\n"
    "\r\n"
    "[ setting ]\r\n"
    "touMIN = 2\r\n"
    "QianDuan\t=\t1 \r\n"
    ";DanRu=1\r\n"
    "PlayercPath = \"/opt/my player/play\"\r\n"
    "TouMin=5\r\n"
    "\r\n"
    "[Later]\r\n"
    "Fanjian=1";

TEST_F(PrivateProfileTest, MissingFileReadsEmptyAndIsNotCreated) {
  EXPECT_EQ(get("TouMin"), "");
  EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(PrivateProfileTest, ReadsAWindowsStyleFile) {
  put(kWindowsFile);
  EXPECT_EQ(get("TouMin"), "2");                         // first key of the first matching section, any case
  EXPECT_EQ(get("QIANDUAN"), "1");                       // tabs and spaces around both parts dropped
  EXPECT_EQ(get("DanRu"), "");                           // a comment line is no key
  EXPECT_EQ(get("PlayercPath"), "/opt/my player/play");  // enclosing quotes dropped
  EXPECT_EQ(get("Fanjian"), "");                         // only in another section
  EXPECT_EQ(get("Fanjian", "later"), "1");
  EXPECT_EQ(get("TouMin", "Other"), "1");
}

TEST_F(PrivateProfileTest, LfOnlyFilesAndQuotesInsideAValueReadRight) {
  put("[Setting]\nTouMin=3\nPlayercPath=a \"b\" c\n");
  EXPECT_EQ(get("TouMin"), "3");
  EXPECT_EQ(get("PlayercPath"), "a \"b\" c");
}

TEST_F(PrivateProfileTest, FirstWriteCreatesFileAndSectionWithCrLf) {
  ASSERT_TRUE(set("TouMin", "4"));
  ASSERT_TRUE(set("Fanjian", "0"));
  EXPECT_EQ(bytes(), "[Setting]\r\nTouMin=4\r\nFanjian=0\r\n");
}

TEST_F(PrivateProfileTest, RewritingAKeyKeepsEveryOtherByte) {
  put(kWindowsFile);
  ASSERT_TRUE(set("TouMin", "4"));
  QByteArray expected = kWindowsFile;
  expected.replace("touMIN = 2\r\n", "TouMin=4\r\n");
  EXPECT_EQ(bytes(), expected);
  EXPECT_EQ(get("TouMin"), "4");
}

TEST_F(PrivateProfileTest, NewKeyGoesAtTheEndOfItsSectionBeforeBlankLines) {
  put(kWindowsFile);
  ASSERT_TRUE(set("DanRu", "1"));
  QByteArray expected = kWindowsFile;
  expected.replace("TouMin=5\r\n\r\n", "TouMin=5\r\nDanRu=1\r\n\r\n");
  EXPECT_EQ(bytes(), expected);
  EXPECT_EQ(get("DanRu"), "1");
}

TEST_F(PrivateProfileTest, MissingSectionIsAppendedAfterAnUnendedLastLine) {
  put("[Other]\r\nx=1");
  ASSERT_TRUE(set("QianDuan", "1"));
  EXPECT_EQ(bytes(), "[Other]\r\nx=1\r\n[Setting]\r\nQianDuan=1\r\n");
}

TEST_F(PrivateProfileTest, KeyOnAnUnendedLastLineGetsALineEnd) {
  put("[Setting]\r\nTuoPan=0");
  ASSERT_TRUE(set("TuoPan", "1"));
  ASSERT_TRUE(set("DanRu", "1"));
  EXPECT_EQ(bytes(), "[Setting]\r\nTuoPan=1\r\nDanRu=1\r\n");
}

TEST_F(PrivateProfileTest, ValuesAreCutTo254BytesAtACharacterEdge) {
  const QString ascii(300, QChar('p'));
  ASSERT_TRUE(set("PlayercPath", ascii));
  EXPECT_EQ(get("PlayercPath"), ascii.left(254));
  // 3-byte characters: 84 of them fill 252 bytes; the 85th would straddle 254.
  const QString wide(100, QChar(0x64AD));
  ASSERT_TRUE(set("PlayercPath", wide));
  EXPECT_EQ(get("PlayercPath"), wide.left(84));
  // The file itself keeps the whole value.
  EXPECT_TRUE(bytes().contains(wide.toLocal8Bit()));
}

TEST_F(PrivateProfileTest, AValueWithALineBreakIsRefusedAndChangesNothing) {
  put(kWindowsFile);
  for (const QString& bad : {QString("a\nTouMin=1"), QString("a\rb"), QString("a") + QChar(0) + "b"}) {
    EXPECT_FALSE(set("PlayercPath", bad));
    EXPECT_EQ(bytes(), kWindowsFile);
  }
}

TEST_F(PrivateProfileTest, AWriteToAFullDiskLeavesTheOldFileWhole) {
  put(kWindowsFile);
  // A file-size limit below the file's size stands in for a full disk.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lowered = saved;
  lowered.rlim_cur = 32;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  const bool written = set("DanRu", "1");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(bytes(), kWindowsFile);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Setting.ini"});
}

TEST_F(PrivateProfileTest, AFolderInPlaceOfTheFileReadsEmptyAndIsLeftAlone) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Setting.ini"));
  EXPECT_EQ(get("TouMin"), "");
  EXPECT_FALSE(set("TouMin", "4"));
  EXPECT_TRUE(QFileInfo(ini()).isDir());
}

}  // namespace
}  // namespace tessello
