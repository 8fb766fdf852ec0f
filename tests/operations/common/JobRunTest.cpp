// A job run: tools through the runner, a failing step stops the job with the tool's own line, and the
// notice is due only for outputs this run created or renewed. Recorded runs check the exact texts; the
// real mp4box proves it end to end.
#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "operations/common/Session.h"
#include "runner/CommandTexts.h"
#include "runner/ProcessRunner.h"
#include "runner/RecordingRunner.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

void Touch(const QString& path, const QByteArray& content = "old") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

TEST(JobContext, PathsGoThroughThePlatformProfile) {
  Session state;
  RecordingRunner windows;
  const JobContext context(windows, state);
  EXPECT_EQ(context.ScratchPath("add.mp4"), R"(C:\app\add.mp4)");
  RecordingRunner posix("/opt/t app", PlatformProfile::Posix());
  EXPECT_EQ(JobContext(posix, state).ScratchPath("test.mp4"), "/opt/t app/test.mp4");
  // An installed program's scratch files go to the per-user folder; its tools stay in <app>.
  RecordingRunner installed({"/usr/lib/tessello", "/home/u/.config/tessello", "/home/u/.local/state/tessello"},
                            PlatformProfile::Posix());
  const JobContext user(installed, state);
  EXPECT_EQ(user.ScratchPath("add.mp4"), "/home/u/.local/state/tessello/add.mp4");
  EXPECT_EQ(user.AppDir(), "/usr/lib/tessello");
}

class RecordedRun : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  Session state_;
  RecordingRunner runner_{dir_.path(), PlatformProfile::Posix()};
  JobContext context_{runner_, state_};
  JobRun run_{context_};
  QString Path(const QString& name) const { return dir_.filePath(name); }
};

TEST_F(RecordedRun, KeptPromiseAfterToolsThatExitedZero) {
  runner_.UpdateConsoleStyle(1);
  runner_.CreateFileOnStart("mp4box -cat a -cat b out", Path("out.mp4"));
  run_.Promise(Path("out.mp4"));
  EXPECT_TRUE(run_.HasPromises());
  EXPECT_EQ(run_.BrokenPromise(), Path("out.mp4"));  // nothing written yet
  run_.RunTool("mp4box -cat a -cat b out", Path("out.mp4"));
  EXPECT_EQ(run_.BrokenPromise(), "");
  EXPECT_EQ(runner_.Operations(), (QStringList{"UpdateConsoleStyle", "StartTool", "Shellabc"}));
  EXPECT_EQ(runner_.Calls()[1].value, 1);  // started with the console style
}

// Outcomes of a step, each in its own run: which step failed, on which file, with the tool's own line.
TEST_F(RecordedRun, FailedStepsNameStepFileAndToolLine) {
  runner_.SetToolExit("tool two", {2, "tool: cannot open 'x.mp4': Permission denied"});
  runner_.SetStartFailure("missing three", "missing: No such file or directory");
  run_.RunTool("tool one", Path("one"));
  try {
    run_.RunTool("tool two", Path("x.mp4"));
    FAIL() << "a non-zero exit must fail the step";
  } catch (const StepFailed& failed) {
    const StepFailure& f = failed.Failure();
    EXPECT_EQ(f.step, 2);
    EXPECT_EQ(f.program, "tool");
    EXPECT_EQ(f.file, Path("x.mp4"));
    EXPECT_EQ(f.exit.exitCode, 2);
    const QString text = StepFailureMessage(f);
    EXPECT_TRUE(text.contains(QStringLiteral("第 2 步"))) << text.toStdString();
    EXPECT_TRUE(text.contains("tool: cannot open 'x.mp4': Permission denied"));
    EXPECT_TRUE(text.contains(Path("x.mp4")));
  }
  try {
    run_.RunTool("missing three", Path("three"));
    FAIL() << "a tool that cannot start must fail the step";
  } catch (const StepFailed& failed) {
    EXPECT_FALSE(failed.Failure().started);
    const QString text = StepFailureMessage(failed.Failure());
    EXPECT_TRUE(text.contains(QStringLiteral("无法启动工具：missing")));
    EXPECT_TRUE(text.contains("No such file or directory"));
  }
}

TEST_F(RecordedRun, AFileThatStoodThereBeforeProvesNothing) {
  Touch(Path("0FG_001.mp4"));
  run_.Promise(Path("0FG*.mp4"));
  run_.RunTool("mp4box -split 10 a.mp4", Path("a.mp4"));
  EXPECT_EQ(run_.BrokenPromise(), Path("0FG*.mp4"));
  EXPECT_TRUE(BrokenPromiseMessage(run_.BrokenPromise(), "").contains(Path("0FG*.mp4")));

  // Rewritten by the run (a tag written in place), the same file keeps the promise.
  JobRun second(context_);
  second.Promise(Path("0FG_001.mp4"));
  Touch(Path("0FG_001.mp4"), "changed in place");
  EXPECT_EQ(second.BrokenPromise(), "");
}

TEST_F(RecordedRun, MovesOneFileAtATimeAndChecksCopies) {
  run_.MoveFile(Path("out/0FG001.mp4"), Path("clip_001.mp4"));
  run_.MoveFile(Path("out/0FG002.mp4"), Path("clip_002.mp4"));
  EXPECT_EQ(runner_.Operations(), (QStringList{"MoveWithXcopy", "MoveWithXcopy"}));
  EXPECT_EQ(runner_.Calls()[1].arguments, (QStringList{Path("out/0FG002.mp4"), Path("clip_002.mp4")}));
  const QString line = BatchCopyLine(runner_.Profile(), Path("a.mp4"), Path("b.mp4"));
  runner_.SetToolExit(line, {1, "cp: error writing 'b.mp4': No space left on device"});
  EXPECT_THROW(run_.CopyViaBatch(Path("a.mp4"), Path("b.mp4")), StepFailed);
}

// The real runner and the real mp4box: a step that fails shows mp4box's own line; a step that works keeps the
// promise; the source stays as it was.
// Runs isolated as the real runner isolates them: outputs are staged in a hidden folder of the run's own.
class StagedRun : public RecordedRun {
 protected:
  void SetUp() override {
    runner_.SetIsolatesRuns(true);
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    run_.Open();
  }
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QStringList Names() const { return QDir(Path("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// A tool's line names the output the user chose, never the run's hidden names; a full disk is told with the
// folder it happened in.
TEST_F(StagedRun, ToolLinesNameTheOutputNotTheStage) {
  const QString output = Path("out/result.mp4");
  const QString staged = run_.Staged(output);
  EXPECT_TRUE(staged.contains("/.~ts-")) << staged.toStdString();
  runner_.SetToolExit("mp4box x", {1, "cannot write \"" + staged + "\": No space left on device"});
  try {
    run_.RunTool("mp4box x", output);
    FAIL() << "the step did not fail";
  } catch (const StepFailed& failed) {
    const QString message = StepFailureMessage(failed.Failure());
    EXPECT_TRUE(message.contains("cannot write \"" + output + "\"")) << message.toStdString();
    EXPECT_FALSE(message.contains(".~ts-")) << message.toStdString();
    // A full disk names the output folder and the room left on it.
    EXPECT_TRUE(message.contains(QString::fromUtf8("“") + Path("out") + QString::fromUtf8("”所在的磁盘已满")))
        << message.toStdString();
  }
}

// What Commit may replace: the output the user chose and that stood there when it was staged; a name someone
// else took meanwhile is never replaced, and outputs named by a serial move on to the next free serial together.
TEST_F(StagedRun, CommitReplacesOnlyWhatStoodThereWhenStaged) {
  Touch(Path("out/chosen.mp4"), "the user's older file");
  const QString chosen = run_.Staged(Path("out/chosen.mp4"));
  const QString other = run_.Staged(Path("out/other.mp4"));
  Touch(chosen, "result");
  Touch(other, "result");
  Touch(Path("out/other.mp4"), "made by another program meanwhile");
  EXPECT_THROW(run_.Commit(), JobFailed);
  EXPECT_EQ(Read(Path("out/chosen.mp4")), QByteArray("result"));
  EXPECT_EQ(Read(Path("out/other.mp4")), QByteArray("made by another program meanwhile"));
}

TEST_F(StagedRun, SerialOutputsMoveOnTogetherToTheNextFreeSerial) {
  run_.Promise(Path("out/0FG*.mp4"));
  for (const char* name : {"out/0FG001.mp4", "out/0FG002.mp4"}) Touch(run_.Staged(Path(name), 0), "piece");
  // Another job took serial 0 for one name and serial 1 for another, after this run chose 0.
  Touch(Path("out/0FG002.mp4"), "another job's");
  Touch(Path("out/1x.txt"), "another job's");
  run_.Commit();
  EXPECT_EQ(Names(), (QStringList{"0FG002.mp4", "1x.txt", "2FG001.mp4", "2FG002.mp4"}));
  EXPECT_EQ(Read(Path("out/0FG002.mp4")), QByteArray("another job's"));
  EXPECT_EQ(run_.BrokenPromise(), "");
  EXPECT_EQ(run_.Discard(), 0);
  EXPECT_EQ(Names().size(), 4);
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

class RealMp4Box : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(app_.path()).mkpath("TOOLS"));
    ASSERT_TRUE(QFile::link(MP4BOX_PROGRAM, app_.filePath("TOOLS/mp4box")));
  }
  QTemporaryDir app_{QDir::tempPath() + "/jobs app XXXXXX"};
  QTemporaryDir media_{QDir::tempPath() + "/jobs media 片 XXXXXX"};
  Session state_;
  ProcessRunner runner_{app_.path(), PlatformProfile::Posix()};
  JobContext context_{runner_, state_};
  Mp4BoxCommands box_{PlatformProfile::Posix(), app_.path()};
};

TEST_F(RealMp4Box, AFailingToolStopsTheJobWithItsLine) {
  const QString notMedia = media_.filePath("notes it's.mp4");
  Touch(notMedia, "this is not an MP4 file\n");
  JobRun run(context_);
  run.Promise(StemOf(notMedia) + "_*.mp4");
  try {
    run.RunTool(box_.Split(SplitMode::kByDuration, "1", notMedia), notMedia);
    FAIL() << "mp4box accepted a text file";
  } catch (const StepFailed& failed) {
    EXPECT_NE(failed.Failure().exit.exitCode, 0);
    EXPECT_FALSE(failed.Failure().exit.errorLine.isEmpty());
    EXPECT_TRUE(StepFailureMessage(failed.Failure()).contains(failed.Failure().exit.errorLine));
  }
  QFile kept(notMedia);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "this is not an MP4 file\n");
}

TEST_F(RealMp4Box, NewPiecesKeepThePromiseAndAreTheOnlyOnesCollected) {
  const QString source = media_.filePath("clip.mp4");
  tooltest::MakeClip(source.toStdString(), {.seconds = 3, .audio = false});
  Touch(media_.filePath("clip_final edit.mp4"), "the user's own");
  const NewFileWatch pieces(StemOf(source) + "_*.mp4");
  JobRun run(context_);
  run.Promise(StemOf(source) + "_*.mp4");
  run.RunTool(box_.Split(SplitMode::kByDuration, "1", source), source);
  EXPECT_EQ(run.BrokenPromise(), "");
  const QStringList made = pieces.NewFiles();
  ASSERT_FALSE(made.isEmpty());
  for (const QString& piece : made) EXPECT_TRUE(piece.startsWith(media_.filePath("clip_0"))) << piece.toStdString();
}

}  // namespace
