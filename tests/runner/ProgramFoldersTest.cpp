/*
 * Checks how ProgramFolders decides where settings and scratch files go. For() is tested as a pure
 * function of the program folder, a private flag and an environment. IsPrivate and OthersMayWrite
 * are tested on FolderFacts tables without touching the disk. Choose is tested on real temporary
 * folders whose modes are set with chmod, with the XDG variables pointed into those folders so the
 * user's own folders stay untouched.
 */
#include "runner/ProgramFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tessello {
namespace {

struct FolderCase {
  const char* name;
  bool appPrivate;
  QStringList environment;  // NAME=value
  ProgramFolders expected;
};

TEST(ProgramFolders, WhereAnInstalledProgramWrites) {
  const QString app = QStringLiteral("/usr/lib/tessello");
  // Worked rows: XDG_STATE_HOME=/srv/st/ gives /srv/st/tessello with no doubled slash;
  // HOME=/home/u alone gives /home/u/.config/tessello and /home/u/.local/state/tessello; app comes
  // back unchanged in every row.
  const FolderCase cases[] = {
      {"a build tree of one's own: everything in the program folder",
       true,
       {"HOME=/home/u", "XDG_CONFIG_HOME=/home/u/cfg", "XDG_STATE_HOME=/home/u/st"},
       {app, app, app}},
      {"installed, or shared: the XDG folders when set",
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
    // section('=', 0, 0) is the name and section('=', 1) is everything after the first '=', so
    // "XDG_STATE_HOME=" inserts the name with an empty value instead of leaving it out.
    for (const QString& pair : c.environment) environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    const ProgramFolders got = ProgramFolders::For(app, c.appPrivate, environment);
    // Each field is compared on its own and tagged with the row name, so a failure shows which
    // folder went wrong in which row.
    EXPECT_EQ(got.app, c.expected.app) << c.name;
    EXPECT_EQ(got.settings, c.expected.settings) << c.name;
    EXPECT_EQ(got.scratch, c.expected.scratch) << c.name;
  }
}

TEST(ProgramFolders, OnlyAFolderOfTheUsersOwnThatNoOneElseMayWriteKeepsItsFiles) {
  constexpr unsigned kUser = 1000, kOther = 1001, kRoot = 0;
  // FolderFacts is built positionally; going by the case names, its values are whether the folder
  // exists, its owner, its mode bits and whether the user can write into it.
  const struct {
    const char* name;
    FolderFacts folder;
    unsigned user;
    bool isPrivate, othersMayWrite;
  } kCases[] = {
      {"the user's own, 0755", {true, kUser, 0755, true}, kUser, true, false},
      {"the user's own, 0700", {true, kUser, 0700, true}, kUser, true, false},
      {"group-writable", {true, kUser, 0775, true}, kUser, false, true},
      {"group-writable with the set-group bit", {true, kUser, 02775, true}, kUser, false, true},
      {"writable by others", {true, kUser, 0757, true}, kUser, false, true},
      {"world-writable without the sticky bit", {true, kUser, 0777, true}, kUser, false, true},
      {"world-writable with the sticky bit", {true, kUser, 01777, true}, kUser, false, true},
      {"the user's own on a read-only mount", {true, kUser, 0755, false}, kUser, false, false},
      {"the user's own, not writable", {true, kUser, 0555, false}, kUser, false, false},
      {"another user's, writable through an ACL", {true, kOther, 0755, true}, kUser, false, true},
      {"another user's, read-only", {true, kOther, 0755, false}, kUser, false, true},
      {"installed by root", {true, kRoot, 0755, false}, kUser, false, false},
      {"root's own, run as root", {true, kRoot, 0755, true}, kRoot, true, false},
      {"group-writable, run as root", {true, kRoot, 0775, true}, kRoot, false, true},
      {"a user's, run as root", {true, kUser, 0755, true}, kRoot, false, true},
      {"missing", {false, 0, 0, false}, kUser, false, false},
  };
  // Across this table, IsPrivate holds only for an existing, writable folder owned by the user
  // with no group or other write bit. OthersMayWrite is set by those bits or by an owner other
  // than the user, even when the user cannot write there. A root-owned folder seen by another
  // user, and a missing folder, give false for both.
  for (const auto& c : kCases) {
    EXPECT_EQ(ProgramFolders::IsPrivate(c.folder, c.user), c.isPrivate) << c.name;
    EXPECT_EQ(ProgramFolders::OthersMayWrite(c.folder, c.user), c.othersMayWrite) << c.name;
  }
}

// A program folder on the disk: group-writable (shared), or private with a TOOLS folder others may write.
TEST(ProgramFolders, ASharedProgramFolderKeepsNothingAndIsNamed) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString app = home.path() + "/app";
  ASSERT_TRUE(QDir().mkpath(app + "/TOOLS"));
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
  const auto choose = [&app] {
    QString problem;
    const ProgramFolders folders = ProgramFolders::Choose(app, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return folders;
  };

  // A group-writable program folder is shared: settings and scratch move to the XDG folders, and
  // exposed names the program folder.
  ASSERT_EQ(::chmod(QFile::encodeName(app).constData(), 0775), 0);
  const ProgramFolders shared = choose();
  EXPECT_EQ(shared.settings, home.path() + "/config/tessello");
  EXPECT_EQ(shared.scratch, home.path() + "/state/tessello");
  EXPECT_EQ(shared.exposed, app);

  // At 0755 but with a world-writable TOOLS, settings and scratch stay in the program folder, and
  // exposed names TOOLS instead.
  ASSERT_EQ(::chmod(QFile::encodeName(app).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(app + "/TOOLS").constData(), 0777), 0);
  const ProgramFolders toolsShared = choose();
  EXPECT_EQ(toolsShared.settings, app);
  EXPECT_EQ(toolsShared.scratch, app);
  EXPECT_EQ(toolsShared.exposed, app + "/TOOLS");

  ASSERT_EQ(::chmod(QFile::encodeName(app + "/TOOLS").constData(), 0755), 0);
  EXPECT_EQ(choose(), ProgramFolders::AllIn(app));
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_STATE_HOME");
}

TEST(ProgramFolders, APrivateProgramFolderIsUsedForEverything) {
  // QTemporaryDir makes a folder owned by the current user with mode 0700, which is the private
  // case.
  QTemporaryDir app;
  ASSERT_TRUE(app.isValid());
  // Starting non-empty shows that Choose clears problem on success.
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
  // A plain file sits where XDG_CONFIG_HOME now points, so the tessello folder beneath it cannot
  // be created; its parent already exists from the first Choose call.
  QFile blocker(home.path() + "/config/tessello/Setting.ini-is-a-file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProgramFolders::Choose(home.path() + "/no such program folder", &problem);
  qunsetenv("XDG_CONFIG_HOME");
  // problem holds the full path of the folder that could not be made.
  EXPECT_EQ(problem, home.path() + "/config/tessello/Setting.ini-is-a-file/tessello");
}

}  // namespace
}  // namespace tessello
