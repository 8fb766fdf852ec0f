#include "runner/ProgramFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessello {
namespace {

struct FolderCase {
  const char* name;
  bool appWritable;
  QStringList environment;  // NAME=value
  ProgramFolders expected;
};

TEST(ProgramFolders, WhereAnInstalledProgramWrites) {
  const QString app = QStringLiteral("/usr/lib/tessello");
  const FolderCase cases[] = {
      {"build tree: everything in the program folder",
       true,
       {"HOME=/home/u", "XDG_CONFIG_HOME=/home/u/cfg", "XDG_STATE_HOME=/home/u/st"},
       {app, app, app}},
      {"read-only with the XDG folders set",
       false,
       {"HOME=/home/u", "XDG_CONFIG_HOME=/home/u/cfg", "XDG_STATE_HOME=/srv/st/"},
       {app, "/home/u/cfg/tessello", "/srv/st/tessello"}},
      {"read-only without them: the defaults under HOME",
       false,
       {"HOME=/home/u"},
       {app, "/home/u/.config/tessello", "/home/u/.local/state/tessello"}},
      {"relative or empty XDG values are ignored",
       false,
       {"HOME=/home/u", "XDG_CONFIG_HOME=cfg", "XDG_STATE_HOME="},
       {app, "/home/u/.config/tessello", "/home/u/.local/state/tessello"}},
  };
  for (const FolderCase& c : cases) {
    QProcessEnvironment environment;
    for (const QString& pair : c.environment) environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    const ProgramFolders got = ProgramFolders::For(app, c.appWritable, environment);
    EXPECT_EQ(got.app, c.expected.app) << c.name;
    EXPECT_EQ(got.settings, c.expected.settings) << c.name;
    EXPECT_EQ(got.scratch, c.expected.scratch) << c.name;
  }
}

TEST(ProgramFolders, AWritableProgramFolderIsUsedForEverything) {
  QTemporaryDir app;
  ASSERT_TRUE(app.isValid());
  QString problem = "stale";
  EXPECT_EQ(ProgramFolders::Choose(app.path(), &problem), ProgramFolders::AllIn(app.path()));
  EXPECT_TRUE(problem.isEmpty());
  EXPECT_EQ(QDir(app.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(ProgramFolders, AMissingProgramFolderSendsWritesToPrivateUserFolders) {
  // A program folder that cannot be written to even by root: it does not exist.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
  QString problem;
  const ProgramFolders folders = ProgramFolders::Choose(home.path() + "/no such program folder", &problem);
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_STATE_HOME");
  EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
  EXPECT_EQ(folders.settings, home.path() + "/config/tessello");
  EXPECT_EQ(folders.scratch, home.path() + "/state/tessello");
  for (const QString& folder : {folders.settings, folders.scratch}) {
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir()) << folder.toStdString();
    // Scripts are generated and run from the scratch folder: nobody else may write there.
    EXPECT_EQ(info.permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther), QFile::Permissions())
        << folder.toStdString();
  }

  // A folder that cannot be made is named.
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config/tessello/Setting.ini-is-a-file").toLocal8Bit());
  QFile blocker(home.path() + "/config/tessello/Setting.ini-is-a-file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProgramFolders::Choose(home.path() + "/no such program folder", &problem);
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(problem, home.path() + "/config/tessello/Setting.ini-is-a-file/tessello");
}

}  // namespace
}  // namespace tessello
