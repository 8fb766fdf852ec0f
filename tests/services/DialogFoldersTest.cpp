// The dialogs' remembered folders: a kind that does not depend on the filter's language, a folder that outlives
// a restart, and the first folder when nothing usable is remembered. HOME points into a temporary folder, so the
// user's own Videos and home folders play no part.
#include "services/DialogFolders.h"

#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessello;

namespace {

const QString kVideos = QStringLiteral("Video(*.MP4)|*.mp4|所有文件(*.*)|*.*");
const QString kLists = QStringLiteral("*.SYS|*.sys|所有文件(*.*)|*.*");

TEST(DialogFolders, AKindIsTheFiltersPatternsWithoutDescriptionsOrTheCatchAll) {
  const struct {
    const char* filter;
    const char* kind;
  } kCases[] = {
      {"Video(*.MP4)|*.mp4|所有文件(*.*)|*.*", "*.mp4"},
      {"Video(*.MP4)|*.mp4|All files(*.*)|*.*", "*.mp4"},
      {"*.SYS|*.sys|所有文件(*.*)|*.*", "*.sys"},
      {"(*.SRT;*.TTXT)|*.srt;*.TTXT|所有文件(*.*)|*.*", "*.srt;*.ttxt"},
      // Pattern lists that end in ";", several entries repeating a pattern, in any order.
      {"H264|*.mp4;*.h264;|Audio|*.aac;|Subtitles|*.srt;*.mp4;|Chapters|*.txt|所有文件(*.*)|*.*",
       "*.aac;*.h264;*.mp4;*.srt;*.txt"},
      {"Chapters|*.txt|Subtitles|*.srt;*.mp4|H264|*.h264;*.mp4|Audio|*.aac|All|*.*", "*.aac;*.h264;*.mp4;*.srt;*.txt"},
      {"所有文件(*.*)|*.*", "*.*"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(DialogFolders::KindOf(QString::fromUtf8(c.filter)), QString::fromUtf8(c.kind)) << c.filter;
  EXPECT_NE(DialogFolders::FolderKind(), DialogFolders::KindOf(QStringLiteral("所有文件(*.*)|*.*")));
}

class DialogFoldersFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    home_ = temp_.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home_));
    savedHome_ = qgetenv("HOME");
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home_));
    qunsetenv("XDG_CONFIG_HOME");  // the Videos folder's name comes from <home>/.config/user-dirs.dirs
  }
  void TearDown() override {
    qputenv("HOME", savedHome_);
    if (savedConfig_.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", savedConfig_);
  }
  QString Ini() const { return temp_.filePath(QStringLiteral("settings/Folders.ini")); }

  QTemporaryDir temp_;
  QString home_;
  QByteArray savedHome_;
  QByteArray savedConfig_;
};

TEST_F(DialogFoldersFolders, AFolderChosenForOneKindIsWhereThatKindStartsAfterARestart) {
  ASSERT_TRUE(QDir().mkpath(temp_.filePath(QStringLiteral("settings"))));
  const QString chosen = temp_.filePath(QStringLiteral("素材 片段"));
  ASSERT_TRUE(QDir().mkpath(chosen));
  const QString videos = DialogFolders::KindOf(kVideos);
  DialogFolders(Ini()).Remember(videos, chosen);
  ASSERT_TRUE(QFile::exists(Ini()));

  const DialogFolders restarted(Ini());
  EXPECT_EQ(restarted.StartFolder(videos), chosen);
  EXPECT_EQ(restarted.StartFolder(DialogFolders::KindOf(QStringLiteral("Video(*.MP4)|*.mp4|All files(*.*)|*.*"))),
            chosen);
  EXPECT_EQ(restarted.StartFolder(DialogFolders::KindOf(kLists)), home_);
  EXPECT_EQ(restarted.StartFolder(DialogFolders::FolderKind()), home_);
}

TEST_F(DialogFoldersFolders, AVanishedFolderGivesWayToVideosOrElseHome) {
  ASSERT_TRUE(QDir().mkpath(temp_.filePath(QStringLiteral("settings"))));
  const QString chosen = temp_.filePath(QStringLiteral("gone"));
  ASSERT_TRUE(QDir().mkpath(chosen));
  DialogFolders(Ini()).Remember(DialogFolders::FolderKind(), chosen);
  ASSERT_TRUE(QDir(chosen).removeRecursively());

  const DialogFolders restarted(Ini());
  EXPECT_EQ(restarted.StartFolder(DialogFolders::FolderKind()), home_);
  ASSERT_TRUE(QDir(home_).mkdir(QStringLiteral("Videos")));
  EXPECT_EQ(restarted.StartFolder(DialogFolders::FolderKind()), QDir(home_).filePath(QStringLiteral("Videos")));
}

// The file as earlier versions wrote it (Qt's INI format, keys escaped) reads as it did; what is written now reads
// back for folders whose names an INI reader could take apart, and leaves the other lines alone.
TEST_F(DialogFoldersFolders, FoldersWithAnyNameReadBackAndEarlierFilesStillRead) {
  ASSERT_TRUE(QDir().mkpath(temp_.filePath(QStringLiteral("settings"))));
  const QStringList names = {QStringLiteral("素材 片段"), QStringLiteral("a,b;c=d \"q\" \\x"), QStringLiteral("@odd"),
                             QStringLiteral(" lead and trail "), QStringLiteral("[Folders]")};
  QStringList folders;
  for (const QString& name : names) {
    folders << temp_.filePath(name);
    ASSERT_TRUE(QDir().mkpath(folders.last())) << name.toStdString();
  }
  {
    QFile earlier(Ini());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("[General]\nkeep=1\n\n[Folders]\n%2A.mp4=" + folders[0].toUtf8() + "\n%2A.m4v%3B%2A.mp4=\"" +
                  QString(folders[1]).replace("\\", "\\\\").replace("\"", "\\\"").toUtf8() +
                  "\"\n%2A.srt%3B%2A.ttxt=" + folders[2].toUtf8() + "\n");
  }
  DialogFolders memory(Ini());
  EXPECT_EQ(memory.StartFolder(QStringLiteral("*.mp4")), folders[0]);
  EXPECT_EQ(memory.StartFolder(QStringLiteral("*.m4v;*.mp4")), folders[1]);
  EXPECT_EQ(memory.StartFolder(QStringLiteral("*.srt;*.ttxt")), folders[2]);

  for (qsizetype i = 0; i < folders.size(); ++i) memory.Remember(QStringLiteral("kind %1;*.x").arg(i), folders[i]);
  memory.Remember(QStringLiteral("*.mp4"), folders[3]);
  for (qsizetype i = 0; i < folders.size(); ++i)
    EXPECT_EQ(DialogFolders(Ini()).StartFolder(QStringLiteral("kind %1;*.x").arg(i)), folders[i]) << i;
  EXPECT_EQ(DialogFolders(Ini()).StartFolder(QStringLiteral("*.mp4")), folders[3]);
  EXPECT_EQ(DialogFolders(Ini()).StartFolder(QStringLiteral("*.m4v;*.mp4")), folders[1]);
  QFile file(Ini());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("[General]\nkeep=1\n\n[Folders]\n"));
}

// A link to someone's file, a FIFO or 200 MB of garbage under the file's name: the dialogs start in the first
// folder, at once, and nothing is written through or over it.
TEST_F(DialogFoldersFolders, WhatIsNoSmallRegularFileIsNoMemoryAndIsLeftAlone) {
  ASSERT_TRUE(QDir().mkpath(temp_.filePath(QStringLiteral("settings"))));
  const QString chosen = temp_.filePath(QStringLiteral("chosen"));
  ASSERT_TRUE(QDir().mkpath(chosen));
  const QString victim = temp_.filePath(QStringLiteral("precious.ini"));
  const QByteArray precious = "[Folders]\n%2A.mp4=" + chosen.toUtf8() + "\n";
  const struct {
    const char* name;
    int kind;  // 0 a link to another file, 1 a FIFO, 2 a huge file
  } kCases[] = {{"a link to the user's file", 0}, {"a FIFO", 1}, {"200 MB of garbage", 2}};
  for (const auto& c : kCases) {
    QFile::remove(Ini());
    {
      QFile file(victim);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(precious);
    }
    const QByteArray ini = QFile::encodeName(Ini());
    if (c.kind == 0) {
      ASSERT_TRUE(QFile::link(victim, Ini()));
    } else if (c.kind == 1) {
      ASSERT_EQ(::mkfifo(ini.constData(), 0600), 0);
    } else {
      QFile file(Ini());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(precious);
      ASSERT_TRUE(file.resize(200 * 1024 * 1024));
    }
    struct stat before;
    ASSERT_EQ(::lstat(ini.constData(), &before), 0);
    {
      const Watchdog watchdog(std::string("the dialogs' memory in ") + c.name);
      DialogFolders memory(Ini());
      EXPECT_EQ(memory.StartFolder(QStringLiteral("*.mp4")), home_) << c.name;
      memory.Remember(QStringLiteral("*.mp4"), temp_.path());
    }
    struct stat after;
    ASSERT_EQ(::lstat(ini.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_size, before.st_size) << c.name;
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), precious) << c.name;
  }
}

}  // namespace
