// The split page on the offscreen platform: the number key filter, typing choosing the mode, Start shown
// and hidden, lock and reset, and the chapter picker's answer reaching the page.
#include "../../main/TestKit.h"
#include "commands/MediaProperties.h"
#include "dialogs/ChapterPicker.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/split/SplitPage.h"
#include "runner/RecordingRunner.h"
#include "services/ValiText.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "controls/xpcmdbutton.h"

using namespace tessello;
using testkit::ScriptedDialogs;

// Each private slot is one Qt Test case, and QTEST_MAIN runs them in turn on the offscreen
// platform.
class SplitPageTest : public QObject {
  Q_OBJECT

 private:
  // Builds one split page over a RecordingRunner rooted in a fresh temporary app folder. The
  // members are declared in dependency order, so runner and state exist before the context built
  // from them, and the page built from context and dialogs is destroyed first.
  struct Harness {
    QTemporaryDir app;
    std::unique_ptr<RecordingRunner> runner;
    Session state;
    std::unique_ptr<JobContext> context;
    ScriptedDialogs dialogs;
    std::unique_ptr<SplitPage> page;
    Harness() {
      // Creates <app>/TOOLS, the folder that tool paths are built under; the steps test's expected
      // lines, for example, start with <app>\TOOLS\mp4box.exe.
      QDir(app.path()).mkpath(QStringLiteral("TOOLS"));
      runner = std::make_unique<RecordingRunner>(app.path(), PlatformProfile::Posix());
      context = std::make_unique<JobContext>(*runner, state);
      page = std::make_unique<SplitPage>(*context, dialogs);
      // Gives the page a fixed size before any test shows, measures or grabs it.
      page->resize(401, 349);
      page->SetPickerDelay(0);
    }
    // Finds box i, where i runs from 0 to 9, by its object name "Te3(i)"; findChild gives null if
    // no such child exists.
    QLineEdit* te3(int i) const { return page->findChild<QLineEdit*>(QStringLiteral("Te3(%1)").arg(i)); }
    // The four mode buttons used here are Option9 to Option12. typingSelectsTheRowsMode and the
    // chapter tests pair them as size (box 0), duration (boxes 1–3), range (boxes 4–9) and chapter
    // (12).
    QRadioButton* option(int n) const { return page->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(n)); }
    QLabel* label(const char* name) const { return page->findChild<QLabel*>(QString::fromLatin1(name)); }
    // The ten box texts in box order, Te3(0) first, so one QCOMPARE checks the whole page.
    QStringList boxes() const {
      QStringList texts;
      for (int i = 0; i < 10; ++i) texts << te3(i)->text();
      return texts;
    }
    // True as soon as any of the four mode buttons is checked; the tests use it to prove that no
    // mode was chosen.
    bool anyMode() const {
      for (int n : {9, 10, 11, 12})
        if (option(n)->isChecked()) return true;
      return false;
    }
    // Queues one answer for the open-file dialog and one for the folder dialog, then clicks Add
    // and Output, so the page ends with both a source and an output folder, which is what Start
    // needs.
    void ready() {
      dialogs.openAnswers << app.filePath(QStringLiteral("clip.mp4"));
      dialogs.folderAnswers << app.filePath(QStringLiteral("out"));
      // The buttons are clicked by emitting their Click signal directly, with no mouse event.
      emit page->AddButton()->Click();
      emit page->OutputButton()->Click();
    }
  };

  // A three-chapter table padded the same way a loaded one is: each number is left-justified to 6
  // characters and each name to 15, matching what ChapterTableFile expects from LoadChapterTable.
  static ChapterTable Three() {
    ChapterTable table;
    const char* names[] = {"Intro", "Part A", "End"};
    const char* starts[] = {"00:00:00.000", "00:05:00.000", "00:10:30.500"};
    for (int i = 0; i < 3; ++i) {
      table.ChapterNumber[static_cast<size_t>(i)] = QString::number(i + 1).leftJustified(6);
      table.ChapterName[static_cast<size_t>(i)] = QString::fromLatin1(names[i]).leftJustified(15);
      table.ChapterStart[static_cast<size_t>(i)] = QString::fromLatin1(starts[i]);
    }
    table.ChapterCount = 3;
    return table;
  }

 private slots:
  // ValiText returns the key when it is allowed and QChar(0) when it is refused. Backspace (8)
  // passes only while the box is editable, and a CJK ideograph is refused like any other key that
  // is not listed.
  void valiTextTable() {
    const struct {
      QChar key;
      const char* allowed;
      bool editable;
      QChar result;
    } cases[] = {
        {QLatin1Char('5'), "0123456789", true, QLatin1Char('5')},
        {QLatin1Char('a'), "0123456789", true, QChar(0)},
        {QLatin1Char(' '), "0123456789", true, QChar(0)},
        {QChar(8), "0123456789", true, QChar(8)},
        {QChar(8), "0123456789", false, QChar(0)},
        {QLatin1Char('.'), "0123456789.", true, QLatin1Char('.')},
        {QLatin1Char('.'), "0123456789", true, QChar(0)},
        {QLatin1Char('b'), "abc", true, QLatin1Char('b')},  // compared in upper case
        {QChar(0x4E00), "0123456789", true, QChar(0)},
    };
    for (const auto& c : cases) QCOMPARE(ValiText(c.key, QString::fromLatin1(c.allowed), c.editable), c.result);
  }

  // The filter is installed on a bare QLineEdit, so this checks the filter alone. Every refusal is
  // counted in dialogs.beeps.
  void typedPastedAndDroppedTextObeysTheFilter() {
    ScriptedDialogs dialogs;
    QLineEdit box;
    ValiTextFilter::Install(&box, QStringLiteral("0123456789"), dialogs);
    box.show();
    // 'a' and ' ' are refused and each one beeps: "1a2 3" leaves "123" and 2 beeps.
    QTest::keyClicks(&box, QStringLiteral("1a2 3"));
    QCOMPARE(box.text(), QStringLiteral("123"));
    QCOMPARE(dialogs.beeps, 2);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("12"));

    // A paste with any refused character is dropped whole, not trimmed to "4": the text stays "12"
    // and the beep count goes to 3.
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    box.paste();
    QCOMPARE(box.text(), QStringLiteral("12"));
    QCOMPARE(dialogs.beeps, 3);
    // Ctrl+V goes through the same check; "45" is all digits, so it is inserted whole and nothing
    // beeps.
    QApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("1245"));
    QCOMPARE(dialogs.beeps, 3);

    // A drop inserts through the same edit path.
    QMimeData mime;
    mime.setText(QStringLiteral("9 9"));
    // A drag enter comes first, as in a real drag, so the line edit takes the drop that follows.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // "9 9" holds a space, so the whole drop is refused: the text is unchanged and there are 4
    // beeps.
    QApplication::sendEvent(&box, &drop);
    QCOMPARE(box.text(), QStringLiteral("1245"));
    QCOMPARE(dialogs.beeps, 4);

    // Text the program puts in (a placeholder) stays, and typing after it is still filtered.
    box.setText(QStringLiteral("hh"));
    QTest::keyClicks(&box, QStringLiteral("x"));
    QCOMPARE(box.text(), QStringLiteral("hh"));

    // A reset's clear() after the user typed: a refused paste must not bring the old text back.
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("7"));
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("1x"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QString());
  }

  // Starts with no mode checked. Each row types "1" into one box and expects that box's mode
  // button to be checked; later rows switch the mode back and forth.
  void typingSelectsTheRowsMode() {
    Harness h;
    QVERIFY(!h.anyMode());
    const struct { int box, option; } rows[] = {{0, 9}, {2, 10}, {8, 11}, {1, 10}, {4, 11}};
    for (const auto& row : rows) {
      h.te3(row.box)->setFocus();
      QTest::keyClicks(h.te3(row.box), QStringLiteral("1"));
      // The failure message names the box whose typing did not select its mode.
      QVERIFY2(h.option(row.option)->isChecked(), qPrintable(QStringLiteral("Te3(%1)").arg(row.box)));
    }
  }

  // Typing into a box that shows its placeholder replaces the placeholder.
  void typingReplacesAPlaceholder() {
    Harness h;
    h.page->show();
    // Focus reaches a widget only in an active window, and the placeholder gets selected on focus,
    // so the test waits until the page is active.
    QApplication::setActiveWindow(h.page.get());
    QVERIFY(QTest::qWaitForWindowActive(h.page.get()));
    h.te3(2)->setFocus();
    // QTRY because the selection may be made after setFocus returns.
    QTRY_COMPARE(h.te3(2)->selectedText(), QStringLiteral("mm"));
    // Typing replaces the selected "mm", so "10" is left rather than "mm10", the form the steps
    // test refuses.
    QTest::keyClicks(h.te3(2), QStringLiteral("10"));
    QCOMPARE(h.te3(2)->text(), QStringLiteral("10"));
  }

  // The Start button is shown only while both a source and an output folder are set.
  void startShowsOnlyWithSourceAndFolder() {
    Harness h;
    QVERIFY(h.page->StartButton()->isHidden());
    h.dialogs.openAnswers << h.app.filePath(QStringLiteral("clip.mp4"));
    emit h.page->AddButton()->Click();
    QVERIFY(h.page->StartButton()->isHidden());
    QCOMPARE(h.state.CurrentSource, h.app.filePath(QStringLiteral("clip.mp4")));
    // The source's chapters were read from MediaInfo's report into <app>/chapterB.txt (no chapters: one empty line).
    QVERIFY(h.runner->CommandTexts().contains(
        MediaInfoReportCommand(h.runner->Profile(), h.runner->AppDir(), h.app.filePath(QStringLiteral("clip.mp4")))));
    QFile list(h.app.filePath(QStringLiteral("chapterB.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("\r\n"));
    h.dialogs.folderAnswers << h.app.filePath(QStringLiteral("out"));
    emit h.page->OutputButton()->Click();
    QVERIFY(!h.page->StartButton()->isHidden());
    h.dialogs.folderAnswers << QString();  // "......" cancelled: no folder, no Start
    emit h.page->OutputButton()->Click();
    // A cancelled folder choice clears the folder and hides both the box and Start, even though a
    // folder had been chosen before.
    QVERIFY(h.page->OutputBox()->text().isEmpty());
    QVERIFY(h.page->OutputBox()->isHidden());
    QVERIFY(h.page->StartButton()->isHidden());
  }

  // Box 0 starts empty, so only boxes 1–9, which hold placeholders, are measured. Each text must
  // fit the box width with a few pixels to spare.
  void placeholdersFitTheirBoxes() {
    Harness h;
    for (int i = 1; i < 10; ++i) {
      QLineEdit* box = h.te3(i);
      QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= box->width() - 4, qPrintable(box->text()));
    }
  }

  // Locking makes all ten boxes read-only, hides Start and disables Add. Reset must undo all of
  // that and also forget the source, the mode and the chosen chapter.
  void lockThenResetPutsThePlaceholdersBack() {
    Harness h;
    h.ready();
    h.te3(0)->setText(QStringLiteral("100"));
    for (int i = 1; i < 10; ++i) h.te3(i)->setText(QString::number(i));
    // Choosing a chapter here gives Reset a non-empty ctn label to clear.
    h.page->ChapterChosen(QStringLiteral("2"));
    h.page->LockForJob();
    for (int i = 0; i < 10; ++i) QVERIFY(h.te3(i)->isReadOnly());
    QVERIFY(h.page->StartButton()->isHidden());
    QVERIFY(!h.page->AddButton()->isEnabled());
    h.page->Reset();
    // After Reset, box 0 is empty and boxes 1–9 hold hh, mm, ss repeated three times.
    QCOMPARE(h.boxes(), (QStringList{"", "hh", "mm", "ss", "hh", "mm", "ss", "hh", "mm", "ss"}));
    for (int i = 0; i < 10; ++i) QVERIFY(!h.te3(i)->isReadOnly());
    QVERIFY(!h.anyMode());
    QVERIFY(h.label("ctn")->text().isEmpty());
    QVERIFY(h.label("Label48")->text().isEmpty());
    QVERIFY(h.page->StartButton()->isHidden());
    QVERIFY(h.page->AddButton()->isEnabled());
    QVERIFY(h.state.CurrentSource.isEmpty());
  }

  // Setting text into box 5 must not check a mode. After Reset, Clear empties all ten boxes,
  // placeholders included.
  void clearEmptiesTheBoxesWithoutChoosingAMode() {
    Harness h;
    h.te3(5)->setText(QStringLiteral("7"));
    h.page->Reset();  // what the window does first on the clear button
    emit h.page->ClearButton()->Click();
    QCOMPARE(h.boxes(), QStringList(10, QString()));
    QVERIFY(!h.anyMode());
  }

  void newSourceForgetsTheChapters() {
    Harness h;
    // Chapters() is assignable, so the page's table can be set directly without reading a file.
    h.page->Chapters() = Three();
    h.page->ChapterChosen(QStringLiteral("3"));
    h.dialogs.openAnswers << h.app.filePath(QStringLiteral("other.mp4"));
    emit h.page->AddButton()->Click();
    // Adding another source empties the chapter table, clears the chosen chapter and unchecks the
    // chapter mode.
    QCOMPARE(h.page->Chapters().ChapterCount, 0);
    QVERIFY(h.label("ctn")->text().isEmpty());
    QVERIFY(!h.option(12)->isChecked());
  }

  // A press on the chapter-table button while the new source's chapters are still being read opens
  // the picker only once they are read, over that source's chapters.
  void pickerWaitsForTheChapterReading() {
    Harness h;
    int asked = 0;
    // Counts each request to open a picker that the page sends.
    connect(h.page.get(), &SplitPage::ChapterPickerRequested, this, [&asked] { ++asked; });
    int askedDuringReading = -1;
    const QString report =
        MediaInfoReportCommand(h.runner->Profile(), h.runner->AppDir(), h.app.filePath(QStringLiteral("clip.mp4")));
    // The captured report for clip.mp4 has a Menu section with two chapter starts, at 0 s and 4 s.
    h.runner->SetCapturedAnswer(report, QStringLiteral("Menu\n00:00:00.000                             : A\n"
                                                       "00:00:04.000                             : B\n\n"));
    // The hook runs while the runner captures the report command, that is, in the middle of
    // reading the chapters. There the picker is asked for, and the count at that moment is kept.
    h.runner->SetCaptureHook([&](const QString& text) {
      if (text != report) return;
      h.page->OpenChapterPicker();  // pressed while MediaInfo reads the new source
      askedDuringReading = asked;
    });
    h.dialogs.openAnswers << h.app.filePath(QStringLiteral("clip.mp4"));
    emit h.page->AddButton()->Click();
    // Nothing was asked while reading, exactly one request came once the reading ended, and the
    // two chapters of the new source were loaded by then.
    QCOMPARE(askedDuringReading, 0);
    QCOMPARE(asked, 1);
    QCOMPARE(h.page->Chapters().ChapterCount, 2);
  }

  void pickerRowsAndChoices() {
    const QStringList rows = ChapterPickerRows(Three());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("1     Intro          00:00:00.000"));
    ChapterTable chinese = Three();
    // Each of the five ideographs takes two columns and the space takes one, so the 11-column name
    // is padded with 4 spaces to the 15-column name width instead of the 9 spaces a character
    // count would give.
    chinese.ChapterName[1] = QStringLiteral("第二章 中文        ");  // 6 characters, 11 columns
    QCOMPARE(ChapterPickerRows(chinese)[1], QStringLiteral("2     第二章 中文    00:05:00.000"));
    // A longer name widens the name column for every row.
    ChapterTable longer = Three();
    longer.ChapterName[1] = QStringLiteral("A chapter name of 27 chars");
    const QStringList wide = ChapterPickerRows(longer);
    // A name longer than 15 columns pushes the start column out equally on every row, so row 0's
    // start and row 1's start sit at the same index.
    QCOMPARE(wide[0].indexOf(QStringLiteral("00:00")), wide[1].indexOf(QStringLiteral("00:05")));

    Harness h;
    QWidget window;
    // The picker opens as a child of window, and its rows come from <app>/chapterB.txt, which is
    // written next in the CHAPTERnn/CHAPTERnnNAME form.
    ConnectChapterPicker(*h.page, &window, h.app.path());
    QFile list(h.app.filePath(QStringLiteral("chapterB.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:05:00.000\r\nCHAPTER02NAME=Part A\r\n"
        "CHAPTER03=00:10:30.500\r\nCHAPTER03NAME=End\r\n\r\n");
    list.close();

    // One click on the second row chooses chapter 2 and closes the picker.
    h.page->OpenChapterPicker();
    auto* picker = window.findChild<ChapterPicker*>();
    QVERIFY(picker);
    QCOMPARE(picker->Rows()->count(), 3);
    // The click lands on the centre of the second row's rectangle inside the list's viewport.
    const QRect second = picker->Rows()->visualItemRect(picker->Rows()->item(1));
    QTest::mouseClick(picker->Rows()->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(h.label("ctn")->text(), QStringLiteral("2"));
    QVERIFY(h.option(12)->isChecked());
    // The picker disappears from the window only after the event loop has run, hence QTRY.
    QTRY_VERIFY(!window.findChild<ChapterPicker*>());

    // The close image changes nothing; "all" chooses every chapter.
    h.page->OpenChapterPicker();
    picker = window.findChild<ChapterPicker*>();
    QVERIFY(picker);
    // Checking the size mode first shows that closing without a choice leaves the mode alone
    // rather than switching it to chapter.
    h.option(9)->setChecked(true);
    QTest::mousePress(picker->findChild<QLabel*>(QStringLiteral("Go1")), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<ChapterPicker*>());
    QCOMPARE(h.label("ctn")->text(), QStringLiteral("2"));
    QVERIFY(h.option(9)->isChecked());

    h.page->OpenChapterPicker();
    picker = window.findChild<ChapterPicker*>();
    QVERIFY(picker);
    // xpcmdbutton1 chooses every chapter: ctn becomes "all" and the chapter mode is checked.
    emit picker->findChild<xpcmdbutton*>(QStringLiteral("xpcmdbutton1"))->Click();
    QCOMPARE(h.label("ctn")->text(), QStringLiteral("all"));
    QVERIFY(h.option(12)->isChecked());
  }

  // The skin's white is the picker's transparent colour; the rest of the window stays.
  // With fading on, the picker fades in up to the main window's opacity, not beyond it.
  void pickerFadesInToTheWindowsOpacity() {
    Harness h;
    QWidget window;
    window.setWindowOpacity(0.7);
    // The last argument turns fading on for this picker.
    ConnectChapterPicker(*h.page, &window, h.app.path(), [] { return true; });
    QFile list(h.app.filePath(QStringLiteral("chapterB.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\n\r\n");
    list.close();
    h.page->OpenChapterPicker();
    auto* picker = window.findChild<ChapterPicker*>();
    QVERIFY(picker);
    // The picker is still below 0.7 right after opening, and then climbs to exactly 0.7, compared
    // in whole percent because opacity is a floating-point value.
    QVERIFY(picker->windowOpacity() < 0.7);
    QTRY_COMPARE(qRound(picker->windowOpacity() * 100), 70);
    picker->close();
  }

  void pickerShapedByTheSkin() {
    QTemporaryDir app;
    // SKIN_DIR is a compile-time path. It is linked in as <app>/SKIN so the picker finds its skin
    // images under the app folder it is given.
    QVERIFY(QFile::link(QStringLiteral(SKIN_DIR), app.filePath(QStringLiteral("SKIN"))));
    ChapterPicker picker(Three(), app.path(), nullptr);
    const QRegion shape = picker.mask();
    // The skin must give a non-empty mask that still covers the chapter list and the "all" button.
    QVERIFY(!shape.isEmpty());
    QVERIFY(shape.contains(picker.Rows()->geometry().center()));
    QVERIFY(shape.contains(picker.findChild<QWidget*>(QStringLiteral("xpcmdbutton1"))->geometry().center()));
  }

  // Pictures of the page and the picker for a person to look at (TESSELLO_SHOTS=<folder>).
  void renderPictures() {
    const QString folder = qEnvironmentVariable("TESSELLO_SHOTS");
    // Without the variable the case is skipped rather than failed.
    if (folder.isEmpty()) QSKIP("set TESSELLO_SHOTS to a folder to keep the pictures");
    Harness h;
    QFile::link(QStringLiteral(SKIN_DIR), h.app.filePath(QStringLiteral("SKIN")));
    QPalette palette = h.page->palette();
    // The page's background comes from the skin's back1.bmp scaled to the page, so the picture
    // resembles the real window.
    palette.setBrush(QPalette::Window, QPixmap(QStringLiteral(SKIN_DIR "/back1.bmp")).scaled(h.page->size()));
    h.page->setPalette(palette);
    h.page->ResetOptionLabels();
    h.ready();
    // Sample values so the picture shows the labels filled in.
    h.label("Label48")->setText(QStringLiteral("20480KB"));
    h.label("Label49")->setText(QStringLiteral("5 min 0 s"));
    h.page->ChapterChosen(QStringLiteral("3"));
    h.page->show();
    QVERIFY(h.page->grab().save(folder + QStringLiteral("/split_page.png")));
    ChapterTable table = Three();
    // A name of CJK ideographs for the picker picture.
    table.ChapterName[1] = QStringLiteral("第二章 中文名字");
    ChapterPicker picker(table, h.app.path(), nullptr);
    picker.show();
    QVERIFY(picker.grab().save(folder + QStringLiteral("/chapter_picker.png")));
  }
};

// QTEST_MAIN makes the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(SplitPageTest)
#include "SplitPageTest.moc"
