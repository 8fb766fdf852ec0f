// The job frame every tab runs in: lock, busy animation, steps through the runner, completion notice, reset.
#include "TestKit.h"

#include "controls/xpcmdbutton.h"
#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "main/FinishForm.h"
#include "main/JobFrame.h"
#include "main/frmTabFormLux.h"
#include "operations/JobContext.h"
#include "operations/JobSteps.h"
#include "runner/ProcessRunner.h"
#include "runner/RecordingRunner.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tessello;
using namespace tessello::testkit;

namespace {

// A window whose six pages are scripted pages, over the given runner.
struct Harness : WindowHarness {
    explicit Harness(bool realRunner)
    {
        if (realRunner)
            open(std::make_unique<ProcessRunner>(app.path(), PlatformProfile::Posix()));
        else
            open(std::make_unique<RecordingRunner>(app.path(), PlatformProfile::Posix()));
        sounds.played.clear();
    }

    QString sleeper(double seconds) const
    {
        return app.path() + QStringLiteral("/TOOLS/sleeper ") + QString::number(seconds);
    }
    // A tool that runs until release(flag) is called.
    QString waiter(const QString& flag) const
    {
        return app.path() + QStringLiteral("/TOOLS/waiter \"") + app.file(flag) + QLatin1Char('"');
    }
    void release(const QString& flag) const { QFile(app.file(flag)).open(QIODevice::WriteOnly); }

    // Distinct one-colour frames, so a test can tell which frame a busy image shows.
    void useNumberedFrames()
    {
        QList<QPixmap> frames;
        for (int i = 0; i < BusyAnimation::kFrames; ++i) {
            QPixmap frame(8, 8);
            frame.fill(QColor(10 * i, 0, 0));
            frames.append(frame);
        }
        window->animation().setFrames(frames);
    }
    int shownFrame(int tab) const
    {
        const QPixmap shown = window->picTab(tab)->busyImage()->pixmap();
        if (shown.isNull())
            return -1;
        return qRed(shown.toImage().pixel(0, 0)) / 10;
    }
};

bool isLocked(ScriptedPage& page)
{
    return !page.clearButton()->isEnabled() && !page.addButton()->isEnabled() && !page.outputButton()->isEnabled()
        && page.startButton()->isHidden() && page.sourcePath()->isReadOnly() && page.sourcePath()->isHidden();
}

bool isIdle(ScriptedPage& page)
{
    return page.clearButton()->isEnabled() && page.addButton()->isEnabled() && page.outputButton()->isEnabled()
        && page.startButton()->isHidden() && !page.sourcePath()->isReadOnly() && page.sourcePath()->text().isEmpty()
        && page.outputPath()->text().isEmpty();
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
};

// Start on a ready tab: the record is read, the tab is locked while its tools run in order through the runner,
// a matching output brings tray balloon, form finish and JS.WAV, and the tab ends idle.
void JobFrameTest::lockStepsNoticeAndReset()
{
    Harness h(false);
    const QString out = h.app.file(QStringLiteral("out"));
    QDir().mkpath(out);
    h.recording().CreateFileOnStart(QStringLiteral("mp4box -split 10 a.mp4"), out + QStringLiteral("/0FG_001.mp4"));
    ScriptedPage& page = h.page(0);
    bool lockedDuringSteps = false;
    bool timerRunningDuringSteps = false;
    page.steps = [&](JobContext& context) {
        lockedDuringSteps = isLocked(page);
        timerRunningDuringSteps = h.window->animation().timer(0)->isActive();
        RunTool(context, QStringLiteral("mp4box -split 10 a.mp4"));
        RunTool(context, QStringLiteral("mp4box -info a.mp4"));
        return out + QStringLiteral("/0FG*.mp4");
    };
    page.makeReady(QStringLiteral("a.mp4"), out);
    h.window->Check1()->setChecked(true);
    QVERIFY(page.startButton()->isVisible() || !page.startButton()->isHidden());

    QSignalSpy ended(&h.window->jobFrame(), &JobFrame::jobEnded);
    emit page.startButton()->Click();

    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Notified);
    QVERIFY(lockedDuringSteps);
    QVERIFY(timerRunningDuringSteps);
    QCOMPARE(h.recording().Operations(),
             (QStringList{"UpdateConsoleStyle", "StartTool", "Shellabc", "StartTool", "Shellabc"}));
    QCOMPARE(h.recording().Calls()[0].value, 1);  // the console box was ticked
    QCOMPARE(h.recording().Calls()[1].value, 1);  // so the tools start with their console shown
    QCOMPARE(h.recording().Calls()[2].processId, h.recording().Calls()[1].processId);

    QVERIFY(!h.window->animation().timer(0)->isActive());
    QVERIFY(page.busyImage()->pixmap().isNull());
    QCOMPARE(page.resets, 1);
    QVERIFY(isIdle(page));
    QVERIFY(h.window->context().CurrentSource.isEmpty());

    QVERIFY(h.window->notice().iconInTray());
    QVERIFY(h.window->notice().Timer2()->isActive());
    QVERIFY(h.window->notice().finish() && h.window->notice().finish()->isVisible());
    QCOMPARE(h.sounds.played.size(), 1);
    QVERIFY(h.sounds.played[0].endsWith(QStringLiteral("JS.wav")));
    QVERIFY(h.dialogs.messages.isEmpty());
}

void JobFrameTest::noNoticeWithoutOutputButResetAlways_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("nothing written") << QString() << QStringLiteral("out.mp4");
    QTest::newRow("other serial") << QStringLiteral("1FG_001.mp4") << QStringLiteral("0FG*.mp4");
    QTest::newRow("folder, not file") << QStringLiteral("sub/x") << QStringLiteral("sub");
    QTest::newRow("empty pattern") << QStringLiteral("a.mp4") << QString();
    QTest::newRow("bracket is literal") << QStringLiteral("a1.mp4") << QStringLiteral("a[1].mp4");
}

// A job whose expected output is missing ends silently (no balloon, no form, no sound), yet the tab is reset.
void JobFrameTest::noNoticeWithoutOutputButResetAlways()
{
    QFETCH(QString, created);
    QFETCH(QString, pattern);
    Harness h(false);
    if (!created.isEmpty()) {
        QDir().mkpath(QFileInfo(h.app.file(created)).path());
        QFile file(h.app.file(created));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScriptedPage& page = h.page(3);
    page.steps = [&](JobContext& context) {
        RunTool(context, QStringLiteral("mp4box -add v.h264 out.mp4"));
        return pattern.isEmpty() ? QString() : h.app.file(pattern);
    };
    page.makeReady(QStringLiteral("v.h264"), QStringLiteral("out.mp4"));
    h.window->runJob(3);

    QCOMPARE(page.resets, 1);
    QVERIFY(isIdle(page));
    QVERIFY(!h.window->notice().iconInTray());
    QVERIFY(!h.window->notice().finish());
    QVERIFY(h.sounds.played.isEmpty());
    QVERIFY(h.dialogs.messages.isEmpty());
}

// Two completions within 12 s: the second does not restart Timer2, so the icon leaves 12 s after the first.
void JobFrameTest::iconRemovedTwelveSecondsAfterFirstNotice()
{
    Harness h(false);
    QFile file(h.app.file(QStringLiteral("done.mp4")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    CompletionNotice& notice = h.window->notice();
    QCOMPARE(notice.Timer2()->interval(), 12000);

    QVERIFY(notice.show(h.app.file(QStringLiteral("DONE.mp4"))));  // names compare without regard to case
    // Compared with the time left after the first notice: a coarse timer may be scheduled a little late.
    const int leftAfterFirst = notice.Timer2()->remainingTime();
    QTest::qWait(400);
    QVERIFY(notice.show(h.app.file(QStringLiteral("d?ne.*"))));
    const int leftAfterSecond = notice.Timer2()->remainingTime();
    QVERIFY2(leftAfterSecond <= leftAfterFirst - 300,
             qPrintable(QStringLiteral("%1 then %2").arg(leftAfterFirst).arg(leftAfterSecond)));
    QCOMPARE(h.sounds.played.size(), 2);

    notice.Timer2()->start(1);  // let it fire now
    QTRY_VERIFY(!notice.iconInTray());
    QVERIFY(!notice.Timer2()->isActive());
}

// While two tabs run, each busy image steps through the twelve frames of one shared counter. The tools run until
// enough ticks were seen, so a slow machine only makes the test take longer.
void JobFrameTest::animationSharesOneCounterAcrossTabs()
{
    Harness h(true);
    h.useNumberedFrames();
    BusyAnimation& animation = h.window->animation();
    QCOMPARE(animation.timer(2)->interval(), 70);

    struct Tick {
        int tab, frame;
    };
    QList<Tick> seen;  // frames shown on tabs 2 and 4, in order of the ticks
    int tab4Ticks = 0, tab2TicksAfterTab4 = 0;
    bool tab4Released = false, tab2Released = false;
    for (int tab : {2, 4}) {
        connect(animation.timer(tab), &QTimer::timeout, this, [&, tab] {
            seen.append({tab, h.shownFrame(tab)});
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
    h.page(4).steps = [&](JobContext& context) {
        RunTool(context, h.waiter(QStringLiteral("tab4")));
        return QString();
    };
    h.page(2).steps = [&](JobContext& context) {
        QTimer::singleShot(0, this, [&] { h.window->runJob(4); });  // started while tab 2's tool runs
        RunTool(context, h.waiter(QStringLiteral("tab2")));
        return QString();
    };
    h.window->runJob(2);

    QVERIFY(tab4Released && tab2Released);
    QCOMPARE(seen.first().frame, 0);
    bool interleaved = false;
    for (int i = 1; i < seen.size(); ++i) {
        QCOMPARE(seen[i].frame, (seen[i - 1].frame + 1) % BusyAnimation::kFrames);
        interleaved = interleaved || seen[i].tab != seen[i - 1].tab;
    }
    QVERIFY(interleaved);  // both tabs drew from the same counter while both ran
    QCOMPARE(animation.nextFrame(), (seen.last().frame + 1) % BusyAnimation::kFrames);
    QCOMPARE(h.shownFrame(2), -1);
    QCOMPARE(h.shownFrame(4), -1);
}

// A job started on another tab while the first one waits for its tool runs to its end inside that wait;
// the first tab stays locked meanwhile and then finishes normally.
void JobFrameTest::secondJobEndsInsideFirstJobsWait()
{
    Harness h(true);
    QStringList order;
    const QString first = h.app.file(QStringLiteral("first.mp4"));
    const QString second = h.app.file(QStringLiteral("second.mp4"));
    bool firstLockedWhileSecondRan = false;
    h.page(1).steps = [&](JobContext& context) {
        firstLockedWhileSecondRan = isLocked(h.page(0));
        RunTool(context, h.sleeper(0.1));
        QFile(second).open(QIODevice::WriteOnly);
        order << QStringLiteral("second done");
        return second;
    };
    // Tab 0's tool ends only when tab 1's job has ended.
    connect(&h.window->jobFrame(), &JobFrame::jobEnded, this, [&](int tab) {
        if (tab == 1)
            h.release(QStringLiteral("second ended"));
    });
    h.page(0).steps = [&](JobContext& context) {
        // The user presses Start on tab 1 while tab 0's tool still runs.
        QTimer::singleShot(0, this, [&] {
            h.page(1).makeReady(QStringLiteral("b.mp4"), second);
            emit h.page(1).startButton()->Click();
        });
        RunTool(context, h.waiter(QStringLiteral("second ended")));
        order << QStringLiteral("first tool ended");
        QFile(first).open(QIODevice::WriteOnly);
        return first;
    };
    h.window->show();
    h.page(0).makeReady(QStringLiteral("a.mp4"), first);
    QSignalSpy ended(&h.window->jobFrame(), &JobFrame::jobEnded);
    QTest::mouseClick(h.page(0).startButton(), Qt::LeftButton);

    QCOMPARE(order, (QStringList{"second done", "first tool ended"}));
    QCOMPARE(ended.count(), 2);
    QCOMPARE(ended[0][0].toInt(), 1);
    QCOMPARE(ended[1][0].toInt(), 0);
    QVERIFY(firstLockedWhileSecondRan);
    QCOMPARE(h.page(0).resets, 1);
    QCOMPARE(h.page(1).resets, 1);
    QVERIFY(isIdle(h.page(0)) && isIdle(h.page(1)));
    QCOMPARE(h.sounds.played.size(), 2);
    QCOMPARE(h.window->jobFrame().runningJobs(), 0);
}

// A tool that cannot be started stops the job before its later tools, resets the tab and names the tool.
void JobFrameTest::missingToolStopsJobAndNamesTool()
{
    Harness h(true);
    const QString missing = h.app.path() + QStringLiteral("/TOOLS/mp4box");
    bool laterStepRan = false;
    h.page(5).steps = [&](JobContext& context) {
        RunTool(context, missing + QStringLiteral(" -itags x \"") + h.app.file(QStringLiteral("t.mp4")) + "\"");
        laterStepRan = true;
        return h.app.file(QStringLiteral("t.mp4"));
    };
    h.page(5).makeReady(QStringLiteral("t.mp4"), QStringLiteral("t.mp4"));
    QFile(h.app.file(QStringLiteral("t.mp4"))).open(QIODevice::WriteOnly);  // the notice would show if reached

    QSignalSpy ended(&h.window->jobFrame(), &JobFrame::jobEnded);
    h.window->runJob(5);

    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::ToolMissing);
    QVERIFY(!laterStepRan);
    QCOMPARE(h.page(5).resets, 1);
    QVERIFY(isIdle(h.page(5)));
    QVERIFY(!h.window->animation().timer(5)->isActive());
    QVERIFY(!h.window->notice().iconInTray());
    QCOMPARE(h.dialogs.messages.size(), 1);
    QCOMPARE(h.dialogs.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(h.dialogs.messages[0].text.contains(missing), qPrintable(h.dialogs.messages[0].text));
    QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("无法启动工具")));
}

QTEST_MAIN(JobFrameTest)
#include "test_job_frame.moc"
