// The window's smaller parts: completion patterns, the cover preview's size, form finish, the output folder
// dialog, scratch files and dialog filters.
#include "TestKit.h"

#include "main/FinishForm.h"
#include "main/HelpCommands.h"
#include "main/JobProgressPanel.h"
#include "operations/tags/CoverPreview.h"
#include "services/FilePattern.h"
#include "services/OutputFolder.h"
#include "services/TextFiles.h"
#include "services/Translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrl>

using namespace tessello;
using namespace tessello::testkit;

// Each slot checks one small part on its own, with its own temporary folder or window where it
// needs one; the _data slots supply the rows for the slot of the same name.
class WindowPartsTest : public QObject {
  Q_OBJECT
 private slots:
  void filePattern_data();
  void filePattern();
  void coverDrawSize_data();
  void coverDrawSize();
  void coverPreviewCentresPicture();
  void finishForm();
  void finishWordsAreACaptionNotPartOfThePicture_data();
  void finishWordsAreACaptionNotPartOfThePicture();
  void progressTimes_data();
  void progressTimes();
  void helpOpensOrNamesItsFile();
  void browseOutputFolder();
  void cleartxtEmptiesOrCreates();
  void dialogFilters();
};

// Patterns are taken relative to a folder holding out.mp4, 0FG_001.mp4, 3.srt, x[1].txt and
// sub/a.txt: plain names match regardless of case, * and ? are wildcards, brackets are literal
// characters, and a folder never counts as a match itself.
void WindowPartsTest::filePattern_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("matches");
  QTest::newRow("plain file") << "out.mp4" << true;
  QTest::newRow("plain, other case") << "OUT.MP4" << true;
  QTest::newRow("plain missing") << "out2.mp4" << false;
  QTest::newRow("star") << "0FG*.mp4" << true;
  QTest::newRow("star other serial") << "1FG*.mp4" << false;
  QTest::newRow("trailing star") << "3.srt*" << true;
  QTest::newRow("question mark") << "0FG_00?.mp4" << true;
  QTest::newRow("brackets literal") << "x[1].txt" << true;
  QTest::newRow("brackets are no class") << "x[12].txt" << false;
  QTest::newRow("folder only") << "sub" << false;
  QTest::newRow("folder star has no files") << "sub*" << false;
  QTest::newRow("file inside folder") << "sub/*.txt" << true;
  QTest::newRow("missing folder") << "nothere/*" << false;
}

void WindowPartsTest::filePattern() {
  QFETCH(QString, pattern);
  QFETCH(bool, matches);
  AppFolder app;
  QDir(app.path()).mkpath(QStringLiteral("sub"));
  // Opening for writing creates each file empty; the QFile closes at the end of each loop round.
  for (const char* name : {"out.mp4", "0FG_001.mp4", "3.srt", "x[1].txt", "sub/a.txt"}) {
    QFile file(app.file(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  QCOMPARE(AnyFileMatches(app.file(pattern)), matches);
  // An empty pattern matches nothing.
  QVERIFY(!AnyFileMatches(QString()));
}

// The box is 2175 x 2295; a cover that must shrink keeps its aspect within 1975 x 2095, 200 less
// each way: 4000 x 2000 scales by 1975/4000 to 1975 x 987.5, rounded to 988, and 3000 x 6000
// scales by 2095/6000 to 1047.5 x 2095, rounded to 1048. An empty cover gives an invalid size.
void WindowPartsTest::coverDrawSize_data() {
  QTest::addColumn<QSize>("cover");
  QTest::addColumn<QSize>("drawn");
  const QSize box(2175, 2295);
  Q_UNUSED(box);
  QTest::newRow("small keeps its size") << QSize(1500, 1200) << QSize(1500, 1200);
  QTest::newRow("just too wide") << QSize(1975, 100) << QSize(1975, 100);  // 1975 is not below 2175 - 200
  QTest::newRow("wide") << QSize(4000, 2000) << QSize(1975, 988);
  QTest::newRow("tall") << QSize(3000, 6000) << QSize(1048, 2095);
  QTest::newRow("square, box is taller") << QSize(3000, 3000) << QSize(1975, 1975);
  QTest::newRow("empty") << QSize(0, 0) << QSize();
}

void WindowPartsTest::coverDrawSize() {
  QFETCH(QSize, cover);
  QFETCH(QSize, drawn);
  QCOMPARE(tessello::CoverDrawSize(cover, QSize(2175, 2295)), drawn);
}

void WindowPartsTest::coverPreviewCentresPicture() {
  QLabel box;
  box.resize(145, 153);  // 2175 x 2295 twips
  QPixmap cover(400, 200);
  cover.fill(Qt::red);
  PaintCoverPreview(box, cover);
  const QImage shown = box.pixmap().toImage();
  QCOMPARE(shown.size(), QSize(145, 153));
  // Drawn 1975 x 988 twips = 132 x 66 pixels, centred.
  QCOMPARE(QColor(shown.pixel(72, 76)), QColor(Qt::red));
  // Centring 132 x 66 in 145 x 153 leaves about 6 px at each side and 43 px above, so (72, 40)
  // lies just above the picture and (3, 76) left of it; both must stay transparent.
  QCOMPARE(qAlpha(shown.pixel(72, 40)), 0);
  QCOMPARE(qAlpha(shown.pixel(3, 76)), 0);

  PaintCoverPreview(box, QPixmap());  // no picture: the box is cleared
  QCOMPARE(qAlpha(box.pixmap().toImage().pixel(72, 76)), 0);
}

void WindowPartsTest::finishForm() {
  AppFolder app;
  QDir(app.path()).mkpath(QStringLiteral("SKIN"));
  QImage background(282, 134, QImage::Format_RGB32);
  background.fill(QColor(0x30, 0x60, 0x90));
  QVERIFY(background.save(app.file(QStringLiteral("SKIN/finish.gif")), "PNG"));  // read by content
  QImage sb1(60, 20, QImage::Format_RGB32), sb2(60, 20, QImage::Format_RGB32);
  sb1.fill(Qt::green);
  sb2.fill(Qt::blue);
  QVERIFY(sb1.save(app.file(QStringLiteral("SKIN/sb1.gif")), "PNG"));
  // SB2.GIF in capitals checks that the hover picture is found regardless of case.
  QVERIFY(sb2.save(app.file(QStringLiteral("SKIN/SB2.GIF")), "PNG"));

  QWidget main;
  main.move(100, 50);
  auto* form = new FinishForm(app.path(), &main);
  QPointer<FinishForm> alive(form);
  QCOMPARE(form->size(), QSize(282, 134));
  // The form opens at a fixed offset from its parent, 267 right and 180 down, here (367, 230); it
  // is 190 of 255 opaque, frameless and kept on top, with its button at (97, 80).
  QCOMPARE(form->pos(), QPoint(100 + 267, 50 + 180));
  QCOMPARE(qRound(form->windowOpacity() * 255), 190);
  QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(form->sb()->geometry(), QRect(97, 80, 60, 20));
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form));

  // Hovering the button swaps in the SB2 picture (blue); moving onto lblFormm brings back sb1
  // (green).
  QTest::mouseMove(form->sb());
  QCOMPARE(form->sb()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
  QTest::mouseMove(form->lblFormm());
  QCOMPARE(form->sb()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));

  // Return closes and deletes the form, which the QPointer shows by turning null.
  QTest::keyClick(form, Qt::Key_Return);
  QTRY_VERIFY(alive.isNull());

  auto* second = new FinishForm(app.path(), &main);
  QPointer<FinishForm> alive2(second);
  second->show();
  QTest::mouseClick(second->sb(), Qt::RightButton);  // only the left button closes
  QVERIFY(!alive2.isNull());
  // A left press, not a full click, is enough to close it.
  QTest::mousePress(second->sb(), Qt::LeftButton);
  QTRY_VERIFY(alive2.isNull());
}

// The completion picture leaves the room beside its tick bare (no ink of words drawn in any language), at both
// sizes; the words stand there as a caption in the user's language, whole in their room.
void WindowPartsTest::finishWordsAreACaptionNotPartOfThePicture_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("words");
  QTest::newRow("English") << int(Language::kEnglish) << "The job is done";
  QTest::newRow("Chinese") << int(Language::kSimplified) << "转换已完成";
}

void WindowPartsTest::finishWordsAreACaptionNotPartOfThePicture() {
  QFETCH(int, language);
  QFETCH(QString, words);
  const QString skin = QStringLiteral(TESSELLO_ASSETS_DIR "/SKIN/");
  // Both the 1x picture and the @2x one are scanned over the same region at their scale: x 72 to
  // 272 and y 36 to 76 at 1x, 144 to 544 and 72 to 152 at 2x; any pixel with lightness below 140
  // counts as ink.
  for (const auto& [file, scale] : {std::pair{QStringLiteral("finish.gif"), 1}, {QStringLiteral("finish@2x.png"), 2}}) {
    const QImage picture(skin + file);
    QVERIFY2(!picture.isNull(), qPrintable(file));
    int ink = 0;
    for (int y = 36 * scale; y < 76 * scale; ++y)
      for (int x = 72 * scale; x < 272 * scale; ++x) ink += QColor(picture.pixel(x, y)).lightness() < 140;
    QVERIFY2(ink == 0, qPrintable(QStringLiteral("%1: %2 dark pixels beside the tick").arg(file).arg(ink)));
  }

  QVERIFY(UseLanguage(Language(language)));
  auto* form = new FinishForm(QStringLiteral(TESSELLO_ASSETS_DIR), nullptr);
  QPointer<FinishForm> alive(form);
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form));
  QLabel* caption = form->lblDone();
  QCOMPARE(caption->text(), words);
  QVERIFY(caption->isVisible());
  QVERIFY(caption->fontMetrics().horizontalAdvance(words) <= caption->contentsRect().width());
  QVERIFY(form->rect().contains(caption->geometry()));
  QVERIFY(!caption->geometry().intersects(form->sb()->geometry()));
  // A press on the words drags the form as a press beside them does: they let the mouse through.
  QVERIFY(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
  form->close();
  QTRY_VERIFY(alive.isNull());
  // Simplified Chinese is put back so the row's language does not carry into the next row or slot.
  UseLanguage(Language::kSimplified);
}

// The progress panel's times in English at the panel's real width: the time left is rounded up (never "00:00"
// while the job still runs), and each time stands whole on its own line.
void WindowPartsTest::progressTimes_data() {
  QTest::addColumn<qint64>("phaseMs");
  QTest::addColumn<int>("startPercent");
  QTest::addColumn<int>("percent");
  QTest::addColumn<qint64>("jobMs");
  QTest::addColumn<QString>("taken");
  QTest::addColumn<QString>("left");
  // Time left is phaseMs scaled by the points still to go over the points gained in the phase:
  // 3500 ms for 86 points leaves 14 points, about 570 ms, shown rounded up as 00:01; from 40 % to
  // 60 % in 10 s leaves 40 points, 20 s. Elapsed comes from jobMs, so 61000 ms shows 01:01 while
  // the phase took 60 s.
  QTest::newRow("86 % after 3.5 s") << qint64(3500) << 0 << 86 << qint64(3500) << "Elapsed 00:03"
                                    << "About 00:01 left";
  // After 2 s at 40 % no estimate is shown yet, and with no points gained since the phase began
  // none can be worked out.
  QTest::newRow("too early to tell") << qint64(2000) << 0 << 40 << qint64(2000) << "Elapsed 00:02"
                                     << "";
  QTest::newRow("no progress yet") << qint64(9000) << 30 << 30 << qint64(9000) << "Elapsed 00:09"
                                   << "";
  QTest::newRow("a minute") << qint64(60000) << 0 << 50 << qint64(61000) << "Elapsed 01:01"
                            << "About 01:00 left";
  QTest::newRow("phase from 40 %") << qint64(10000) << 40 << 60 << qint64(30000) << "Elapsed 00:30"
                                   << "About 00:20 left";
  // 10 % in an hour leaves 90 points, nine hours, and times of an hour or more gain an hours
  // field, as 9:00:00.
  QTest::newRow("hours") << qint64(3600000) << 0 << 10 << qint64(3600000) << "Elapsed 1:00:00"
                         << "About 9:00:00 left";
  // At 100 % no time left is shown.
  QTest::newRow("done") << qint64(5000) << 0 << 100 << qint64(5000) << "Elapsed 00:05"
                        << "";
}

void WindowPartsTest::progressTimes() {
  QFETCH(qint64, phaseMs);
  QFETCH(int, startPercent);
  QFETCH(int, percent);
  QFETCH(qint64, jobMs);
  QFETCH(QString, taken);
  QFETCH(QString, left);
  // The window is loaded in English so the widths checked are those of the English texts.
  const QByteArray english("[Setting]\r\nLanguage=en\r\n");
  RealWindow w(&english);
  w.window->show();
  auto* panel = w.window->findChild<JobProgressPanel*>(QStringLiteral("JobProgress"));
  QVERIFY(panel);
  panel->show();  // as a job shows it, laid out at its width
  QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
  // TimeLeftMs works out the estimate from the phase figures, and ShowTimes writes both lines from
  // it and the job's whole time.
  panel->ShowTimes(jobMs, TimeLeftMs(phaseMs, startPercent, percent));
  QCOMPARE(panel->TimeText(), taken);
  QCOMPARE(panel->TimeLeftText(), left);
  for (const char* name : {"JobProgressTime", "JobProgressLeft"}) {
    auto* line = panel->findChild<QLabel*>(QString::fromLatin1(name));
    QVERIFY(line);
    QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width(), name);
  }
}

// The help in each language opens with the browser; when it is missing or no browser can show it, a message
// says so and names the file, so that the user can open it another way. The English help's name is English.
void WindowPartsTest::helpOpensOrNamesItsFile() {
  QVERIFY(UseLanguage(Language::kSimplified));  // the messages in their source words
  AppFolder app;
  // HelpFile only builds the name inside the folder; the file need not exist.
  QCOMPARE(QFileInfo(HelpFile(app.path(), Language::kEnglish)).fileName(), QStringLiteral("help_en.html"));
  QCOMPARE(QFileInfo(HelpFile(app.path(), Language::kSimplified)).fileName(), QStringLiteral("帮助.html"));
  for (const Language language : {Language::kEnglish, Language::kSimplified}) {
    const QString help = HelpFile(app.path(), language);
    ScriptedDialogs dialogs;
    QList<QUrl> opened;
    // browser(works) returns an opener that records each URL it is given and reports works as its
    // success.
    const auto browser = [&](bool works) {
      return [&opened, works](const QUrl& url) {
        opened << url;
        return works;
      };
    };
    OpenHelp(nullptr, dialogs, app.path(), language, browser(true));  // not there yet
    QVERIFY(opened.isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].text.contains(help), qPrintable(dialogs.messages[0].text));

    // Creating the empty file is enough for OpenHelp to pass it to the browser as a local-file
    // URL, with no new message.
    QFile file(help);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    OpenHelp(nullptr, dialogs, app.path(), language, browser(true));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(help)});
    QCOMPARE(dialogs.messages.size(), 1);

    OpenHelp(nullptr, dialogs, app.path(), language, browser(false));  // no browser
    // Messages build up in one ScriptedDialogs per language, so the browser's refusal gives the
    // second message.
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY2(dialogs.messages[1].text.contains(help), qPrintable(dialogs.messages[1].text));
    QVERIFY(dialogs.messages[1].text.contains(QStringLiteral("浏览器")));
  }
}

void WindowPartsTest::browseOutputFolder() {
  ScriptedDialogs dialogs;
  // Three answers in turn: a trailing slash is dropped, a cancelled dialog's empty answer stays
  // empty, and the root '/' is kept whole.
  dialogs.folderAnswers << QStringLiteral("/tmp/out/") << QString() << QStringLiteral("/");
  QCOMPARE(BrowseOutputFolder(dialogs, nullptr), QStringLiteral("/tmp/out"));
  QCOMPARE(BrowseOutputFolder(dialogs, nullptr), QString());
  QCOMPARE(BrowseOutputFolder(dialogs, nullptr), QStringLiteral("/"));
}

void WindowPartsTest::cleartxtEmptiesOrCreates() {
  AppFolder app;
  const QString info = app.file(QStringLiteral("Info.txt"));
  // cleartxt creates a missing file, empties one with content, and returns false when the folder
  // does not exist.
  QVERIFY(cleartxt(info));
  QVERIFY(QFileInfo(info).isFile());
  {
    QFile file(info);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("General\r\n");
  }
  QVERIFY(cleartxt(info));
  QCOMPARE(QFileInfo(info).size(), 0);
  QVERIFY(!cleartxt(app.file(QStringLiteral("no/such/folder/x.txt"))));
}

void WindowPartsTest::dialogFilters() {
  // Each 'label|pattern' pair becomes one filter and pairs are joined with ';;'; patterns joined
  // by ';' become space-separated in brackets. The cases show a label that already holds its
  // pattern in brackets, as '(*.*)', kept as it is, while '(*.EXE)' differs in case from '*.exe'
  // and gets ' (*.exe)' added.
  QCOMPARE(QtDialogService::ToQtFilter(QStringLiteral("(*.EXE)|*.exe|所有文件(*.*)|*.*")),
           QStringLiteral("(*.EXE) (*.exe);;所有文件(*.*)"));
  QCOMPARE(QtDialogService::ToQtFilter(QStringLiteral("视频|*.mp4;*.m4v")), QStringLiteral("视频 (*.mp4 *.m4v)"));
}

QTEST_MAIN(WindowPartsTest)
#include "WindowPartsTest.moc"
