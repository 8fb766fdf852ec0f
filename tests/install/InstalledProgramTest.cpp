// The window as an installed program runs it: this test program is copied into an installed program
// folder that its user cannot write (install_test.sh does that and checks afterwards that the folder
// is unchanged), and takes its folders the way the program does. A preference must survive a restart
// and a join of three files and a mux with timecodes, which need scratch files, must succeed with the
// real tools.

#include "TestKit.h"

#include "controls/xpcmdbutton.h"
#include "main/JobFrame.h"
#include "main/frmTabFormLux.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/Session.h"
#include "operations/mux/MuxSteps.h"
#include "runner/ProcessRunner.h"
#include "runner/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

// The real runner, keeping every command text it starts.
class WatchedRunner final : public ProcessRunner {
 public:
  using ProcessRunner::ProcessRunner;
  // Holds each command text passed to StartTool, in call order, added before the real runner
  // starts it.
  QStringList texts;
  qint64 StartTool(const QString& commandText, int windowStyle) override {
    texts.append(commandText);
    return ProcessRunner::StartTool(commandText, windowStyle);
  }
};

// The folders are chosen from this executable's directory, as the installed program chooses them.
// A problem means a folder could not be made, so the whole program stops with qFatal rather than
// running tests without its folders.
ProgramFolders Folders() {
  QString problem;
  const ProgramFolders folders = ProgramFolders::Choose(QCoreApplication::applicationDirPath(), &problem);
  if (!problem.isEmpty()) qFatal("cannot make %s", qPrintable(problem));
  return folders;
}

// Builds a 2 s, 160x120, 25 fps clip with a 440 Hz tone from the named lavfi picture source. -g 25
// puts a key frame every second and -bf 0 turns off B-frames. It returns true only when ffmpeg
// exits with 0.
bool MakeClip(const QString& path, const char* picture) {
  return QProcess::execute(QStringLiteral("ffmpeg"),
                           {"-v",       "error",
                            "-f",       "lavfi",
                            "-i",       QStringLiteral("%1=size=160x120:rate=25:d=2").arg(picture),
                            "-f",       "lavfi",
                            "-i",       "sine=frequency=440:d=2",
                            "-c:v",     "libx264",
                            "-preset",  "ultrafast",
                            "-pix_fmt", "yuv420p",
                            "-g",       "25",
                            "-bf",      "0",
                            "-c:a",     "aac",
                            "-b:a",     "32k",
                            path}) == 0;
}

}  // namespace

class InstalledProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void theProgramFolderIsNotWritten() {
    const ProgramFolders folders = Folders();
    // The program folder cannot be written, so settings and scratch files must have been placed
    // elsewhere.
    QVERIFY2(folders.settings != folders.app, "the program folder must not be writable for this test");
    QVERIFY(folders.scratch != folders.app);
  }

  void aPreferenceSurvivesARestart() {
    const ProgramFolders folders = Folders();
    ScriptedDialogs dialogs;
    RecordingSounds sounds;
    {
      ProcessRunner runner(folders);
      frmTabFormLux window(runner, dialogs, sounds);
      window.Load();
      window.SetOpacityLevel(1);
    }
    QVERIFY(QFileInfo::exists(folders.settings + QStringLiteral("/Setting.ini")));
    ProcessRunner runner(folders);
    frmTabFormLux window(runner, dialogs, sounds);
    window.Load();
    // The reloaded opacity, scaled to 0–255 and rounded, must be 179, the value the first window
    // stored for level 1.
    QCOMPARE(qRound(window.windowOpacity() * 255), 179);
    // Neither load may have shown a message.
    QVERIFY(dialogs.messages.isEmpty());
  }

  void aJoinOfThreeFilesRunsAsOneCommandAndKeepsNothingInTheProgramFolder() {
    const ProgramFolders folders = Folders();
    QTemporaryDir files;
    // The names hold non-Latin characters and a space, so the command text must quote them.
    const QStringList clips{files.filePath(QStringLiteral("一.mp4")), files.filePath(QStringLiteral("two 2.mp4")),
                            files.filePath(QStringLiteral("三.mp4"))};
    // Three different pictures give clips that are not identical.
    QVERIFY(MakeClip(clips[0], "testsrc") && MakeClip(clips[1], "smptebars") && MakeClip(clips[2], "rgbtestsrc"));
    const QString output = files.filePath(QStringLiteral("joined.mp4"));

    ScriptedDialogs dialogs;
    RecordingSounds sounds;
    WatchedRunner runner(folders);
    frmTabFormLux window(runner, dialogs, sounds);
    window.Load();
    window.SelectTab(1);
    TabPage& join = *window.picTab(1);
    // Each Add click takes the next queued open answer, so the clips enter the list in this order.
    for (const QString& clip : clips) {
      dialogs.openAnswers << clip;
      emit join.AddButton()->Click();
    }
    dialogs.saveAnswers << output;
    emit join.OutputButton()->Click();
    // The spy is attached before Start so the JobEnded signal of this run is caught.
    QSignalSpy ended(&window.Frame(), &JobFrame::JobEnded);
    emit join.StartButton()->Click();
    // Events are processed while waiting, for up to two minutes, for the job to end.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
    // The messages are printed first so a failed outcome check below shows what was said.
    for (const auto& message : dialogs.messages) qWarning("said: %s", qPrintable(message.text));
    // The second argument of JobEnded is the outcome.
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Notified);

    // One command joins the three into a hidden name beside the output; the run's private folder under the
    // user's folder is gone afterwards.
    QCOMPARE(runner.texts.size(), 1);
    // The quoted third clip must be followed by a path inside the clips' folder whose name starts
    // with ".~ts-", so the joined file is written beside the output, not in the program folder.
    QVERIFY2(runner.texts[0].contains(QStringLiteral("\"") + clips[2] + QStringLiteral("\" \"") + files.path() +
                                      QStringLiteral("/.~ts-")),
             qPrintable(runner.texts[0]));
    // No "run-*" folder may remain in the scratch folder after the job.
    QCOMPARE(QDir(folders.scratch).entryList({QStringLiteral("run-*")}, QDir::Dirs), QStringList());
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                                            "stream=nb_read_packets", "-of", "csv=p=0", output});
    QVERIFY(probe.waitForFinished(60000));
    // Three clips of 2 s at 25 fps give 150 video packets when every frame is kept.
    QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("150"));
  }

  // The timecode mux writes test.mp4 and file.bat: both in the user's folder.
  void aTimecodeMuxKeepsItsScratchFilesInTheUserFolder() {
    const ProgramFolders folders = Folders();
    QTemporaryDir files;
    MuxRecord record;
    record.video = files.filePath(QStringLiteral("画面.264"));
    // A raw H.264 stream of 2 s at 25 fps, which is 50 frames.
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v",
                                "libx264", "-g", "25", "-f", "h264", record.video}),
             0);
    record.timecodes = files.filePath(QStringLiteral("tc v2.txt"));
    QByteArray v2 = "# timecode format v2\r\n";
    // 50 times in milliseconds, each ended by CR LF: the first 25 come every 40 ms from 0 to 960,
    // and the rest every 20 ms from 1000 to 1480.
    for (int i = 0; i < 50; ++i) v2 += QByteArray::number(i < 25 ? i * 40 : 1000 + (i - 25) * 20) + "\r\n";
    QFile timecodes(record.timecodes);
    QVERIFY(timecodes.open(QIODevice::WriteOnly) && timecodes.write(v2) == v2.size());
    timecodes.close();
    record.timecodeHeader = QStringLiteral("# timecode format v2");
    record.output = files.filePath(QStringLiteral("vfr.mp4"));

    WatchedRunner runner(folders);
    Session state;
    JobContext context(runner, state);
    MuxJob job(record);
    // An empty refusal means the job accepts this record.
    QCOMPARE(job.Refusal(context), QString());
    JobRun run(context);
    // A failed step becomes a test failure with its message. WaitForRemaining waits for steps
    // still running.
    try {
      job.RunSteps(run);
      run.WaitForRemaining();
    } catch (const StepFailed& failed) {
      QFAIL(qPrintable(StepFailureMessage(failed.Failure())));
    }
    QCOMPARE(run.BrokenPromise(), QString());
    // The commands must name test.mp4 in the scratch folder, and afterwards neither test.mp4 nor
    // file.bat may be left there.
    QVERIFY2(runner.texts.join('\n').contains(folders.scratch + QStringLiteral("/test.mp4")),
             qPrintable(runner.texts.join('\n')));
    QVERIFY(QFileInfo(record.output).size() > 0);
    QVERIFY(!QFileInfo::exists(folders.scratch + QStringLiteral("/test.mp4")));
    QVERIFY(!QFileInfo::exists(folders.scratch + QStringLiteral("/file.bat")));
  }
};

// QTEST_MAIN makes the application object and runs each private slot as one test.
QTEST_MAIN(InstalledProgramTest)
#include "InstalledProgramTest.moc"
