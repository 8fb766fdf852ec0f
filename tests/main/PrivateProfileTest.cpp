// The INI reader/writer against files laid out as the Windows profile functions
// write them, and the byte-for-byte keeping of everything it does not change.
#include "main/PrivateProfile.h"

#include "../services/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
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

// Whatever is written reads back unchanged: long values (the reader once cut them
// at 254 bytes), and values the reader would otherwise trim or unquote.
TEST_F(PrivateProfileTest, WrittenValuesReadBackUnchanged) {
  const QString values[] = {
      QString(300, QChar('p')),
      "/opt/" + QString(995, QChar('x')),
      QString(100, QChar(0x64AD)),  // 300 bytes of 3-byte characters
      "/opt/my player/play ",
      "\t/leading/tab",
      "\"/quoted/by/the/user\"",
      "'x'",
      "\"",
      "",
  };
  put(kWindowsFile);
  for (const QString& value : values) {
    ASSERT_TRUE(set("PlayercPath", value)) << value.toStdString();
    EXPECT_EQ(get("PlayercPath"), value);
    EXPECT_EQ(get("TouMin"), "2");
    EXPECT_EQ(get("Fanjian", "Later"), "1");
  }
}

// CR alone, LF alone, CR LF, and a mix of them all end lines. Rewriting one key
// leaves every other line, its end included, as it was.
TEST_F(PrivateProfileTest, EveryKindOfLineEndReadsAndIsKept) {
  const QByteArray files[] = {
      "[Other]\rTouMin=1\r\r[Setting]\rTouMin=2\rQianDuan=1\r\r[Later]\rFanjian=1\r",
      "[Other]\nTouMin=1\n\n[Setting]\nTouMin=2\nQianDuan=1\n\n[Later]\nFanjian=1",
      "[Other]\r\nTouMin=1\r\n\r\n[Setting]\r\nTouMin=2\r\nQianDuan=1\r\n\r\n[Later]\r\nFanjian=1\r\n",
      "[Other]\r\nTouMin=1\n\r[Setting]\rTouMin=2\r\nQianDuan=1\n[Later]\rFanjian=1",
  };
  for (const QByteArray& file : files) {
    SCOPED_TRACE(file.toStdString());
    put(file);
    EXPECT_EQ(get("TouMin"), "2");
    EXPECT_EQ(get("QianDuan"), "1");
    EXPECT_EQ(get("TouMin", "Other"), "1");
    EXPECT_EQ(get("Fanjian", "Later"), "1");
    EXPECT_EQ(get("Fanjian"), "");

    ASSERT_TRUE(set("TouMin", "4"));
    EXPECT_EQ(bytes(), QByteArray(file).replace("TouMin=2", "TouMin=4"));
    ASSERT_TRUE(set("DanRu", "1"));
    EXPECT_EQ(get("DanRu"), "1");
    EXPECT_EQ(get("TouMin"), "4");
    EXPECT_EQ(get("QianDuan"), "1");
    EXPECT_EQ(get("TouMin", "Other"), "1");
    EXPECT_EQ(get("Fanjian", "Later"), "1");
  }
}

TEST_F(PrivateProfileTest, AValueWithALineBreakIsRefusedAndChangesNothing) {
  put(kWindowsFile);
  for (const QString& bad : {QString("a\nTouMin=1"), QString("a\rb"), QString("a") + QChar(0) + "b"}) {
    EXPECT_FALSE(profileValueStorable(bad));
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

// Anything but a small regular file under the name reads empty, at once, and is left as it is: a link is not
// written through (another user who could write a shared folder once planted links to the user's files), a FIFO
// is not waited on, and 200 MB of garbage is not read.
TEST_F(PrivateProfileTest, WhatIsNoSmallRegularFileReadsEmptyAndIsLeftAlone) {
  const QString victim = dir_.filePath("precious.txt");
  const QString unmade = dir_.filePath("not yet.txt");
  const QByteArray precious = "[Setting]\r\nTouMin=2\r\n";
  const struct {
    const char* name;
    int kind;  // 0 a folder, 1 a link to a file, 2 a link to a name not yet taken, 3 a FIFO, 4 a huge file
  } kCases[] = {{"a folder", 0},
                {"a link to the user's file", 1},
                {"a link to nothing yet", 2},
                {"a FIFO", 3},
                {"200 MB of garbage", 4}};
  for (const auto& c : kCases) {
    QDir(ini()).removeRecursively();
    QFile::remove(ini());
    {
      QFile file(victim);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(precious);
    }
    const QByteArray name = QFile::encodeName(ini());
    switch (c.kind) {
      case 0:
        ASSERT_TRUE(QDir(dir_.path()).mkdir("Setting.ini"));
        break;
      case 1:
        ASSERT_TRUE(QFile::link(victim, ini()));
        break;
      case 2:
        ASSERT_TRUE(QFile::link(unmade, ini()));
        break;
      case 3:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
      case 4:
        put(precious);
        ASSERT_TRUE(QFile(ini()).resize(200 * 1024 * 1024));
        break;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(name.constData(), &before), 0);
    {
      const Watchdog watchdog(std::string("Setting.ini as ") + c.name);
      EXPECT_EQ(get("TouMin"), "") << c.name;
      EXPECT_FALSE(set("TouMin", "4")) << c.name;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    EXPECT_EQ(after.st_size, before.st_size) << c.name;
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), precious) << c.name;
    EXPECT_FALSE(QFile::exists(unmade)) << c.name;
  }
}

}  // namespace
}  // namespace tessello
