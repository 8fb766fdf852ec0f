// Cancel during a job's file steps with the real tools: the tags job's copy of a 1 GiB source, and a move
// to another file system, are stopped like any tool. The job ends cancelled, the source stays whole and
// no partial copy is left. A watchdog kills what still runs after two minutes, so that a copy Cancel
// cannot stop fails the test instead of hanging it.

#include "EndToEnd.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/JobWatch.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/tags/TagsSteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <csignal>
#include <cstring>

std::string S(const QString& text);

namespace {

constexpr qint64 kLargeFile = qint64{1} << 30;
constexpr int kWatchdogMilliseconds = 120000;

// A file of real data (no holes, which a copy could skip), different in every block.
void WriteLargeFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray block(4 << 20, '\0');
  for (qint64 written = 0; written < kLargeFile; written += block.size()) {
    for (qsizetype i = 0; i < block.size(); i += 4096) std::memcpy(block.data() + i, &written, sizeof written);
    ASSERT_EQ(file.write(block), block.size());
  }
}

// Size, change time and the bytes at both ends: what "the source stayed whole" means here.
QByteArray Fingerprint(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(file.read(1 << 20));
  file.seek(file.size() - (1 << 20));
  hash.addData(file.read(1 << 20));
  return QByteArray::number(file.size()) + ' ' +
         QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()) + ' ' + hash.result().toHex();
}

// Every entry under a folder, hidden ones and those in subfolders too.
QStringList Entries(const QString& folder) {
  QStringList names;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
  names.sort();
  return names;
}

// Kills every process this test has started, once the job has had its time.
class Watchdog {
 public:
  Watchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      fired_ = true;
      QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
      while (tasks.hasNext()) {
        QFile list(tasks.next() + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QString& pid : QString::fromLatin1(list.readAll()).split(' ', Qt::SkipEmptyParts))
          ::kill(-pid.toInt(), SIGKILL);
      }
    });
    timer_.start(kWatchdogMilliseconds);
  }
  bool Fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

class CancelFileSteps : public EndToEnd {
 protected:
  // Cancels once the first step has started, from the event loop the job waits in, as a click comes;
  // keeps how that step ended.
  void CancelAtFirstStep(JobWatch& watch) {
    QObject::connect(&watch, &JobWatch::StepStarted, &watch, [&watch](int step) {
      if (step == 1) QTimer::singleShot(0, &watch, &JobWatch::Cancel);
    });
    QObject::connect(&watch, &JobWatch::StepEnded, &watch, [this](int step, int exitCode) {
      if (step == 1) firstStepExit_ = exitCode;
    });
  }
  int firstStepExit_ = -1;
};

TEST_F(CancelFileSteps, CancelStopsTheTagsCopyOfALargeFile) {
  const QString folder = In(OutDir(), QStringLiteral("大 files"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString source = In(folder, QStringLiteral("源 film.mp4"));
  WriteLargeFile(source);
  const QByteArray before = Fingerprint(source);

  TagsRecord tags;
  tags.source = source;
  tags.output = In(folder, QStringLiteral("tagged.mp4"));
  tags.values[0] = QStringLiteral("2024");
  TagsJob job(tags);
  Session state;
  JobContext context(runner(), state);
  JobWatch watch;
  CancelAtFirstStep(watch);
  const Watchdog watchdog;
  const JobResult result = RunJob(job, context, &watch);

  EXPECT_FALSE(watchdog.Fired()) << "the copy went on after Cancel";
  EXPECT_EQ(result.outcome, JobOutcome::kCancelled) << S(result.message);
  EXPECT_NE(firstStepExit_, 0) << "the copy ran to its end";
  EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("源 film.mp4")});
  EXPECT_EQ(Fingerprint(source), before);
}

TEST_F(CancelFileSteps, CancelStopsAMoveToAnotherFileSystem) {
  struct statvfs room {};
  struct stat shm {};
  struct stat here {};
  if (::statvfs("/dev/shm", &room) != 0 || qint64(room.f_bavail) * qint64(room.f_frsize) < 2 * kLargeFile ||
      ::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(OutDir()).constData(), &here) != 0 ||
      shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no other file system at /dev/shm with room for the copy";
  QTemporaryDir other(QStringLiteral("/dev/shm/tessello-cancel-XXXXXX"));
  ASSERT_TRUE(other.isValid());
  const QString source = In(OutDir(), QStringLiteral("a_001.mp4"));
  WriteLargeFile(source);
  const QByteArray before = Fingerprint(source);

  Session state;
  JobContext context(runner(), state);
  JobWatch watch;
  CancelAtFirstStep(watch);
  const Watchdog watchdog;
  {
    JobRun run(context);
    run.Watch(&watch);
    run.Open();
    EXPECT_THROW(run.MoveFile(In(other.path(), QStringLiteral("0FG001.mp4")), source), JobCancelled);
  }
  EXPECT_FALSE(watchdog.Fired()) << "the move went on after Cancel";
  EXPECT_NE(firstStepExit_, 0) << "the move ran to its end";
  EXPECT_EQ(Entries(other.path()), QStringList());
  EXPECT_EQ(Fingerprint(source), before);
}

}  // namespace
