// Private scratch folders of runs and windows, and the clean-up after a run that was killed.
#include "runner/RunFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessello;

namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("x");
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RunFolder, IsPrivateAndGoesWithWhatItsJournalNames) {
  QTemporaryDir base, outputs;
  const QString staged = TemporarySibling(outputs.path(), QStringLiteral("result.mp4"));
  const QString kept = outputs.path() + QStringLiteral("/result.mp4");
  QString folderPath;
  {
    const std::unique_ptr<RunFolder> folder = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
    ASSERT_TRUE(folder);
    folderPath = folder->Path();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folderPath).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_TRUE(folder->Journal(staged));
    ASSERT_TRUE(folder->Journal(kept));
    Touch(staged);
    Touch(kept);
    Touch(folder->File(QStringLiteral("add.mp4")));
    folder->Forget(kept);  // handed over: the user's now
    // A live run's folder is never taken for a leftover.
    EXPECT_EQ(RemoveOrphanedRunFolders(base.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(folderPath));
  }
  EXPECT_FALSE(QFileInfo::exists(folderPath));
  EXPECT_EQ(Entries(outputs.path()), QStringList{QStringLiteral("result.mp4")});
}

TEST(RunFolder, TheNextStartRemovesWhatAKilledRunLeft) {
  QTemporaryDir base, outputs;
  const QString piecePattern = outputs.path() + QStringLiteral("/clip_*.mp4");
  Touch(outputs.path() + QStringLiteral("/clip_old.mp4"));  // the user's, from before the run
  Touch(outputs.path() + QStringLiteral("/other.mp4"));
  ::usleep(20000);  // the journal tells the run's files by a change time after its own
  const pid_t child = ::fork();
  if (child == 0) {
    // The run: journals, makes its files, and dies without any clean-up.
    std::unique_ptr<RunFolder> folder = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
    const QString staged = TemporarySibling(outputs.path(), QStringLiteral("out.mp4"));
    if (!folder || !folder->Journal(staged) || !folder->JournalPattern(piecePattern)) ::_exit(1);
    QFile(staged).open(QIODevice::WriteOnly);
    QFile(outputs.path() + QStringLiteral("/clip_001.mp4")).open(QIODevice::WriteOnly);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Files of the user's that look like the program's own stay: only a folder it makes is cleaned.
  ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("run-notours")));
  const std::unique_ptr<RunFolder> live = RunFolder::Create(base.path(), QStringLiteral("run"), nullptr);
  ASSERT_EQ(Entries(base.path()).size(), 3);

  EXPECT_EQ(RemoveOrphanedRunFolders(base.path()), 1);
  QStringList left = Entries(base.path());
  EXPECT_EQ(left, (QStringList{QFileInfo(live->Path()).fileName(), QStringLiteral("run-notours")}));
  EXPECT_EQ(Entries(outputs.path()), (QStringList{QStringLiteral("clip_old.mp4"), QStringLiteral("other.mp4")}));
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

TEST(RunFolder, TemporaryNamesAreShortAndKeepTheExtension) {
  QTemporaryDir folder;
  const QString longName = QString(250, QLatin1Char('n')) + QStringLiteral(".mp4");
  for (const QString& name :
       {longName, QStringLiteral("a.3gp"), QStringLiteral("noext"), QStringLiteral("x.averyverylongext")}) {
    const QString path = TemporarySibling(folder.path(), name);
    const QString temporary = QFileInfo(path).fileName();
    EXPECT_TRUE(IsTemporarySiblingName(temporary));
    EXPECT_LE(temporary.toUtf8().size(), 24) << temporary.toStdString();
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot > 0 && name.size() - dot <= 9 ? name.mid(dot) : QString();
    EXPECT_TRUE(temporary.endsWith(extension)) << temporary.toStdString();
  }
}

}  // namespace
