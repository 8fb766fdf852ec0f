// The job frame every tab runs in: lock, busy animation, steps through the runner, completion notice, reset.
#include "TestKit.h"

#include "controls/xpcmdbutton.h"
#include "dialogs/ConsoleWindow.h"
#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "main/FinishForm.h"
#include "main/JobFrame.h"
#include "main/JobProgressPanel.h"
#include "main/frmTabFormLux.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "runner/ProcessRunner.h"
#include "runner/RecordingRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tessello;
using namespace tessello::testkit;

namespace {

// A window whose six pages are scripted pages, over the given runner.
struct Harness : WindowHarness {
  explicit Harness(bool realRunner) {
    if (realRunner)
      open(std::make_unique<ProcessRunner>(app.path(), PlatformProfile::Posix()));
    else
      open(std::make_unique<RecordingRunner>(app.path(), PlatformProfile::Posix()));
    sounds.played.clear();
  }

  QString failer(int exitCode) const {
    return app.path() + QStringLiteral("/TOOLS/failer ") + QString::number(exitCode);
  }
  QString sleeper(double seconds) const {
    return app.path() + QStringLiteral("/TOOLS/sleeper ") + QString::number(seconds);
  }
  // A tool that runs until release(flag) is called.
  QString progresser(const QString& flag) const {
    return app.path() + QStringLiteral("/TOOLS/progresser \"") + app.file(flag) + QLatin1Char('"');
  }
  QString waiter(const QString& flag) const {
    return app.path() + QStringLiteral("/TOOLS/waiter \"") + app.file(flag) + QLatin1Char('"');
  }
  void release(const QString& flag) const { QFile(app.file(flag)).open(QIODevice::WriteOnly); }

  // Distinct one-colour frames, so a test can tell which frame a busy image shows.
  void UseNumberedFrames() {
    QList<QPixmap> frames;
    for (int i = 0; i < BusyAnimation::kFrames; ++i) {
      QPixmap frame(8, 8);
      frame.fill(QColor(10 * i, 0, 0));
      frames.append(frame);
    }
    window->Animation().SetFrames(frames);
  }
  int ShownFrame(int tab) const {
    const QPixmap shown = window->picTab(tab)->BusyImage()->pixmap();
    if (shown.isNull()) return -1;
    return qRed(shown.toImage().pixel(0, 0)) / 10;
  }
};

bool isLocked(ScriptedPage& page) {
  return !page.ClearButton()->isEnabled() && !page.AddButton()->isEnabled() && !page.OutputButton()->isEnabled() &&
         page.StartButton()->isHidden() && page.SourceBox()->isReadOnly() && page.SourceBox()->isHidden();
}

bool isIdle(ScriptedPage& page) {
  return page.ClearButton()->isEnabled() && page.AddButton()->isEnabled() && page.OutputButton()->isEnabled() &&
         page.StartButton()->isHidden() && !page.SourceBox()->isReadOnly() && page.SourceBox()->text().isEmpty() &&
         page.OutputBox()->text().isEmpty();
}

}  // namespace

class JobFrameTest : public QObject {
  Q_OBJECT
 private slots:
  void lockStepsNoticeAndReset();
  void noNoticeWithoutOutputButResetAlways_data();
  void noNoticeWithoutOutputButResetAlways();
  void iconRemovedTwelveSecondsAfterFirstNotice();
  void animationSharesOneCounterAcrossTabs();
  void secondJobEndsInsideFirstJobsWait();
  void missingToolStopsJobAndNamesTool();
  void failingToolStopsJobWithItsOwnLine();
  void refusedJobRunsNothingAndKeepsInputs();
  void remainingToolsAreCheckedToo();
  void skippedStepTakesThePlaceOfTheNotice();
  void progressIsShownAndCancelStopsTheTool();
  void consoleShowsCommandsAndOutputOnlyWhenSwitchedOn();
};

// Start on a ready tab: the record is read, the tab is locked while its tools run in order through the runner,
// a matching output brings tray balloon, form finish and JS.WAV, and the tab ends idle.
void JobFrameTest::lockStepsNoticeAndReset() {
  Harness h(false);
  const QString out = h.app.file(QStringLiteral("out"));
  QDir().mkpath(out);
  h.recording().CreateFileOnStart(QStringLiteral("mp4box -split 10 a.mp4"), out + QStringLiteral("/0FG_001.mp4"));
  ScriptedPage& page = h.page(0);
  bool lockedDuringSteps = false;
  bool timerRunningDuringSteps = false;
  page.steps = [&](JobRun& run) {
    lockedDuringSteps = isLocked(page);
    timerRunningDuringSteps = h.window->Animation().Timer(0)->isActive();
    run.Promise(out + QStringLiteral("/0FG*.mp4"));
    run.RunTool(QStringLiteral("mp4box -split 10 a.mp4"), QStringLiteral("a.mp4"));
    run.RunTool(QStringLiteral("mp4box -info a.mp4"), QStringLiteral("a.mp4"));
  };
  page.MakeReady(QStringLiteral("a.mp4"), out);
  h.window->Check1()->setChecked(true);
  QVERIFY(page.StartButton()->isVisible() || !page.StartButton()->isHidden());

  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  emit page.StartButton()->Click();

  QCOMPARE(ended.count(), 1);
  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Notified);
  QVERIFY(lockedDuringSteps);
  QVERIFY(timerRunningDuringSteps);
  QCOMPARE(h.recording().Operations(),
           (QStringList{"UpdateConsoleStyle", "StartTool", "Shellabc", "StartTool", "Shellabc"}));
  QCOMPARE(h.recording().Calls()[0].value, 1);  // the console box was ticked
  QCOMPARE(h.recording().Calls()[1].value, 1);  // so the tools start with their console shown
  QCOMPARE(h.recording().Calls()[2].processId, h.recording().Calls()[1].processId);

  QVERIFY(!h.window->Animation().Timer(0)->isActive());
  QVERIFY(page.BusyImage()->pixmap().isNull());
  QCOMPARE(page.resets, 1);
  QVERIFY(isIdle(page));
  QVERIFY(h.window->State().CurrentSource.isEmpty());

  QVERIFY(h.window->Notice().IconInTray());
  QVERIFY(h.window->Notice().Timer2()->isActive());
  QVERIFY(h.window->Notice().finish() && h.window->Notice().finish()->isVisible());
  QCOMPARE(h.sounds.played.size(), 1);
  QVERIFY(h.sounds.played[0].endsWith(QStringLiteral("JS.wav")));
  QVERIFY(h.dialogs.messages.isEmpty());
}

void JobFrameTest::noNoticeWithoutOutputButResetAlways_data() {
  QTest::addColumn<QString>("before");   // a file that stood there before the job
  QTest::addColumn<QString>("written");  // the file the tool writes
  QTest::addColumn<QString>("pattern");  // the output the job promised
  QTest::newRow("nothing written") << QString() << QString() << QStringLiteral("out.mp4");
  QTest::newRow("other serial") << QString() << QStringLiteral("1FG_001.mp4") << QStringLiteral("0FG*.mp4");
  QTest::newRow("folder, not file") << QString() << QStringLiteral("sub/x") << QStringLiteral("sub");
  QTest::newRow("bracket is literal") << QString() << QStringLiteral("a1.mp4") << QStringLiteral("a[1].mp4");
  // A file of a former run (or of the user's) under the output's name proves nothing.
  QTest::newRow("stood there before") << QStringLiteral("out.mp4") << QString() << QStringLiteral("out.mp4");
  QTest::newRow("old piece, nothing new") << QStringLiteral("0FG_001.mp4") << QString() << QStringLiteral("0FG*.mp4");
}

// A job whose promised output is not new or renewed earns no balloon, form or sound; the user is told what is
// missing, and the tab is reset all the same.
void JobFrameTest::noNoticeWithoutOutputButResetAlways() {
  QFETCH(QString, before);
  QFETCH(QString, written);
  QFETCH(QString, pattern);
  Harness h(false);
  const auto create = [&](const QString& name) {
    QDir().mkpath(QFileInfo(h.app.file(name)).path());
    QFile file(h.app.file(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
  };
  if (!before.isEmpty()) create(before);
  const QString command = QStringLiteral("mp4box -add v.h264 out.mp4");
  if (!written.isEmpty()) h.recording().SetStartHook([&](const QString&) { create(written); });
  ScriptedPage& page = h.page(3);
  page.steps = [&](JobRun& run) {
    run.Promise(h.app.file(pattern));
    run.RunTool(command, h.app.file(QStringLiteral("out.mp4")));
  };
  page.MakeReady(QStringLiteral("v.h264"), QStringLiteral("out.mp4"));
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  h.window->RunJob(3);

  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::NoOutput);
  QCOMPARE(page.resets, 1);
  QVERIFY(isIdle(page));
  QVERIFY(!h.window->Notice().IconInTray());
  QVERIFY(!h.window->Notice().finish());
  QVERIFY(h.sounds.played.isEmpty());
  QCOMPARE(h.dialogs.messages.size(), 1);
  QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("没有生成")));
  QVERIFY(h.dialogs.messages[0].text.contains(h.app.file(pattern)));
}

// Two completions within 12 s: the second does not restart Timer2, so the icon leaves 12 s after the first.
void JobFrameTest::iconRemovedTwelveSecondsAfterFirstNotice() {
  Harness h(false);
  QFile file(h.app.file(QStringLiteral("done.mp4")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  CompletionNotice& notice = h.window->Notice();
  QCOMPARE(notice.Timer2()->interval(), 12000);

  notice.Show();
  // Compared with the time left after the first notice: a coarse timer may be scheduled a little late.
  const int leftAfterFirst = notice.Timer2()->remainingTime();
  QTest::qWait(400);
  notice.Show();
  const int leftAfterSecond = notice.Timer2()->remainingTime();
  QVERIFY2(leftAfterSecond <= leftAfterFirst - 300,
           qPrintable(QStringLiteral("%1 then %2").arg(leftAfterFirst).arg(leftAfterSecond)));
  QCOMPARE(h.sounds.played.size(), 2);

  notice.Timer2()->start(1);  // let it fire now
  QTRY_VERIFY(!notice.IconInTray());
  QVERIFY(!notice.Timer2()->isActive());
}

// While two tabs run, each busy image steps through the twelve frames of one shared counter. The tools run until
// enough ticks were seen, so a slow machine only makes the test take longer.
void JobFrameTest::animationSharesOneCounterAcrossTabs() {
  Harness h(true);
  h.UseNumberedFrames();
  BusyAnimation& animation = h.window->Animation();
  QCOMPARE(animation.Timer(2)->interval(), 70);

  struct Tick {
    int tab, frame;
  };
  QList<Tick> seen;  // frames shown on tabs 2 and 4, in order of the ticks
  int tab4Ticks = 0, tab2TicksAfterTab4 = 0;
  bool tab4Released = false, tab2Released = false;
  for (int tab : {2, 4}) {
    connect(animation.Timer(tab), &QTimer::timeout, this, [&, tab] {
      seen.append({tab, h.ShownFrame(tab)});
      if (tab == 4 && ++tab4Ticks == 6) {
        h.release(QStringLiteral("tab4"));
        tab4Released = true;
      }
      if (tab == 2 && tab4Released && !tab2Released && ++tab2TicksAfterTab4 == 3) {
        h.release(QStringLiteral("tab2"));
        tab2Released = true;
      }
    });
  }
  h.page(4).steps = [&](JobRun& run) { run.RunTool(h.waiter(QStringLiteral("tab4")), QString()); };
  h.page(2).steps = [&](JobRun& run) {
    QTimer::singleShot(0, this, [&] { h.window->RunJob(4); });  // started while tab 2's tool runs
    run.RunTool(h.waiter(QStringLiteral("tab2")), QString());
  };
  h.window->RunJob(2);

  QVERIFY(tab4Released && tab2Released);
  QCOMPARE(seen.first().frame, 0);
  bool interleaved = false;
  for (int i = 1; i < seen.size(); ++i) {
    QCOMPARE(seen[i].frame, (seen[i - 1].frame + 1) % BusyAnimation::kFrames);
    interleaved = interleaved || seen[i].tab != seen[i - 1].tab;
  }
  QVERIFY(interleaved);  // both tabs drew from the same counter while both ran
  QCOMPARE(animation.NextFrame(), (seen.last().frame + 1) % BusyAnimation::kFrames);
  QCOMPARE(h.ShownFrame(2), -1);
  QCOMPARE(h.ShownFrame(4), -1);
}

// A job started on another tab while the first one waits for its tool runs to its end inside that wait;
// the first tab stays locked meanwhile and then finishes normally.
void JobFrameTest::secondJobEndsInsideFirstJobsWait() {
  Harness h(true);
  QStringList order;
  const QString first = h.app.file(QStringLiteral("first.mp4"));
  const QString second = h.app.file(QStringLiteral("second.mp4"));
  bool firstLockedWhileSecondRan = false;
  h.page(1).steps = [&](JobRun& run) {
    firstLockedWhileSecondRan = isLocked(h.page(0));
    run.Promise(second);
    run.RunTool(h.sleeper(0.1), second);
    QFile(second).open(QIODevice::WriteOnly);
    order << QStringLiteral("second done");
  };
  // Tab 0's tool ends only when tab 1's job has ended.
  connect(&h.window->Frame(), &JobFrame::JobEnded, this, [&](int tab) {
    if (tab == 1) h.release(QStringLiteral("second ended"));
  });
  h.page(0).steps = [&](JobRun& run) {
    run.Promise(first);
    // The user presses Start on tab 1 while tab 0's tool still runs.
    QTimer::singleShot(0, this, [&] {
      h.page(1).MakeReady(QStringLiteral("b.mp4"), second);
      emit h.page(1).StartButton()->Click();
    });
    run.RunTool(h.waiter(QStringLiteral("second ended")), first);
    order << QStringLiteral("first tool ended");
    QFile(first).open(QIODevice::WriteOnly);
  };
  h.window->show();
  h.page(0).MakeReady(QStringLiteral("a.mp4"), first);
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  QTest::mouseClick(h.page(0).StartButton(), Qt::LeftButton);

  QCOMPARE(order, (QStringList{"second done", "first tool ended"}));
  QCOMPARE(ended.count(), 2);
  QCOMPARE(ended[0][0].toInt(), 1);
  QCOMPARE(ended[1][0].toInt(), 0);
  QVERIFY(firstLockedWhileSecondRan);
  QCOMPARE(h.page(0).resets, 1);
  QCOMPARE(h.page(1).resets, 1);
  QVERIFY(isIdle(h.page(0)) && isIdle(h.page(1)));
  QCOMPARE(h.sounds.played.size(), 2);
  QCOMPARE(h.window->Frame().RunningJobs(), 0);
}

// A tool that cannot be started stops the job before its later tools, resets the tab and names the tool.
void JobFrameTest::missingToolStopsJobAndNamesTool() {
  Harness h(true);
  const QString missing = h.app.path() + QStringLiteral("/TOOLS/mp4box");
  bool laterStepRan = false;
  h.page(5).steps = [&](JobRun& run) {
    run.RunTool(missing + QStringLiteral(" -itags x \"") + h.app.file(QStringLiteral("t.mp4")) + "\"",
                h.app.file(QStringLiteral("t.mp4")));
    laterStepRan = true;
  };
  h.page(5).MakeReady(QStringLiteral("t.mp4"), QStringLiteral("t.mp4"));
  QFile(h.app.file(QStringLiteral("t.mp4"))).open(QIODevice::WriteOnly);  // the notice would show if reached

  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  h.window->RunJob(5);

  QCOMPARE(ended.count(), 1);
  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Failed);
  QVERIFY(!laterStepRan);
  QCOMPARE(h.page(5).resets, 1);
  QVERIFY(isIdle(h.page(5)));
  QVERIFY(!h.window->Animation().Timer(5)->isActive());
  QVERIFY(!h.window->Notice().IconInTray());
  QCOMPARE(h.dialogs.messages.size(), 1);
  QCOMPARE(h.dialogs.messages[0].icon, QMessageBox::Warning);
  QVERIFY2(h.dialogs.messages[0].text.contains(missing), qPrintable(h.dialogs.messages[0].text));
  QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("无法启动工具")));
}

// A tool that exits non-zero fails its step: later steps do not run, no notice though the output it wrote is
// there, and the user reads which step, which file and the tool's own last line.
void JobFrameTest::failingToolStopsJobWithItsOwnLine() {
  Harness h(true);
  const QString output = h.app.file(QStringLiteral("out 1.mp4"));
  bool laterStepRan = false;
  h.page(1).steps = [&](JobRun& run) {
    run.Promise(output);
    run.RunTool(h.sleeper(0), output);
    QFile(output).open(QIODevice::WriteOnly);  // a partial output
    run.RunTool(h.failer(3), output);
    laterStepRan = true;
  };
  h.page(1).MakeReady(QStringLiteral("a.mp4"), output);
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  h.window->RunJob(1);

  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Failed);
  QVERIFY(!laterStepRan);
  QVERIFY(!h.window->Notice().IconInTray());
  QVERIFY(h.sounds.played.isEmpty());
  QCOMPARE(h.page(1).resets, 1);
  QCOMPARE(h.dialogs.messages.size(), 1);
  const QString text = h.dialogs.messages[0].text;
  QVERIFY2(text.contains(QStringLiteral("第 2 步")), qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("failer")));
  QVERIFY(text.contains(output));
  QVERIFY(text.contains(QStringLiteral("退出码 3")));
  QVERIFY(text.contains(QStringLiteral("failer: cannot write the output: No space left on device")));
  QVERIFY(!text.contains(QStringLiteral("working")));  // the last line, not the whole output
}

// A job that refuses at Start runs nothing: no lock, no tool, no reset; the page keeps what the user chose and
// the user reads why.
void JobFrameTest::refusedJobRunsNothingAndKeepsInputs() {
  Harness h(false);
  ScriptedPage& page = h.page(2);
  bool stepsRan = false;
  page.refusal = QStringLiteral("路径中含有双引号");
  page.steps = [&](JobRun&) { stepsRan = true; };
  page.MakeReady(QStringLiteral("/v/a\"b.mp4"), QStringLiteral("/out"));
  h.window->State().CurrentSource = QStringLiteral("/v/a\"b.mp4");
  QSignalSpy started(&h.window->Frame(), &JobFrame::JobStarted);
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  emit page.StartButton()->Click();

  QVERIFY(!stepsRan);
  QCOMPARE(started.count(), 0);
  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Refused);
  QVERIFY(h.recording().Calls().isEmpty());
  QCOMPARE(page.resets, 0);
  QCOMPARE(page.SourceBox()->text(), QStringLiteral("/v/a\"b.mp4"));
  QCOMPARE(page.OutputBox()->text(), QStringLiteral("/out"));
  QVERIFY(!page.StartButton()->isHidden());
  QVERIFY(page.ClearButton()->isEnabled());
  QVERIFY(!h.window->Animation().Timer(2)->isActive());
  QCOMPARE(h.window->State().CurrentSource, QStringLiteral("/v/a\"b.mp4"));
  QCOMPARE(h.dialogs.messages.size(), 1);
  QCOMPARE(h.dialogs.messages[0].text, page.refusal);
}

// A tool started without waiting is waited for at the end of the job, and its failure counts like any other.
void JobFrameTest::remainingToolsAreCheckedToo() {
  Harness h(false);
  const QString output = h.app.file(QStringLiteral("0tcv1.txt"));
  const QString first = QStringLiteral("DtsEdit -tv 1 a.mp4 -o  0tcv1.txt");
  const QString second = QStringLiteral("DtsEdit -tv 2 a.mp4 -o  0tcv2.txt");
  h.recording().SetToolExit(first, {1, QStringLiteral("DtsEdit: a.mp4: no video track")});
  h.recording().CreateFileOnStart(second, h.app.file(QStringLiteral("0tcv2.txt")));
  h.page(2).steps = [&](JobRun& run) {
    run.Promise(h.app.file(QStringLiteral("0tcv*.txt")));
    run.StartTool(first, output);
    run.Wait(run.StartTool(second, h.app.file(QStringLiteral("0tcv2.txt"))));
  };
  h.page(2).MakeReady(QStringLiteral("a.mp4"), h.app.path());
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  h.window->RunJob(2);

  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Failed);
  QVERIFY(h.sounds.played.isEmpty());
  QCOMPARE(h.dialogs.messages.size(), 1);
  QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("no video track")));
  QCOMPARE(h.recording().Operations(),
           (QStringList{"UpdateConsoleStyle", "StartTool", "StartTool", "Shellabc", "Shellabc"}));
}

// A step the user asked for that could not run (no track of its kind) is told instead of the notice, even when
// every other output was written; its withdrawn promise is not reported as missing.
void JobFrameTest::skippedStepTakesThePlaceOfTheNotice() {
  Harness h(false);
  const QString out = h.app.file(QStringLiteral("out.mp4"));
  h.recording().CreateFileOnStart(QStringLiteral("mp4box -rem 1 a.mp4"), out);
  ScriptedPage& page = h.page(2);
  page.steps = [&](JobRun& run) {
    run.Promise(out);
    run.RunTool(QStringLiteral("mp4box -rem 1 a.mp4"), QStringLiteral("a.mp4"));
    run.Promise(h.app.file(QStringLiteral("1chapter.txt")));
    run.Skip(QStringLiteral("抽取章节流：源文件没有章节。"), h.app.file(QStringLiteral("1chapter.txt")));
  };
  page.MakeReady(QStringLiteral("a.mp4"), h.app.path());
  QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
  h.window->RunJob(2);

  QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::NoOutput);
  QVERIFY(!h.window->Notice().IconInTray());
  QVERIFY(h.sounds.played.isEmpty());
  QCOMPARE(h.dialogs.messages.size(), 1);
  QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("源文件没有章节")));
  QVERIFY(!h.dialogs.messages[0].text.contains(QStringLiteral("没有生成")));
  QCOMPARE(page.resets, 1);
}

// While a tool runs the side panel shows its step, phase and percent; Cancel (the button, or Esc) stops it at once,
// no further step runs, the user reads one message "已取消", no notice comes, and the page keeps its inputs.
void JobFrameTest::progressIsShownAndCancelStopsTheTool() {
  for (const bool byEscape : {false, true}) {
    Harness h(true);
    JobProgressPanel* panel = h.window->findChild<JobProgressPanel*>(QStringLiteral("JobProgress"));
    QVERIFY(panel != nullptr);
    const QString output = h.app.file(QStringLiteral("out.mp4"));
    bool laterStepRan = false;
    QString step, phase;
    int percent = -1;
    bool panelShown = false;
    h.page(0).steps = [&](JobRun& run) {
      run.Promise(output);
      QTimer::singleShot(0, this, [&] {
        QTRY_COMPARE_WITH_TIMEOUT(panel->Percent(), 50, 10000);
        step = panel->StepText();
        phase = panel->PhaseText();
        percent = panel->Percent();
        panelShown = !panel->isHidden();
        if (const QString folder = qEnvironmentVariable("TESSELLO_SHOT_DIR"); !folder.isEmpty())
          h.window->grab().save(QDir(folder).filePath(QStringLiteral("job-progress.png")));
        if (byEscape) {
          QTest::keyClick(h.window.get(), Qt::Key_Escape);
        } else {
          emit panel->findChild<xpcmdbutton*>(QStringLiteral("JobProgressCancel"))->Click();
        }
      });
      run.PlanSteps(2);
      run.RunTool(h.progresser(QStringLiteral("never")), output);
      laterStepRan = true;
    };
    h.page(0).MakeReady(QStringLiteral("a.mp4"), output);
    QSignalSpy ended(&h.window->Frame(), &JobFrame::JobEnded);
    QElapsedTimer clock;
    clock.start();
    h.window->RunJob(0);

    QVERIFY2(clock.elapsed() < 5000, "the tool was not stopped");
    QVERIFY(panelShown);
    QVERIFY2(step.contains(QStringLiteral("第 1/2 步")) && step.contains(QStringLiteral("progresser")),
             qPrintable(step));
    QCOMPARE(phase, QStringLiteral("Splitting"));
    QCOMPARE(percent, 50);
    QVERIFY(panel->isHidden());
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Cancelled);
    QVERIFY(!laterStepRan);
    QVERIFY(!h.window->Notice().IconInTray());
    QCOMPARE(h.page(0).resets, 0);
    QVERIFY(!h.page(0).StartButton()->isHidden());  // the inputs stay: Start can be pressed again
    QCOMPARE(h.dialogs.messages.size(), 1);
    QVERIFY2(h.dialogs.messages[0].text.startsWith(QStringLiteral("已取消")), qPrintable(h.dialogs.messages[0].text));
  }
}

// With the switch "启用DOS控制台观看后台进度" on, the console shows each command line and what the tool prints, its
// exit and the outcome; with it off no console opens.
void JobFrameTest::consoleShowsCommandsAndOutputOnlyWhenSwitchedOn() {
  for (const bool switched : {true, false}) {
    Harness h(true);
    h.window->findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->setChecked(switched);
    const QString output = h.app.file(QStringLiteral("out.mp4"));
    h.page(0).steps = [&](JobRun& run) {
      QTimer::singleShot(200, this, [&] { h.release(QStringLiteral("go")); });
      run.RunTool(h.progresser(QStringLiteral("go")), output);
      run.RunTool(h.failer(2), output);
    };
    h.page(0).MakeReady(QStringLiteral("a.mp4"), output);
    h.window->RunJob(0);
    ConsoleWindow* console = h.window->findChild<ConsoleWindow*>();
    if (!switched) {
      QVERIFY(console == nullptr || console->isHidden());
      continue;
    }
    QVERIFY(console != nullptr && console->isVisible());
    const QString text = console->PlainText();
    if (const QString folder = qEnvironmentVariable("TESSELLO_SHOT_DIR"); !folder.isEmpty())
      console->grab().save(QDir(folder).filePath(QStringLiteral("job-console.png")));
    QVERIFY2(text.contains(QStringLiteral("[第 1 步] ") + h.progresser(QStringLiteral("go"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("progresser 1.0")), qPrintable(text));  // standard output too
    QVERIFY2(text.contains(QStringLiteral("Splitting: |====================| (100/100)")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("(25/100)")), qPrintable(text));  // the bar was rewritten in place
    QVERIFY2(text.contains(QStringLiteral("[第 2 步] ") + h.failer(2)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("failer: cannot write the output")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("退出码 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("失败")), qPrintable(text));
    // It stood beside the main window, where the screen lets it; switching it off closes it.
    QCOMPARE(console->pos(), ConsoleWindow::BesideRect(h.window->frameGeometry(), console->frameGeometry().size(),
                                                       h.window->screen()->availableGeometry())
                                 .topLeft());
    h.window->findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->setChecked(false);
    QVERIFY(console->isHidden());
  }
}

QTEST_MAIN(JobFrameTest)
#include "JobFrameTest.moc"
