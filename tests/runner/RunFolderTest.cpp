// Private scratch folders of runs and windows, the stages a run writes its outputs into, and the
// clean-up after a run that was killed.
#include "runner/RunFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessello;

namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// "S<TAB>device<TAB>inode<TAB>birth time<TAB>path" for the folder as it is now.
QByteArray StageLine(const QString& path) {
  struct statx status {};
  ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status);
  const qulonglong device = (static_cast<qulonglong>(status.stx_dev_major) << 32) | status.stx_dev_minor;
  const qulonglong born =
      (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime.tv_sec * 1000000000ULL + status.stx_btime.tv_nsec : 0;
  return "S\t" + QByteArray::number(device) + '\t' + QByteArray::number(static_cast<qulonglong>(status.stx_ino)) +
         '\t' + QByteArray::number(born) + '\t' + QFile::encodeName(path);
}

TEST(RunFolder, IsPrivateAndGoesWithItsStages) {
  QTemporaryDir base, outputs;
  Touch(outputs.path() + QStringLiteral("/result.mp4"), "the user's");
  QString folderPath, stage;
  {
    const std::unique_ptr<RunFolder> folder = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
    ASSERT_TRUE(folder);
    folderPath = folder->Path();
    EXPECT_EQ(ModeOf(folderPath), 0700u);
    EXPECT_TRUE(QFileInfo(folderPath).fileName().startsWith(QStringLiteral("run-")));
    stage = folder->MakeStage(outputs.path(), nullptr);
    ASSERT_FALSE(stage.isEmpty());
    EXPECT_TRUE(IsStageName(QFileInfo(stage).fileName())) << stage.toStdString();
    EXPECT_EQ(ModeOf(stage), 0700u);
    Touch(stage + QStringLiteral("/o1.mp4"));
    Touch(stage + QStringLiteral("/.partial-abcdef"));
    Touch(folder->File(QStringLiteral("add.mp4")));
    // A live run's folder is never taken for a leftover.
    EXPECT_EQ(RemoveOrphanedRunFolders(base.path()).folders, 0);
    EXPECT_TRUE(QFileInfo::exists(folderPath));
    EXPECT_TRUE(QFileInfo::exists(stage));
  }
  EXPECT_FALSE(QFileInfo::exists(folderPath));
  EXPECT_FALSE(QFileInfo::exists(stage));
  EXPECT_EQ(Entries(outputs.path()), QStringList{QStringLiteral("result.mp4")});
  EXPECT_EQ(Read(outputs.path() + QStringLiteral("/result.mp4")), QByteArray("the user's"));
}

// A run killed in the middle leaves its folder and its stages; the next start removes exactly those. A journal
// that names anything else (a planted folder, an old-style pattern, a stage the user replaced) removes nothing
// and is reported.
TEST(RunFolder, TheNextStartRemovesOnlyWhatAKilledRunMade) {
  QTemporaryDir base, outputs, home;
  const QString out = outputs.path(), docs = home.path() + QStringLiteral("/docs");
  ASSERT_TRUE(QDir().mkpath(docs));
  // The user's files, some with names that look like the program's own or like a split's pieces.
  const QStringList users{out + QStringLiteral("/movie.mp4"),
                          out + QStringLiteral("/movie_final.mp4"),
                          out + QStringLiteral("/Film 1_1.mp4"),
                          out + QStringLiteral("/Film [1080p]_001.mp4"),
                          home.path() + QStringLiteral("/precious.txt"),
                          docs + QStringLiteral("/a.txt")};
  for (const QString& file : users) Touch(file, "user");

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // The run: makes a stage, writes into it, and dies without any clean-up.
    std::unique_ptr<RunFolder> folder = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
    const QString stage = folder ? folder->MakeStage(out, nullptr) : QString();
    if (stage.isEmpty()) ::_exit(1);
    QFile(stage + QStringLiteral("/p_001.mp4")).open(QIODevice::WriteOnly);
    QFile(stage + QStringLiteral("/p_002.mp4")).open(QIODevice::WriteOnly);
    const QByteArray line = (folder->Path() + QLatin1Char('\n')).toUtf8();
    if (::write(pipeFds[1], line.constData(), static_cast<size_t>(line.size())) != line.size()) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char buffer[4096] = {};
  ASSERT_GT(::read(pipeFds[0], buffer, sizeof buffer - 1), 0);
  ::close(pipeFds[0]);
  const QString killedRun = QString::fromUtf8(buffer).trimmed();
  // The user saves a file after the kill; it looks like one of the run's pieces.
  Touch(out + QStringLiteral("/movie_001.mp4"), "user");

  // Planted journals: what a copied program folder or an unpacked archive could bring along.
  const QString userFolderNamedLikeAStage = out + QStringLiteral("/.~ts-abcdefgh");
  ASSERT_TRUE(QDir().mkpath(userFolderNamedLikeAStage));
  Touch(userFolderNamedLikeAStage + QStringLiteral("/kept.txt"), "user");
  const QByteArray staleIdentity = StageLine(userFolderNamedLikeAStage);
  struct Planted {
    const char* name;
    QByteArray line;
  };
  const QList<Planted> planted{
      {"a file", "F\t" + QFile::encodeName(home.path() + QStringLiteral("/precious.txt"))},
      {"a pattern", "P\t" + QFile::encodeName(docs) + "/*\t0"},
      {"a bracketed pattern", "P\t" + QFile::encodeName(out) + "/Film [1080p]_*.mp4\t0"},
      {"a folder of the user's", StageLine(docs)},
      {"a relative stage", "S\t1\t2\t0\t.~ts-abcdefgh"},
      {"a stage whose identity changed", staleIdentity},
  };
  // The user's folder is replaced after the journal was written: same name, another folder.
  ASSERT_TRUE(QDir(userFolderNamedLikeAStage).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(userFolderNamedLikeAStage));
  Touch(userFolderNamedLikeAStage + QStringLiteral("/kept.txt"), "user");
  const QString plantedRun = base.path() + QStringLiteral("/run-1-plantd");
  ASSERT_TRUE(QDir().mkpath(plantedRun));
  QByteArray journal;
  for (const Planted& p : planted) journal += p.line + '\n';
  Touch(plantedRun + QStringLiteral("/stages.txt"), journal);

  const std::unique_ptr<RunFolder> live = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
  const QString liveStage = live->MakeStage(out, nullptr);
  const CleanupReport report = RemoveOrphanedRunFolders(base.path());

  EXPECT_EQ(report.folders, 2);
  EXPECT_EQ(report.files, 2);
  EXPECT_EQ(report.ignored.size(), planted.size());
  EXPECT_FALSE(QFileInfo::exists(killedRun));
  EXPECT_EQ(Entries(base.path()), QStringList{QFileInfo(live->Path()).fileName()});
  for (const QString& file : users + QStringList{out + QStringLiteral("/movie_001.mp4"),
                                                 userFolderNamedLikeAStage + QStringLiteral("/kept.txt")})
    EXPECT_EQ(Read(file), QByteArray("user")) << file.toStdString();
  // Of the run's own: only the live run's stage is left in the output folder.
  QStringList stages;
  for (const QString& name : Entries(out)) {
    if (IsStageName(name)) stages << name;
  }
  QStringList expected{QFileInfo(userFolderNamedLikeAStage).fileName(), QFileInfo(liveStage).fileName()};
  expected.sort();
  stages.sort();
  EXPECT_EQ(stages, expected);
}

// A folder is made under a name no start takes for an orphan, and takes its run name only once locked: starts
// and runs side by side never remove each other's folders.
TEST(RunFolder, StartsBesideNewRunsNeverTakeTheirFolders) {
  QTemporaryDir base;
  constexpr int kProcesses = 4, kRounds = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    if (child == 0) {
      int failures = 0;
      for (int round = 0; round < kRounds; ++round) {
        if (p % 2 == 0) {
          std::unique_ptr<RunFolder> folder = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
          if (!folder || folder->MakeStage(base.path(), nullptr).isEmpty() || !QFileInfo::exists(folder->Path()))
            ++failures;
        } else {
          RemoveOrphanedRunFolders(base.path());
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Entries(base.path()), QStringList{});
}

TEST(RunFolder, ASecondWindowGetsFilesOfItsOwn) {
  QTemporaryDir base;
  const WindowFolder first(base.path());
  EXPECT_EQ(first.Path(), base.path());
  QString secondPath;
  {
    const WindowFolder second(base.path());
    secondPath = second.Path();
    EXPECT_NE(secondPath, base.path());
    EXPECT_TRUE(secondPath.startsWith(base.path() + QStringLiteral("/window-")));
  }
  EXPECT_FALSE(QFileInfo::exists(secondPath));
}

}  // namespace
