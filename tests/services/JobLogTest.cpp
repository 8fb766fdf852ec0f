// The job log: the lines of a block and their bytes, which jobs the file keeps, a trim that never leaves half a
// log, and several logs (windows) writing one file without losing or mixing blocks.
#include "services/JobLog.h"

#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessello;

namespace {

struct Block {
  QString tab;
  QStringList body;
  QString outcome;
};

// The blocks of a log's text; false when any line lies outside a whole block.
bool ParseBlocks(const QString& text, QList<Block>* blocks) {
  static const QRegularExpression kHeader(QStringLiteral("^=== \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.+)$"));
  static const QRegularExpression kEnd(QStringLiteral("^--- (\\S+) \\(\\d+\\.\\d 秒\\)$"));
  if (text.isEmpty()) return true;
  if (!text.endsWith(QLatin1Char('\n'))) return false;
  QStringList lines = text.split(QLatin1Char('\n'));
  lines.removeLast();
  bool inBlock = false;
  for (const QString& line : lines) {
    if (!inBlock) {
      const auto header = kHeader.match(line);
      if (!header.hasMatch()) return false;
      blocks->append({header.captured(1), {}, {}});
      inBlock = true;
    } else if (const auto end = kEnd.match(line); end.hasMatch()) {
      blocks->last().outcome = end.captured(1);
      inBlock = false;
    } else if (line.startsWith(QStringLiteral("  "))) {
      blocks->last().body.append(line);
    } else {
      return false;
    }
  }
  return !inBlock;
}

QList<Block> Blocks(const JobLog& log) {
  QList<Block> blocks;
  EXPECT_TRUE(ParseBlocks(log.Text(), &blocks)) << log.Text().toStdString();
  return blocks;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One job whose command names who wrote it and its number, so that a test can tell which blocks are kept.
bool LogJob(JobLog& log, const QString& writer, int number) {
  log.Begin(writer);
  log.Command(QStringLiteral("mp4box -split 300 %1-%2.mp4").arg(writer).arg(number));
  log.CommandEnded(0, QStringLiteral("Splitting: |====================| (100/100)"));
  return log.End(QStringLiteral("完成"), QString());
}

int Number(const Block& block) {
  static const QRegularExpression kNumber(QStringLiteral("-(\\d+)\\.mp4$"));
  return block.body.isEmpty() ? -1 : kNumber.match(block.body[0]).captured(1).toInt();
}

// The numbers the file holds for one writer.
QList<int> Numbers(const QList<Block>& blocks, const QString& writer) {
  QList<int> numbers;
  for (const Block& block : blocks) {
    if (block.tab == writer) numbers.append(Number(block));
  }
  return numbers;
}

QList<int> Range(int first, int last) {
  QList<int> numbers;
  for (int n = first; n <= last; ++n) numbers.append(n);
  return numbers;
}

TEST(JobLog, BlocksHoldTheJobsLinesInCrLfUtf8) {
  QTemporaryDir dir;
  JobLog log(dir.path() + QStringLiteral("/state"));
  EXPECT_TRUE(log.Text().isEmpty());
  EXPECT_FALSE(log.End(QStringLiteral("完成"), QString())) << "no job begun";

  log.Begin(QStringLiteral("丢弃"));
  log.Command(QStringLiteral("never ended"));
  log.Begin(QStringLiteral("分割"));
  log.Command(QStringLiteral("mp4box -info \"视频 1.mp4\""));
  log.CommandEnded(0, QString());
  // A tool line that looks like a block's head, and a command text that holds a line break.
  log.Command(QStringLiteral("mp4box -split 300\n\"视频 1.mp4\""));
  log.CommandEnded(1, QStringLiteral("=== not a job\r\n"));
  ASSERT_TRUE(log.End(QStringLiteral("失败"), QStringLiteral("无法写入：/out/a.mp4\n磁盘已满")));
  log.Begin(QStringLiteral("合并"));
  ASSERT_TRUE(log.End(QStringLiteral("已取消"), QString()));

  const QList<Block> blocks = Blocks(log);
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0].tab, QStringLiteral("分割"));
  EXPECT_EQ(blocks[0].outcome, QStringLiteral("失败"));
  EXPECT_EQ(blocks[0].body, (QStringList{
                                QStringLiteral("  [1] mp4box -info \"视频 1.mp4\""),
                                QStringLiteral("      退出码 0"),
                                QStringLiteral("  [2] mp4box -split 300"),
                                QStringLiteral("      \"视频 1.mp4\""),
                                QStringLiteral("      退出码 1：=== not a job"),
                                QStringLiteral("  无法写入：/out/a.mp4"),
                                QStringLiteral("  磁盘已满"),
                            }));
  EXPECT_EQ(blocks[1].tab, QStringLiteral("合并"));
  EXPECT_TRUE(blocks[1].body.isEmpty());
  EXPECT_EQ(blocks[1].outcome, QStringLiteral("已取消"));

  const QByteArray bytes = Bytes(QDir(dir.path() + QStringLiteral("/state")).filePath(QStringLiteral("jobs.log")));
  EXPECT_EQ(QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), log.Text());
  EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
  EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
  EXPECT_TRUE(bytes.endsWith("秒)\r\n"));
}

TEST(JobLog, KeepsTheLastJobsOnceTwentyMoreHaveGathered) {
  QTemporaryDir dir;
  JobLog log(dir.path());
  int first = 1;
  for (int n = 1; n <= 242; ++n) {
    ASSERT_TRUE(LogJob(log, QStringLiteral("分割"), n));
    if (n - first + 1 > 220) first = n - 199;
    // The blocks are read back at the points around each trim; the others only grow.
    if (n == 220 || n == 221 || n == 230 || n == 241 || n == 242) {
      EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("分割")), Range(first, n)) << "after job " << n;
    }
  }
  EXPECT_EQ(first, 43);
}

TEST(JobLog, TrimReplacesTheFileWholeAndClearsWhatACrashedTrimLeft) {
  QTemporaryDir dir;
  JobLog log(dir.path(), 3);
  for (int n = 1; n <= 23; ++n) ASSERT_TRUE(LogJob(log, QStringLiteral("a"), n));
  const QString path = log.Path();
  const QByteArray before = Bytes(path);

  // What a trim that crashed before its rename leaves: half a log under a temporary name.
  const QString stale = path + QStringLiteral(".Xy12Zq");
  {
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before.left(before.size() / 2));
  }
  EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("a")), Range(1, 23));

  // A second name for the file as it stands: a trim never rewrites that file, it puts another in its place.
  const QString held = dir.filePath(QStringLiteral("held.log"));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(held).constData()), 0);
  ASSERT_TRUE(LogJob(log, QStringLiteral("a"), 24));

  EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("a")), Range(22, 24));
  const QByteArray old = Bytes(held);
  EXPECT_TRUE(old.startsWith(before)) << "the old file only grew";
  EXPECT_TRUE(old.endsWith(Bytes(path))) << "the new file is the old one's last blocks";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("held.log"), QStringLiteral("jobs.log")}))
      << "no temporary file stays";
}

// Whether a lock request on the file with this inode is waiting.
bool LockWaitsOn(ino_t inode) {
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return false;
  const QByteArray file = ":" + QByteArray::number(static_cast<qulonglong>(inode)) + " ";
  for (const QByteArray& line : locks.readAll().split('\n')) {
    if (line.contains("-> FLOCK") && line.contains(file)) return true;
  }
  return false;
}

TEST(JobLog, AWriterThatWaitedOutAnotherWindowsTrimWritesToTheNewFile) {
  if (!QFile::exists(QStringLiteral("/proc/locks"))) GTEST_SKIP() << "no /proc/locks to see a waiting lock";
  QTemporaryDir dir;
  JobLog log(dir.path());
  ASSERT_TRUE(LogJob(log, QStringLiteral("a"), 1));
  const QByteArray path = QFile::encodeName(log.Path());

  // Another window in the middle of a trim: it holds the lock while it puts a new file in the old one's place.
  const int trimmer = ::open(path.constData(), O_RDWR);
  ASSERT_GE(trimmer, 0);
  ASSERT_EQ(::flock(trimmer, LOCK_EX), 0);
  struct stat old;
  ASSERT_EQ(::fstat(trimmer, &old), 0);
  bool written = false;
  std::thread writer([&] { written = LogJob(log, QStringLiteral("a"), 2); });
  while (!LockWaitsOn(old.st_ino)) std::this_thread::yield();
  const QString copy = dir.filePath(QStringLiteral("copy"));
  EXPECT_TRUE(QFile::copy(log.Path(), copy));
  EXPECT_EQ(std::rename(QFile::encodeName(copy).constData(), path.constData()), 0);
  ::close(trimmer);
  writer.join();

  EXPECT_TRUE(written);
  EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("a")), Range(1, 2)) << "the block went to the file under the name";
}

TEST(JobLog, TwoLogsWritingInTurnKeepEveryBlockWhole) {
  QTemporaryDir dir;
  JobLog a(dir.path(), 5);
  JobLog b(dir.path(), 5);
  // The blocks the file should hold, as "writer-number": each End adds one, and 26 are cut back to the last 5.
  QStringList expected;
  const auto ended = [&](bool written, const QString& key) {
    EXPECT_TRUE(written) << key.toStdString();
    expected.append(key);
    if (expected.size() > 25) expected = expected.mid(expected.size() - 5);
  };
  for (int n = 1; n <= 40; ++n) {
    // Each job's lines are logged while the other window's job is under way.
    a.Begin(QStringLiteral("a"));
    a.Command(QStringLiteral("tool a-%1.mp4").arg(n));
    b.Begin(QStringLiteral("b"));
    b.Command(QStringLiteral("tool b-%1.mp4").arg(n));
    a.CommandEnded(0, QStringLiteral("a line"));
    ended(b.End(QStringLiteral("完成"), QString()), QStringLiteral("b-%1").arg(n));
    b.Begin(QStringLiteral("b"));
    b.Command(QStringLiteral("tool b-%1.mp4").arg(100 + n));
    ended(a.End(QStringLiteral("失败"), QStringLiteral("a message")), QStringLiteral("a-%1").arg(n));
    ended(b.End(QStringLiteral("完成"), QString()), QStringLiteral("b-%1").arg(100 + n));
  }
  EXPECT_EQ(a.Text(), b.Text());
  QStringList keys;
  for (const Block& block : Blocks(a)) {
    const QString key = block.tab + QStringLiteral("-%1").arg(Number(block));
    keys.append(key);
    const bool fromA = block.tab == QLatin1String("a");
    const QStringList body = fromA
                                 ? QStringList{QStringLiteral("  [1] tool %1.mp4").arg(key),
                                               QStringLiteral("      退出码 0：a line"), QStringLiteral("  a message")}
                                 : QStringList{QStringLiteral("  [1] tool %1.mp4").arg(key)};
    EXPECT_EQ(block.body, body) << key.toStdString();
    EXPECT_EQ(block.outcome, fromA ? QStringLiteral("失败") : QStringLiteral("完成")) << key.toStdString();
  }
  EXPECT_EQ(keys, expected);
}

TEST(JobLog, WritersAtTheSameTimeLoseNoBlockAndReadersSeeWholeLogs) {
  QTemporaryDir dir;
  constexpr int kJobs = 150;
  constexpr int kKeep = 10;
  std::atomic<int> running{2};
  std::atomic<bool> failed{false};
  const auto write = [&](const QString& writer) {
    JobLog log(dir.path(), kKeep);
    for (int n = 1; n <= kJobs; ++n) {
      if (!LogJob(log, writer, n)) failed = true;
    }
    --running;
  };
  std::thread first(write, QStringLiteral("a"));
  std::thread second(write, QStringLiteral("b"));
  int reads = 0;
  int broken = 0;
  const JobLog reader(dir.path(), kKeep);
  while (running > 0 || reads == 0) {
    QList<Block> blocks;
    if (!ParseBlocks(reader.Text(), &blocks)) ++broken;
    ++reads;
  }
  first.join();
  second.join();
  EXPECT_FALSE(failed);
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";

  const QList<Block> blocks = Blocks(reader);
  EXPECT_GE(blocks.size(), kKeep);
  EXPECT_LE(blocks.size(), kKeep + JobLog::kSlack);
  // Whatever the trims cut, each writer's blocks run without a gap up to its last job (a writer that finished
  // early may have had all its blocks cut).
  for (const QString& writer : {QStringLiteral("a"), QStringLiteral("b")}) {
    const QList<int> numbers = Numbers(blocks, writer);
    EXPECT_EQ(numbers, Range(kJobs - numbers.size() + 1, kJobs)) << writer.toStdString();
  }
  EXPECT_EQ(Number(blocks.last()), kJobs);
}

// Whatever stands under the log's name in place of a regular file is left as it is, and a job's end never waits on
// it: a FIFO named jobs.log once hung every finished job.
TEST(JobLog, OnlyARegularFileIsTheLogAndNothingElseIsWaitedOnOrWrittenThrough) {
  const struct {
    const char* name;
    int kind;  // 0 a link to another file, 1 a FIFO, 2 a folder
  } kCases[] = {{"a link to the user's file", 0}, {"a FIFO", 1}, {"a folder", 2}};
  for (const auto& c : kCases) {
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("precious.txt"));
    {
      QFile file(victim);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("the user's own words\n");
    }
    JobLog log(dir.path());
    const QByteArray path = QFile::encodeName(log.Path());
    const bool planted = c.kind == 0   ? QFile::link(victim, log.Path())
                         : c.kind == 1 ? ::mkfifo(path.constData(), 0600) == 0
                                       : QDir().mkdir(log.Path());
    ASSERT_TRUE(planted) << c.name;
    struct stat before;
    ASSERT_EQ(::lstat(path.constData(), &before), 0);
    {
      const Watchdog watchdog(std::string("a job logged into ") + c.name);
      EXPECT_FALSE(LogJob(log, QStringLiteral("分割"), 1)) << c.name;
      EXPECT_EQ(log.Text(), QString()) << c.name;
    }
    struct stat after;
    ASSERT_EQ(::lstat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    EXPECT_EQ(Bytes(victim), "the user's own words\n") << c.name;
  }
}

TEST(JobLog, IsMadeForItsOwnerAlone) {
  QTemporaryDir dir;
  JobLog log(dir.path());
  const mode_t saved = ::umask(022);
  const bool written = LogJob(log, QStringLiteral("分割"), 1);
  ::umask(saved);
  ASSERT_TRUE(written);
  struct stat status;
  ASSERT_EQ(::stat(QFile::encodeName(log.Path()).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A damaged log of 200 MB (a hole of zeros, as a crash of the file system may leave) with whole jobs after it: the
// view shows those jobs and nothing of the damage, and the next job cuts the file back to its end.
TEST(JobLog, ADamagedLogIsReadFromItsEndOnly) {
  QTemporaryDir dir;
  JobLog log(dir.path());
  {
    QFile file(log.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(200 * 1024 * 1024));  // sparse: no disk space taken
  }
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(LogJob(log, QStringLiteral("分割"), n));
  const QString shown = log.Text();
  EXPECT_LE(shown.toUtf8().size(), JobLog::kShownBytes);
  EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("分割")), Range(1, 3));
  EXPECT_FALSE(shown.contains(QChar(0)));

  ASSERT_TRUE(LogJob(log, QStringLiteral("分割"), 4));
  EXPECT_LE(QFileInfo(log.Path()).size(), JobLog::kShownBytes);
  EXPECT_EQ(Numbers(Blocks(log), QStringLiteral("分割")), Range(1, 4));
}

}  // namespace
