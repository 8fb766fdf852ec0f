// The dialogs' remembered folders: a kind that does not depend on the filter's language, a folder that outlives
// a restart, and the first folder when nothing usable is remembered. HOME points into a temporary folder, so the
// user's own Videos and home folders play no part.
#include "services/DialogFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
      {"Chapters|*.txt|Subtitles|*.srt;*.mp4|H264|*.h264;*.mp4|Audio|*.aac|All|*.*",
       "*.aac;*.h264;*.mp4;*.srt;*.txt"},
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

}  // namespace
