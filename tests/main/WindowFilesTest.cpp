// The window's own files. Whatever stands under their names in place of a regular file (links to the user's files,
// as another user who could write a shared program folder once planted them, or FIFOs) is left as it is through
// the start-up, a preference, a remembered folder, a report and a job; nothing waits on a FIFO. And a job run
// from a tab with the real tools is found in the job log the command line writes and the side panel shows.
#include "TestKit.h"

#include "../services/Watchdog.h"
#include "controls/xpcmdbutton.h"
#include "main/JobFrame.h"
#include "main/frmTabFormLux.h"
#include "operations/TabPages.h"
#include "runner/ProcessRunner.h"
#include "runner/ProgramFolders.h"
#include "services/DialogFolders.h"
#include "services/JobLog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tessello;
using namespace tessello::testkit;

namespace {

const QStringList kOwnNames = {QStringLiteral("Setting.ini"), QStringLiteral("Folders.ini"), QStringLiteral("Info.txt"),
                               QStringLiteral("chapterB.txt"), QStringLiteral("jobs.log")};

// What stands under a name: its inode and type.
QString NodeOf(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("none");
  return QStringLiteral("%1 %2").arg(status.st_ino).arg(status.st_mode, 0, 8);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}  // namespace

class WindowFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void nodesUnderTheWindowsOwnNamesAreLeftAlone_data() {
    QTest::addColumn<bool>("fifos");
    QTest::newRow("links to the user's file") << false;
    QTest::newRow("FIFOs") << true;
  }
  void nodesUnderTheWindowsOwnNamesAreLeftAlone() {
    QFETCH(bool, fifos);
    QTemporaryDir home;
    const QString victim = home.filePath(QStringLiteral("precious.txt"));
    const QByteArray precious = "[Setting]\r\nPlayercPath=/home/u/bin/player\r\nthe user's own words\r\n";
    {
      QFile file(victim);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(precious);
    }
    WindowHarness harness;
    QStringList before;
    for (const QString& name : kOwnNames) {
      const QString path = harness.app.file(name);
      QVERIFY2(fifos ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 : QFile::link(victim, path),
               qPrintable(name));
      before << NodeOf(path);
    }

    {
      const Watchdog watchdog(fifos ? "the window over FIFOs" : "the window over links");
      harness.open(std::make_unique<RecordingRunner>(harness.app.path(), PlatformProfile::Posix()));
      harness.window->SetOpacityLevel(2);
      DialogFolders folders = DialogFolders::In(harness.runner->Folders().settings);
      QCOMPARE(folders.StartFolder(QStringLiteral("*.mp4")), DialogFolders::FirstFolder());
      folders.Remember(QStringLiteral("*.mp4"), home.path());
      harness.window->ShowProperties();

      ScriptedPage& page = harness.page(0);
      page.steps = [](JobRun&) {};
      page.MakeReady(home.filePath(QStringLiteral("a.mp4")), home.filePath(QStringLiteral("b.mp4")));
      QSignalSpy ended(&harness.window->Frame(), &JobFrame::JobEnded);
      emit page.StartButton()->Click();
      QTRY_COMPARE(ended.size(), 1);
      harness.window->ShowJobLog();
    }

    QStringList after;
    for (const QString& name : kOwnNames) after << NodeOf(harness.app.file(name));
    QCOMPARE(after, before);
    QCOMPARE(Bytes(victim), precious);
    // The window keeps the defaults: nothing was read from the user's file.
    QVERIFY(harness.window->findChild<QLineEdit*>(QStringLiteral("sText"))->text().isEmpty());
  }

  void aJobRunFromATabIsInTheJobLog() {
    QTemporaryDir files;
    const QString source = files.filePath(QStringLiteral("源 clip.mp4"));
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=1", "-c:v",
                                "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", source}),
             0);
    const QString output = files.filePath(QStringLiteral("tagged.mp4"));
    const QString state = files.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(state));

    ScriptedDialogs dialogs;
    RecordingSounds sounds;
    ProcessRunner runner(ProgramFolders{QStringLiteral(TESSELLO_APP_DIR), state, state});
    frmTabFormLux window(runner, dialogs, sounds);
    window.SetEndProgram([] {});
    window.Load();
    constexpr int kTags = 5;
    window.SelectTab(kTags);
    TabPage& tags = *window.picTab(kTags);
    dialogs.openAnswers << source;
    dialogs.saveAnswers << output;
    emit tags.AddButton()->Click();
    emit tags.OutputButton()->Click();
    tags.findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->setText(QStringLiteral("2009"));
    QSignalSpy ended(&window.Frame(), &JobFrame::JobEnded);
    emit tags.StartButton()->Click();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
    for (const auto& message : dialogs.messages) qWarning("said: %s", qPrintable(message.text));
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Notified);

    const QString logged = JobLog(state).Text();
    const QStringList lines = logged.split(QLatin1Char('\n'));
    QVERIFY2(!lines.isEmpty() && lines[0].startsWith(QStringLiteral("=== ")) &&
                 lines[0].endsWith(QLatin1Char(' ') + TabCaption(kTags)),
             qPrintable(logged));
    QVERIFY2(logged.contains(QStringLiteral("mp4tags")) && logged.contains(source), qPrintable(logged));
    QVERIFY2(logged.contains(QStringLiteral("--- ") + JobFrame::OutcomeText(JobFrame::Outcome::Notified)),
             qPrintable(logged));

    // Main menu -> job log: the side panel shows it.
    window.ShowJobLog();
    QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("Texx"))->toPlainText(), logged);
  }
};

QTEST_MAIN(WindowFilesTest)
#include "WindowFilesTest.moc"
