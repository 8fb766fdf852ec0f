// The mux page: "+" routing by extension and first line, the two audio boxes, the delay box and its
// spinner, Start shown only with a file and an output, the lock and the reset.
#include "../../main/TestKit.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/mux/MuxPage.h"
#include "operations/mux/MuxSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tessello;
using namespace tessello::testkit;

// Tests MuxPage through Qt Test slots; each slot builds its own Page, so no state carries from one
// slot to the next.
class MuxPageTest : public QObject {
  Q_OBJECT

 private:
  // The members are built in the order they are declared: runner takes dir.path() once dir exists,
  // context takes runner and state, and page takes context and dialogs last. Reordering these
  // fields would hand a member an object that has not been built yet.
  struct Page {
    QTemporaryDir dir;
    Session state;
    RecordingRunner runner{dir.path(), PlatformProfile::Posix()};
    JobContext context{runner, state};
    ScriptedDialogs dialogs;
    MuxPage page{context, dialogs};
    // Writes content into a real file in the temporary folder and returns its path, so that the
    // cases routed by their first line have something to read.
    QString Text(const QString& name, const QByteArray& content) {
      const QString path = dir.filePath(name);
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write(content);
      return path;
    }
  };

 private slots:
  void routesEachFileToItsBox();
  void secondAudioAndReset();
  void delayTakesDigitsAndTheSpinnerKeepsItsRange();
  void startShowsWithAFileAndAnOutputInEitherOrder();
  void sideButtonsPassTheFocusOn();
};

void MuxPageTest::routesEachFileToItsBox() {
  Page p;
  // box is the TextT1 index expected to hold the path. rateEnabled is the state Combo1 should have
  // after a file goes into box 0: .MP4 and .m4v turn it off, raw streams leave it on. Extensions
  // match in any case. A .txt file is routed by its first line: chapter lines go to box 5 (in any
  // case, with or without a UTF-8 BOM), v1 or v2 timecode headers go to box 6 (with CRLF or bare
  // CR endings), and a header with extra words goes nowhere.
  const struct {
    QString file;
    int box;  // -1: nothing filled
    bool rateEnabled;
  } cases[] = {
      {"/v/a.MP4", 0, false},
      {"/v/a.264", 0, true},
      {"/v/a.h26l", 0, true},
      {"/v/a.m4v", 0, false},
      {"/v/a.cmp", 0, true},
      {"/s/a.srt", 4, true},
      {"/s/a.TTXT", 4, true},
      {"/x/a.avi", -1, true},
      {p.Text("chapters.txt", "chapter01=00:00:00.000\r\nCHAPTER01NAME=One\r\n"), 5, true},
      {p.Text("bom chapters.txt",
              "\xEF\xBB\xBF"
              "CHAPTER01=00:00:00.000\nCHAPTER01NAME=One\n"),
       5, true},
      {p.Text("v1.txt", "# timecode format v1\r\nAssume 25\r\n"), 6, true},
      {p.Text("v2 cr.txt", "# timecode format v2\r0\r40\r"), 6, true},
      {p.Text("other.txt", "# timecode format v2 and more\r\n"), -1, true},
  };
  for (const auto& c : cases) {
    p.page.Reset();
    // For the container cases the combo is switched on first, so finding it off afterwards shows
    // that AddFile turned it off.
    if (c.box == 0 && !c.rateEnabled) p.page.Combo1()->setEnabled(true);
    p.page.AddFile(c.file);
    // Checks all seven boxes, so a path written into the wrong box also fails the test.
    for (int i = 0; i < 7; ++i) QCOMPARE(p.page.TextT1(i)->text(), i == c.box ? c.file : QString());
    if (c.box == 0) QCOMPARE(p.page.Combo1()->isEnabled(), c.rateEnabled);
    // CurrentSource takes the path even when no box does, as with the .avi and other.txt cases.
    QCOMPARE(p.state.CurrentSource, c.file);
  }
}

void MuxPageTest::secondAudioAndReset() {
  Page p;
  // The width is read before any audio is added, so the later checks compare against the undivided
  // box.
  const int full = p.page.TextT1(1)->width();
  p.page.AddFile("/a/1.aac");
  QVERIFY(p.page.TextT1(2)->isHidden());
  p.page.AddFile("/a/2.mp3");
  QCOMPARE(p.page.TextT1(1)->text(), QStringLiteral("/a/1.aac"));
  QCOMPARE(p.page.TextT1(2)->text(), QStringLiteral("/a/2.mp3"));
  QVERIFY(!p.page.TextT1(2)->isHidden());
  QVERIFY(p.page.TextT1(1)->width() < full);
  p.page.AddFile("/a/3.aac");  // a third replaces the second
  QCOMPARE(p.page.TextT1(2)->text(), QStringLiteral("/a/3.aac"));
  p.page.Reset();
  QVERIFY(p.page.TextT1(2)->isHidden());
  QCOMPARE(p.page.TextT1(1)->width(), full);
  QVERIFY(p.page.TextT1(1)->text().isEmpty());
}

void MuxPageTest::delayTakesDigitsAndTheSpinnerKeepsItsRange() {
  Page p;
  QLineEdit* delay = p.page.TextT1(3);
  // Only the 'a' is rejected, which accounts for the single beep counted below.
  QTest::keyClicks(delay, "12a3");
  QCOMPARE(delay->text(), QStringLiteral("123"));
  QCOMPARE(p.dialogs.beeps, 1);
  delay->clear();
  p.page.DelayUp();  // an empty box counts as 0
  QCOMPARE(delay->text(), QStringLiteral("1"));
  p.page.DelayDown();
  p.page.DelayDown();  // not below 0
  QCOMPARE(delay->text(), QStringLiteral("0"));
  delay->setText(QString::number(kMaxMuxDelaySeconds));
  // This goes through the spinner's own button rather than DelayUp, checking the same upper limit
  // on the path a click takes.
  p.page.UpDownUp()->click();
  QCOMPARE(delay->text(), QString::number(kMaxMuxDelaySeconds));
}

void MuxPageTest::startShowsWithAFileAndAnOutputInEitherOrder() {
  Page p;
  p.dialogs.saveAnswers << "/o/out.mp4";
  // Emitting Click directly drives the button's handler without any mouse event.
  emit p.page.OutputButton()->Click();
  QVERIFY(p.page.StartButton()->isHidden());
  QCOMPARE(p.page.OutputBox()->objectName(), QStringLiteral("TextT5"));
  p.dialogs.openAnswers << "/v/film.264";
  emit p.page.AddButton()->Click();
  QVERIFY(!p.page.StartButton()->isHidden());
  // An empty answer is how ScriptedDialogs stands for a cancelled open dialog.
  p.dialogs.openAnswers << "";  // "+" cancelled: Start stays
  emit p.page.AddButton()->Click();
  QVERIFY(!p.page.StartButton()->isHidden());
  // The output chosen again after it, or the dialog cancelled (it gives back its last name): Start still stays.
  p.dialogs.saveAnswers << "/o/other.mp4";
  emit p.page.OutputButton()->Click();
  QVERIFY(!p.page.StartButton()->isHidden());
  QCOMPARE(p.page.OutputBox()->text(), QStringLiteral("/o/other.mp4"));
  emit p.page.OutputButton()->Click();
  QVERIFY(!p.page.StartButton()->isHidden());

  // The lock makes all seven boxes read-only and disables "+"; Reset then has to undo the lock and
  // also clear the output, Start and CurrentSource.
  p.page.LockForJob();
  for (int i = 0; i < 7; ++i) QVERIFY(p.page.TextT1(i)->isReadOnly());
  QVERIFY(!p.page.AddButton()->isEnabled());
  p.page.Reset();
  for (int i = 0; i < 7; ++i) QVERIFY(!p.page.TextT1(i)->isReadOnly());
  QVERIFY(p.page.StartButton()->isHidden());
  QVERIFY(p.page.OutputBox()->text().isEmpty());
  QVERIFY(p.state.CurrentSource.isEmpty());
}

// Command1 and Command3 open their window, then send one Tab keystroke: the focus moves on from the button.
void MuxPageTest::sideButtonsPassTheFocusOn() {
  Page p;
  // Between them, the two buttons should produce exactly one editor request, and the runner should
  // record a command naming SubResync.
  QSignalSpy editor(&p.page, &MuxPage::ChapterEditorRequested);
  p.page.show();
  // Focus and the Tab keystroke only reach a widget in the active window, so without this wait the
  // focus checks would prove nothing.
  QVERIFY(QTest::qWaitForWindowActive(&p.page));
  for (QPushButton* button : {p.page.Command1(), p.page.Command3()}) {
    button->setFocus();
    // Waits, because the focus change may be delivered later through the event loop.
    QTRY_VERIFY(button->hasFocus());
    QTest::mouseClick(button, Qt::LeftButton);
    // On failure, the message names whichever widget holds the focus instead, or "none".
    QVERIFY2(!button->hasFocus(), qPrintable(button->objectName() + QStringLiteral(" focus: ") +
                                             (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                          : QStringLiteral("none"))));
  }
  QCOMPARE(editor.count(), 1);
  QVERIFY(p.runner.CommandTexts().last().contains(QStringLiteral("SubResync")));
}

// QTEST_MAIN supplies main and the QApplication. Because Q_OBJECT sits in a .cpp file, the
// included .moc is required.
QTEST_MAIN(MuxPageTest)
#include "MuxPageTest.moc"
