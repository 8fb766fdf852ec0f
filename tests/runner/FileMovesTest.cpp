// MoveWithXcopy (a rename, or the real xcopy tool between file systems) and CopyViaBatch through /bin/sh,
// including failing copies: a full disk is simulated with a file-size limit, which the started tools inherit.
#include "runner/ChildWatcher.h"
#include "runner/CommandTexts.h"
#include "runner/ProcessRunner.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <functional>

using namespace tessello;

namespace {

// Lowers the soft file-size limit for this process and the tools it starts, while in scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

class FileMovesTest : public testing::Test {
 protected:
  TestFolder folder;
  ProcessRunner runner{folder.App(), PlatformProfile::Posix()};
  QString in = folder.Make("source $dir 'q'");
  QString out = folder.Make("out 片 dir");
};

TEST_F(FileMovesTest, MoveWithXcopyRenamesByThePatternAndRemovesTheSources) {
  WriteAll(in + "/a_001.mp4", "first");
  WriteAll(in + "/a_002.mp4", "second");
  WriteAll(in + "/a.mp4", "the source itself");
  runner.MoveWithXcopy(out + "/0FG*.mp4", in + "/a_*.mp4");
  EXPECT_EQ(ReadAll(out + "/0FG001.mp4"), "first");
  EXPECT_EQ(ReadAll(out + "/0FG002.mp4"), "second");
  EXPECT_FALSE(QFile::exists(in + "/a_001.mp4"));
  EXPECT_FALSE(QFile::exists(in + "/a_002.mp4"));
  EXPECT_EQ(ReadAll(in + "/a.mp4"), "the source itself");

  WriteAll(in + "/clip `x`;_track2.aac", "audio");
  runner.MoveWithXcopy(out + "/5dumpR*", in + "/clip `x`;_track*");
  EXPECT_EQ(ReadAll(out + "/5dumpR2.aac"), "audio");
  EXPECT_FALSE(QFile::exists(in + "/clip `x`;_track2.aac"));
}

TEST_F(FileMovesTest, OnOneFileSystemAMoveIsARenameThatReplacesNothing) {
  const QByteArray big(64 * 1024, 'b');
  WriteAll(in + "/a_001.mp4", big);
  const QString target = out + "/0FG001.mp4";
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(in + "/a_001.mp4").constData(), &before), 0);
  {
    FileSizeLimit limit(16 * 1024);  // a copy could not be written: only a rename gets through
    EXPECT_TRUE(runner.MoveWithXcopy(out + "/0FG*.mp4", in + "/a_*.mp4").Succeeded());
  }
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(QFile::exists(in + "/a_001.mp4"));

  // A file at the target stays as it was, and so does the one that would have replaced it.
  WriteAll(in + "/a_001.mp4", "newer");
  const ToolExit refused = runner.MoveWithXcopy(out + "/0FG*.mp4", in + "/a_*.mp4");
  EXPECT_FALSE(refused.Succeeded());
  EXPECT_TRUE(refused.errorLine.contains("0FG001.mp4")) << refused.errorLine.toStdString();
  EXPECT_EQ(ReadAll(target), big);
  EXPECT_EQ(ReadAll(in + "/a_001.mp4"), "newer");

  // A missing output folder, or a pattern that maps a file onto itself: nothing moves, nothing is lost.
  EXPECT_FALSE(runner.MoveWithXcopy(out + "/gone/1FG*.mp4", in + "/a_*.mp4").Succeeded());
  runner.MoveWithXcopy(in + "/a_*.mp4", in + "/a_*.mp4");
  EXPECT_EQ(ReadAll(in + "/a_001.mp4"), "newer");
}

// Between file systems the move is xcopy's copy, and only a whole copy frees its source.
TEST_F(FileMovesTest, AFailedCopyToAnotherFileSystemLosesNothing) {
  const std::unique_ptr<QTemporaryDir> other = FolderOnAnotherFileSystem(in);
  if (!other) GTEST_SKIP() << "no second writable file system at /dev/shm";
  const QString away = other->path();

  const QByteArray big(64 * 1024, 'b');
  WriteAll(in + "/a_001.mp4", "small");
  WriteAll(in + "/a_002.mp4", big);
  {
    FileSizeLimit limit(16 * 1024);  // the big piece cannot be written: a "full disk"
    runner.MoveWithXcopy(away + "/0FG*.mp4", in + "/a_*.mp4");
  }
  // The piece that was copied moved; the one that was not is still beside the source, and no
  // truncated copy is left behind.
  EXPECT_EQ(ReadAll(away + "/0FG001.mp4"), "small");
  EXPECT_FALSE(QFile::exists(in + "/a_001.mp4"));
  EXPECT_EQ(ReadAll(in + "/a_002.mp4"), big);
  EXPECT_EQ(QDir(away).entryList(QDir::Files | QDir::Hidden), QStringList{"0FG001.mp4"});

  // A file of the same size already at the target is no proof that this copy succeeded.
  WriteAll(away + "/1FG002.mp4", QByteArray(64 * 1024, 'o'));
  {
    FileSizeLimit limit(16 * 1024);
    runner.MoveWithXcopy(away + "/1FG*.mp4", in + "/a_*.mp4");
  }
  EXPECT_EQ(ReadAll(in + "/a_002.mp4"), big);

  // With room, the copy is whole and the source goes.
  EXPECT_TRUE(runner.MoveWithXcopy(away + "/2FG*.mp4", in + "/a_*.mp4").Succeeded());
  EXPECT_EQ(ReadAll(away + "/2FG002.mp4"), big);
  EXPECT_FALSE(QFile::exists(in + "/a_002.mp4"));
}

TEST_F(FileMovesTest, CopyViaBatchCopiesNamesWithAnyCharacter) {
  const QString source = in + "/it's $HOME `id` ; a.mp4";
  const QString destination = out + "/中文 \"x\" $(id).mp4";
  WriteAll(source, "movie");
  runner.CopyViaBatch(source, destination);
  EXPECT_EQ(ReadAll(destination), "movie");
  EXPECT_EQ(ReadAll(source), "movie");
  const QByteArray batch = ReadAll(BatchFilePath(PlatformProfile::Posix(), folder.App()));
  EXPECT_TRUE(batch.endsWith("\r\n"));
  EXPECT_TRUE(batch.startsWith("cp -- '"));
}

TEST_F(FileMovesTest, AFailedBatchCopyLeavesNoDestination) {
  const QString source = in + "/big.mp4";
  WriteAll(source, QByteArray(64 * 1024, 'b'));
  {
    FileSizeLimit limit(16 * 1024);
    runner.CopyViaBatch(source, out + "/b.mp4");
  }
  EXPECT_FALSE(QFile::exists(out + "/b.mp4"));
  EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(QFile(source).size(), 64 * 1024);
}

TEST_F(FileMovesTest, ABatchFileThatCannotBeWrittenIsNeverRunStale) {
  // A file.bat left from an earlier copy, then a copy whose file.bat cannot be written.
  const QString old = in + "/old.mp4";
  WriteAll(old, "old");
  runner.CopyViaBatch(old, out + "/old copy.mp4");
  ASSERT_EQ(ReadAll(out + "/old copy.mp4"), "old");
  ASSERT_TRUE(QFile::remove(out + "/old copy.mp4"));

  const QString source = in + "/a long enough name to overflow the limit.mp4";
  WriteAll(source, "new");
  {
    FileSizeLimit limit(16);
    runner.CopyViaBatch(source, out + "/b.mp4");
  }
  EXPECT_FALSE(QFile::exists(out + "/old copy.mp4"));
  EXPECT_FALSE(QFile::exists(out + "/b.mp4"));
  EXPECT_FALSE(QFile::exists(BatchFilePath(PlatformProfile::Posix(), folder.App())));
}

// A move or copy is a process like any tool: stopped while it writes, it ends, every source stays where
// it was and no partial file is left. The copy reads a FIFO that is fed a little and never closed (cp
// would wait for ever); the move copies a 1 GiB file to another file system.
TEST_F(FileMovesTest, AStoppedMoveOrCopyEndsAndLosesNothing) {
  const std::unique_ptr<QTemporaryDir> other = FolderOnAnotherFileSystem(in);
  const QString fifo = in + "/feed 片.mp4";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const int feed = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);  // a writer that never ends
  ASSERT_GE(feed, 0);
  ASSERT_EQ(::write(feed, "the first bytes", 15), 15);

  struct Case {
    const char* name;
    QString source;
    QString destination;
    std::function<FileStepStart()> begin;
    std::function<QString(qint64 pid)> partial;  // the file the process writes before the copy is whole
  };
  const QString big = in + "/a_001.mp4";
  const QString away = other ? other->path() : QString();
  QList<Case> cases = {{"copy from a FIFO", fifo, out + "/copy.mp4",
                        [&] { return runner.BeginCopy(fifo, out + "/copy.mp4"); },
                        [&](qint64) { return out + "/copy.mp4.tessello-copy"; }}};
  if (other) {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64{1} << 30) && file.write("start", 5) == 5);
    cases.append({"move to another file system", big, away + "/0FG001.mp4",
                  [&] { return runner.BeginMove(away + "/0FG*.mp4", in + "/a_*.mp4"); },
                  [&](qint64 pid) { return away + "/0FG001.mp4.xcopy-" + QString::number(pid); }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 sourceSize = QFileInfo(c.source).size();
    const FileStepStart begun = c.begin();
    ASSERT_NE(begun.processId, 0) << begun.ended.errorLine.toStdString();
    const QString partial = c.partial(begun.processId);
    // Stopped once it has written something.
    while (ChildWatcher::Instance().IsRunning(begun.processId) && QFileInfo(partial).size() == 0) ::usleep(1000);
    ASSERT_TRUE(QFileInfo::exists(partial));
    runner.Stop(begun.processId);
    const ToolExit ended = runner.FinishFileStep(begun.processId, runner.Shellabc(begun.processId));
    EXPECT_FALSE(ended.Succeeded());
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_FALSE(QFileInfo::exists(c.destination));
    EXPECT_TRUE(QFileInfo::exists(c.source));
    EXPECT_EQ(QFileInfo(c.source).size(), sourceSize);
    EXPECT_EQ(QFileInfo(c.destination).dir().entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  ::close(feed);
  if (!other) GTEST_SKIP() << "no second writable file system at /dev/shm: only the copy was stopped";
}

TEST_F(FileMovesTest, OutputAsksMediaInfo) {
  const QString video = in + "/clip 'one'.mp4";
  const QString make = "/usr/bin/ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 0.4 \"" + video + "\"";
  runner.RunCaptured(make, 256, 0);
  ASSERT_TRUE(QFile::exists(video));
  const QString answer = runner.Output("--inform=Video;%ID%", video);
  EXPECT_EQ(answer.trimmed(), "1") << answer.toStdString();
  EXPECT_EQ(runner.Qkg(answer), "1");
  EXPECT_EQ(runner.Output("--inform=Video;%FrameRate%", video).trimmed(), "25.000");
}

}  // namespace
