// The main window: start-up with and without Setting.ini, tab switching and its sound, keys, side panel.
#include "TestKit.h"

#include "controls/xpcmdbutton.h"
#include "main/BusyAnimation.h"
#include "main/Menus.h"
#include "main/frmTabFormLux.h"
#include "operations/common/TabPage.h"
#include "runner/ProcessRunner.h"
#include "runner/RecordingRunner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

struct Harness : WindowHarness {
  void writeSettings(const QByteArray& ini) {
    QFile file(app.file(QStringLiteral("Setting.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
  }
  void open() { WindowHarness::open(std::make_unique<RecordingRunner>(app.path(), PlatformProfile::Posix())); }
  QString stored(const QString& key) const {
    QFile file(app.file(QStringLiteral("Setting.ini")));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.startsWith(key.toLatin1() + '=')) return QString::fromLocal8Bit(trimmed.mid(key.size() + 1));
    }
    return QStringLiteral("<missing>");
  }
  QByteArray contents(const QString& name) const {
    QFile file(app.file(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }
  QColor labelColour(QLabel* label) const { return label->palette().color(QPalette::WindowText); }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void layoutAndCaptions();
  void startupWithoutSettings();
  void startupAppliesStoredSettings_data();
  void startupAppliesStoredSettings();
  void captionsFollowTheLanguageCommands();
  void everyCaptionFitsItsLabel();
  void playGivesThePlayerTheSourceAsOneArgument();
  void trayHidesTheWindowOnlyWhereATrayShows();
  void opacityStripSetsTheLevels();
  void menusCarryTheTreeAndRunTheirCommands();
  void tabSwitchingPlaysSoundOnlyOnChange();
  void tabHoverAndResetHover();
  void onlyTheBackgroundIsBackground();
  void keys();
  void titleLabelsDragWindow();
  void sidePanel();
  void reportBox();
  void reportCaptionSaysWhatTheBoxShows();
  void clearButtonEmptiesReportAndResets();
  void propertiesButtonShowsMediaInfoReport();
  void givenFileBecomesTheShownTabsSource_data();
  void givenFileBecomesTheShownTabsSource();
};

void MainWindowTest::layoutAndCaptions() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  QCOMPARE(w.windowTitle(), QStringLiteral("Tessello"));
  QCOMPARE(w.size(), QSize(777, 478));  // 11655 x 7170 twips
  QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
  const QStringList captions{"分割", "合并", "抽出", "封装", "转换", "标签"};
  const int left[] = {56, 152, 248, 344, 440, 536};
  for (int i = 0; i < 6; ++i) {
    QCOMPARE(w.lblTab(i)->text(), captions[i]);
    QCOMPARE(w.imgTab(i)->geometry(), QRect(left[i], i == 0 ? 5 : 7, 84, 26));
    QCOMPARE(w.picTab(i)->geometry().size(), QSize(401, 349));
    QCOMPARE(w.picTab(i)->StartButton()->objectName(), QStringLiteral("Co1(%1)").arg(i));
    QVERIFY(w.picTab(i)->StartButton()->isHidden());
  }
  QCOMPARE(w.Go()->pos(), QPoint(748, 9));
  QCOMPARE(w.small()->pos(), QPoint(708, 12));
  QCOMPARE(w.Go()->toolTip(), QStringLiteral("关闭"));
  QCOMPARE(w.small()->toolTip(), QStringLiteral("最小化"));
  QCOMPARE(w.lblForm(0)->geometry(), QRect(0, 0, 57, 29));
  QCOMPARE(w.lblForm(1)->geometry(), QRect(616, 0, 137, 36));
  QCOMPARE(w.La3()->text(), QStringLiteral("启用DOS控制台观看后台进度"));
  QVERIFY(!w.Check1()->isChecked());

  // Every page's shared controls carry the names, captions, tips and places of the tab's layout table
  // (twips / 15): "-" at 720,240, "+" at 1320,240, "......" at 5040,240, path boxes at 2160,240 and 2160,480.
  const struct {
    const char *clear, *add, *addTip, *output, *outputTip, *source, *outputBox;
    int startTop, busyTop;
  } pages[] = {
      {"x3", "Co4", "添加视频源文件", "x4", "输出文件夹路径", "Te1", "Text12", 300, 295},
      {"clear", "comman1", "添加视频源文件", "comman2", "输出视频文件", "Txt_bj", "Text2", 300, 295},
      {"x5", "Com1", "添加视频源文件", "x6", "输出文件夹路径", "Tex1", "Text13", 300, 295},
      {"x7", "comm1", "添加视频、音频、字幕、章节、时间戳文件", "comm5", "输出视频文件", "Text0", "TextT5", 301, 295},
      {"x8", "commm1", "添加源文件", "commm3", "输出视频文件", "Texttt1", "Texttt3", 301, 296},
      {"x2", "cc2", "添加视频源文件", "x1", "输出视频文件", "Text7", "Text10", 301, 296},
  };
  for (int i = 0; i < 6; ++i) {
    TabPage* page = w.picTab(i);
    const auto button = [&](const char* name) { return page->findChild<xpcmdbutton*>(QString::fromUtf8(name)); };
    QVERIFY2(button(pages[i].clear) && button(pages[i].add) && button(pages[i].output), pages[i].clear);
    QCOMPARE(button(pages[i].clear)->geometry(), QRect(48, 16, 33, 33));
    QCOMPARE(button(pages[i].add)->geometry(), QRect(88, 16, 33, 33));
    QCOMPARE(button(pages[i].output)->geometry(), QRect(336, 16, 33, 33));
    QCOMPARE(button(pages[i].clear)->Caption(), QStringLiteral("-"));
    QCOMPARE(button(pages[i].add)->Caption(), QStringLiteral("+"));
    QCOMPARE(button(pages[i].output)->Caption(), QStringLiteral("......"));
    QCOMPARE(button(pages[i].clear)->toolTip(), QStringLiteral("清空输入"));
    QCOMPARE(button(pages[i].add)->toolTip(), QString::fromUtf8(pages[i].addTip));
    QCOMPARE(button(pages[i].output)->toolTip(), QString::fromUtf8(pages[i].outputTip));
    QCOMPARE(page->SourceBox()->objectName(), QString::fromUtf8(pages[i].source));
    QCOMPARE(page->OutputBox()->objectName(), QString::fromUtf8(pages[i].outputBox));
    QCOMPARE(page->OutputBox()->geometry(), QRect(144, 32, 169, 18));
    if (i != 3)  // the mux tab's Text0 is never shown
      QCOMPARE(page->SourceBox()->geometry(), QRect(144, 16, 169, 18));
    QCOMPARE(page->StartButton()->geometry(), QRect(48, pages[i].startTop, 33, 33));
    QCOMPARE(page->BusyImage()->objectName(), QStringLiteral("Image5(%1)").arg(i));
    QCOMPARE(page->BusyImage()->geometry(), QRect(336, pages[i].busyTop, 41, 41));
  }
}

// No Setting.ini: tab 0 in front without a sound, 90 % opacity, switches off, and afterwards the file holds
// TouMin 4 and Fanjian 0; the scratch files exist and are empty.
void MainWindowTest::startupWithoutSettings() {
  Harness h;
  {
    QFile info(h.app.file(QStringLiteral("Info.txt")));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write("old report\r\n");
  }
  h.open();
  frmTabFormLux& w = *h.window;
  QCOMPARE(w.SelectedTab(), 0);
  QVERIFY(h.sounds.played.isEmpty());
  QCOMPARE(w.Zcdtou(), 230);
  QCOMPARE(qRound(w.windowOpacity() * 255), 230);
  QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
  QCOMPARE(h.stored(QStringLiteral("TouMin")), QStringLiteral("4"));
  QCOMPARE(h.stored(QStringLiteral("Fanjian")), QStringLiteral("0"));
  QCOMPARE(h.stored(QStringLiteral("QianDuan")), QStringLiteral("<missing>"));
  QCOMPARE(h.stored(QStringLiteral("DanRu")), QStringLiteral("<missing>"));
  QVERIFY(w.sText()->text().isEmpty());
  QCOMPARE(h.contents(QStringLiteral("Info.txt")), QByteArray());
  QCOMPARE(h.contents(QStringLiteral("chapterB.txt")), QByteArray());
}

void MainWindowTest::startupAppliesStoredSettings_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<int>("alpha");
  QTest::addColumn<QString>("touMinAfter");
  QTest::addColumn<bool>("onTop");
  QTest::addColumn<QString>("player");

  QTest::newRow("all set") << QByteArray(
                                  "[Setting]\r\nTouMin=1\r\nQianDuan=1\r\nTuoPan=1\r\nFanjian=1\r\nDanRu=1\r\n"
                                  "PlayercPath=/opt/player/play\r\n")
                           << 153 << "1" << true << "/opt/player/play";
  QTest::newRow("level out of range") << QByteArray("[Setting]\r\nTouMin=6\r\nQianDuan=2\r\n") << 230 << "4" << false
                                      << "";
  QTest::newRow("letters") << QByteArray("[setting]\r\ntoumin=abc\r\n") << 230 << "4" << false << "";
  QTest::newRow("full") << QByteArray("[Setting]\r\nTouMin= 5 \r\n") << 255 << "5" << false << "";
}

void MainWindowTest::startupAppliesStoredSettings() {
  QFETCH(QByteArray, ini);
  QFETCH(int, alpha);
  QFETCH(QString, touMinAfter);
  QFETCH(bool, onTop);
  QFETCH(QString, player);
  Harness h;
  h.writeSettings(ini);
  h.open();
  frmTabFormLux& w = *h.window;
  QCOMPARE(w.Zcdtou(), alpha);
  QCOMPARE(h.stored(QStringLiteral("TouMin")), touMinAfter);
  QCOMPARE(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
  QCOMPARE(w.sText()->text(), player);
  QCOMPARE(w.SelectedTab(), 0);
  QVERIFY(h.sounds.played.isEmpty());
  if (onTop) {
    // Applying a stored 1 is one click of the switch: it is on and written again; the next click turns it off.
    QCOMPARE(h.stored(QStringLiteral("QianDuan")), QStringLiteral("1"));
    QCOMPARE(h.stored(QStringLiteral("TuoPan")), QStringLiteral("1"));
    QCOMPARE(h.stored(QStringLiteral("DanRu")), QStringLiteral("1"));
    QCOMPARE(h.stored(QStringLiteral("Fanjian")), QStringLiteral("1"));
    w.menuCKZ();
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(h.stored(QStringLiteral("QianDuan")), QStringLiteral("0"));
  }
}

// Clicking another tab brings its page to the front and plays QH.WAV once; the tab in front plays nothing.
void MainWindowTest::tabSwitchingPlaysSoundOnlyOnChange() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  QTest::mouseClick(w.imgTab(0), Qt::LeftButton);
  QVERIFY(h.sounds.played.isEmpty());

  QTest::mouseClick(w.imgTab(2), Qt::LeftButton);
  QCOMPARE(w.SelectedTab(), 2);
  QVERIFY(w.picTab(2)->isVisible());
  QVERIFY(!w.picTab(0)->isVisible());
  QCOMPARE(h.sounds.played.size(), 1);
  QVERIFY(h.sounds.played[0].endsWith(QStringLiteral("audio/qh.wav")));
  QVERIFY(w.lblTab(2)->font().bold());
  QCOMPARE(h.labelColour(w.lblTab(2)), QColor(0x80, 0x80, 0x80));
  QVERIFY(!w.lblTab(0)->font().bold());
  QCOMPARE(w.imgTab(2)->y(), 5);
  QCOMPARE(w.imgTab(0)->y(), 7);

  QTest::mouseClick(w.lblTab(2), Qt::LeftButton);  // the tab in front again
  QCOMPARE(h.sounds.played.size(), 1);

  const int shownBefore = h.page(5).shown;
  QTest::mouseClick(w.lblTab(5), Qt::LeftButton);  // the caption selects as the image does
  QCOMPARE(w.SelectedTab(), 5);
  QCOMPARE(h.page(5).shown, shownBefore + 1);  // the page's own hook (the tags page paints its cover there)
  QCOMPARE(h.sounds.played.size(), 2);
  w.SelectTab(5);
  QCOMPARE(h.sounds.played.size(), 2);
}

void MainWindowTest::tabHoverAndResetHover() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTest::mouseMove(w.imgTab(3));
  QCOMPARE(w.HoveredTab(), 3);
  QCOMPARE(h.labelColour(w.lblTab(3)), QColor(0x40, 0x40, 0x40));
  QTest::mouseMove(w.imgTab(0));  // the tab in front keeps its own colour
  QCOMPARE(h.labelColour(w.lblTab(0)), QColor(0x80, 0x80, 0x80));
  QTest::mouseMove(&w, QPoint(20, 460));  // the window background
  QCOMPARE(h.labelColour(w.lblTab(3)), QColor(Qt::black));
  QCOMPARE(h.labelColour(w.lblTab(0)), QColor(0x80, 0x80, 0x80));
  QVERIFY(h.sounds.played.isEmpty());
}

// Mouse input on a tab page or the side panel is theirs: it neither resets the hover colours nor opens the main
// popup menu, which the window background does.
void MainWindowTest::onlyTheBackgroundIsBackground() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QSignalSpy menu(&w, &frmTabFormLux::MainMenuRequested);
  QTest::mouseMove(w.imgTab(3));
  QCOMPARE(h.labelColour(w.lblTab(3)), QColor(0x40, 0x40, 0x40));

  QWidget* page = w.picTab(0);
  QWidget* panel = w.Texx()->parentWidget();
  for (QWidget* control : {page, panel}) {
    const QPoint inside(control->width() / 2, control->height() - 4);
    QTest::mouseMove(control, inside);
    QTest::mouseClick(control, Qt::RightButton, {}, inside);
  }
  QCOMPARE(menu.count(), 0);
  QCOMPARE(h.labelColour(w.lblTab(3)), QColor(0x40, 0x40, 0x40));

  QTest::mouseMove(&w, QPoint(20, 460));
  QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(20, 460));
  QCOMPARE(menu.count(), 1);
  QCOMPARE(h.labelColour(w.lblTab(3)), QColor(Qt::black));
}

// Alt+N minimises, Alt+C ends the program, only with Alt alone; Delete reaches the pages whatever is held. Closing
// the window from outside ends the program too.
void MainWindowTest::keys() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.Texx()->setFocus();

  QTest::keyClick(w.Texx(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  QCOMPARE(h.endRequests, 0);
  QTest::keyClick(w.Texx(), Qt::Key_C, Qt::AltModifier);
  QCOMPARE(h.endRequests, 1);

  QTest::keyClick(w.Texx(), Qt::Key_Delete, Qt::ShiftModifier);
  for (int i = 0; i < 6; ++i) QCOMPARE(h.page(i).deleteKeys, 1);

  QTest::keyClick(w.Texx(), Qt::Key_N, Qt::AltModifier);
  QTRY_VERIFY(w.windowState() & Qt::WindowMinimized);

  w.close();  // closed by the window manager: the program ends, as by its own close image
  QCOMPARE(h.endRequests, 2);
}

// A button held down on a title label moves the window with the mouse (here without a window manager's move, so
// the window follows the label's own mouse moves); the moves do not reach the window's hover handling first.
void MainWindowTest::titleLabelsDragWindow() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  for (int i = 0; i < 2; ++i) {
    QLabel* label = w.lblForm(i);
    const QPoint start = w.pos();
    const QPoint grip(10, 10);
    QTest::mousePress(label, Qt::LeftButton, {}, grip);
    QTest::mouseMove(label, grip + QPoint(30, 20));
    QTest::mouseRelease(label, Qt::LeftButton, {}, grip + QPoint(30, 20));
    QTRY_COMPARE(w.pos(), start + QPoint(30, 20));
  }
}

// The player button stores the chosen player; cancelling stores nothing. The console box drives
// UpdateConsoleStyle at the next job.
// MediaInfo's padded lines read as "name: value" in the narrow box; a double click shows MediaInfo's own text
// large; a click leaves the focus with the tab page.
void MainWindowTest::reportBox() {
  const QString report = QStringLiteral(
      "General\r\nComplete name                            : /v/a b.mp4\r\nFile size                                : "
      "1.2 "
      "MiB\r\n\r\nVideo\r\nFormat/Info                              : Advanced Video Codec : x\r\n");
  QCOMPARE(ReportBox::Tidy(report), QStringLiteral("General\nComplete name: /v/a b.mp4\nFile size: 1.2 MiB\n\nVideo\n"
                                                   "Format/Info: Advanced Video Codec : x\n"));
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.ShowReport(report);
  QCOMPARE(w.Texx()->toPlainText(), ReportBox::Tidy(report));
  QTest::mouseClick(w.Texx()->viewport(), Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.picTab(0)));
  QTest::mouseDClick(w.Texx()->viewport(), Qt::LeftButton);
  QVERIFY(w.Texx()->LargeView());
  const auto* text = w.Texx()->LargeView()->findChild<QPlainTextEdit*>(QStringLiteral("ReportText"));
  QCOMPARE(text->toPlainText(), QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  w.Texx()->LargeView()->close();
}

// The caption over the report box, and the large view's title, name what the box shows: a source's report,
// the job log, or over it the progress of a running job.
void MainWindowTest::reportCaptionSaysWhatTheBoxShows() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* caption = w.findChild<QLabel*>(QStringLiteral("Lab1(44)"));
  QVERIFY(caption);
  const auto largeViewTitle = [&] {
    QTest::mouseDClick(w.Texx()->viewport(), Qt::LeftButton);
    return w.Texx()->LargeView() ? w.Texx()->LargeView()->windowTitle() : QStringLiteral("<none>");
  };
  QCOMPARE(caption->text(), QStringLiteral("源文件属性"));

  w.ShowJobLog();
  QCOMPARE(caption->text(), QStringLiteral("任务记录"));
  QCOMPARE(largeViewTitle(), QStringLiteral("任务记录"));
  w.Texx()->LargeView()->close();

  ScriptedPage& page = h.page(0);
  QString during;
  page.steps = [&](JobRun&) { during = caption->text(); };
  page.MakeReady(QStringLiteral("a.mp4"), h.app.path());
  emit page.StartButton()->Click();
  QCOMPARE(during, QStringLiteral("任务进度"));
  QCOMPARE(caption->text(), QStringLiteral("任务记录"));  // the log shows again under the caption

  w.ShowReport(QStringLiteral("General\r\nComplete name : /v/a.mp4\r\n"));
  QCOMPARE(caption->text(), QStringLiteral("源文件属性"));
  QCOMPARE(largeViewTitle(), QStringLiteral("源文件属性"));
  w.Texx()->LargeView()->close();
}

void MainWindowTest::sidePanel() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  QCOMPARE(w.cmdbutton2()->Caption(), QStringLiteral("+"));
  QCOMPARE(w.xpcmdbutton2()->Caption(), QStringLiteral(">"));
  QCOMPARE(w.xpcmdbutton1()->Caption(), QStringLiteral("A"));
  QCOMPARE(w.xpcmdbutton1()->toolTip(), QStringLiteral("显示添加文件的属性,并在安装文件夹里生成文本文件"));
  QCOMPARE(w.sText()->toolTip(), QStringLiteral("请选择播放器路径"));
  QWidget* panel = w.Texx()->parentWidget();
  const struct {
    const char* name;
    QRect twips;
  } places[] = {{"cmdbutton2", {120, 240, 495, 495}},
                {"xpcmdbutton2", {720, 240, 495, 495}},
                {"sText", {1325, 240, 1215, 270}},
                {"Lab1(44)", {120, 855, 3035, 255}}};
  for (const auto& place : places) {
    const QWidget* control = panel->findChild<QWidget*>(QString::fromLatin1(place.name));
    QVERIFY2(control, place.name);
    QCOMPARE(control->geometry(),
             TwipsRect(place.twips.x(), place.twips.y(), place.twips.width(), place.twips.height()));
  }
  QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("Lab1(44)"))->text(), QStringLiteral("源文件属性"));
  QVERIFY(w.sText()->isHidden());

  // Players are programs: files that may be run.
  const auto program = [&h](const QString& name, bool runnable) {
    QFile file(h.app.file(name));
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    if (runnable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return file.fileName();
  };
  const QString player = program(QStringLiteral("vlc"), true);
  h.dialogs.openAnswers << player;
  emit w.cmdbutton2()->Click();
  QCOMPARE(w.sText()->text(), player);
  QVERIFY(!w.sText()->isHidden());  // the user sees which player is set
  QCOMPARE(w.sText()->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xFF));
  QCOMPARE(h.stored(QStringLiteral("PlayercPath")), player);
  emit w.cmdbutton2()->Click();  // cancelled
  QCOMPARE(h.stored(QStringLiteral("PlayercPath")), player);
  // A file that cannot be run, or a path with a line break (which cannot be stored): the user is told, and
  // the stored path stays.
  QVERIFY(h.dialogs.messages.isEmpty());
  const struct {
    QString file;
    const char* told;
  } refused[] = {{program(QStringLiteral("notes.txt"), false), "不是可以运行的程序"},
                 {program(QStringLiteral("odd\nname"), true), "换行符"}};
  for (const auto& answer : refused) {
    h.dialogs.messages.clear();
    h.dialogs.openAnswers << answer.file;
    emit w.cmdbutton2()->Click();
    QCOMPARE(h.dialogs.messages.size(), 1);
    QVERIFY(h.dialogs.messages[0].text.contains(QString::fromUtf8(answer.told)));
    QVERIFY(h.dialogs.messages[0].text.endsWith(answer.file));
    QCOMPARE(h.stored(QStringLiteral("PlayercPath")), player);
  }

  QCOMPARE(h.recording().ConsoleWindowStyle(), 0);
  w.Check1()->setChecked(true);
  w.RunJob(2);
  QCOMPARE(h.recording().ConsoleWindowStyle(), 1);
  w.Check1()->setChecked(false);
  w.RunJob(2);
  QCOMPARE(h.recording().ConsoleWindowStyle(), 0);
}

void MainWindowTest::clearButtonEmptiesReportAndResets() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  ScriptedPage& page = h.page(4);
  page.MakeReady(QStringLiteral("a.avi"), QStringLiteral("b.mp4"));
  w.State().CurrentSource = QStringLiteral("a.avi");
  w.Texx()->setPlainText(QStringLiteral("General\nFormat : MPEG-4"));
  QVERIFY(!page.StartButton()->isHidden());
  emit page.ClearButton()->Click();
  QVERIFY(w.Texx()->toPlainText().isEmpty());
  QCOMPARE(page.resets, 1);
  QVERIFY(page.StartButton()->isHidden());
  QVERIFY(page.SourceBox()->text().isEmpty());
  QVERIFY(w.State().CurrentSource.isEmpty());
}

// The properties button asks the real MediaInfo about a real file and shows the report in Texx and Info.txt.
void MainWindowTest::propertiesButtonShowsMediaInfoReport() {
  const QString mediainfo = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (mediainfo.isEmpty() || ffmpeg.isEmpty()) QSKIP("mediainfo and ffmpeg are needed");
  AppFolder app;
  QVERIFY(QFile::link(mediainfo, app.file(QStringLiteral("TOOLS/MediaInfo"))));
  const QString film = app.file(QStringLiteral("clip 1.mp4"));
  QCOMPARE(QProcess::execute(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=0.5",
                                      "-pix_fmt", "yuv420p", film}),
           0);

  ScriptedDialogs dialogs;
  RecordingSounds sounds;
  ProcessRunner runner(app.path(), PlatformProfile::Posix());
  frmTabFormLux w(runner, dialogs, sounds);
  w.Load();
  QVERIFY(!w.Animation().Frame(0).isNull());  // the busy frames are kept with the form
  QVERIFY(!w.Animation().Frame(11).isNull());

  w.State().CurrentSource = film;
  emit w.xpcmdbutton1()->Click();
  const QString report = w.Texx()->toPlainText();
  QVERIFY2(report.contains(QStringLiteral("General")), qPrintable(report));
  QVERIFY(report.contains(QStringLiteral("clip 1.mp4")));
  QFile info(app.file(QStringLiteral("Info.txt")));
  QVERIFY(info.open(QIODevice::ReadOnly));
  QVERIFY(info.readAll().contains("General\r\n"));
  info.close();

  // An installed program (its folder not writable) opened with a file from the desktop: the report goes
  // to the per-user scratch folder and a preference to the configuration folder; <app> gets nothing.
  QVERIFY(QFile::remove(app.file(QStringLiteral("Info.txt"))));
  QFile::remove(app.file(QStringLiteral("Setting.ini")));
  QTemporaryDir user;
  const ProgramFolders folders{app.path(), user.filePath(QStringLiteral("config")),
                               user.filePath(QStringLiteral("state"))};
  QVERIFY(QDir().mkpath(folders.settings) && QDir().mkpath(folders.scratch));
  ProcessRunner installed(folders, PlatformProfile::Posix());
  frmTabFormLux opened(installed, dialogs, sounds);
  opened.Load();
  opened.OpenGivenFile(film);
  QCOMPARE(opened.State().CurrentSource, film);
  QVERIFY(opened.Texx()->toPlainText().contains(QStringLiteral("clip 1.mp4")));
  QVERIFY(QFile::exists(folders.scratch + QStringLiteral("/Info.txt")));
  opened.SetOpacityLevel(2);
  QFile ini(folders.settings + QStringLiteral("/Setting.ini"));
  QVERIFY(ini.open(QIODevice::ReadOnly));
  QVERIFY(ini.readAll().contains("TouMin=3"));
  QVERIFY(!QFile::exists(app.file(QStringLiteral("Info.txt"))));
  QVERIFY(!QFile::exists(app.file(QStringLiteral("Setting.ini"))));
}

// Every one-line caption of the window and its pages is readable whole at the window's fixed size, in both scripts.
void MainWindowTest::everyCaptionFitsItsLabel() {
  for (const QByteArray& ini : {QByteArray(""), QByteArray("[Setting]\r\nFanjian=1\r\n")}) {
    const RealWindow w(&ini);
    w.window->OpenChapterEditor();
    w.window->OpenConverter();
    const QStringList clipped = ClippedCaptions();
    QVERIFY2(clipped.isEmpty(), qPrintable(QString::fromLatin1(ini) + QLatin1Char('\n') + clipped.join('\n')));
  }
}

// Fanjian=1 opens the window with Traditional captions in the five label arrays (pages included); the
// Simplified command maps every one of them back exactly; labels outside the arrays never change.
void MainWindowTest::captionsFollowTheLanguageCommands() {
  // The design texts, as a window that starts in Simplified shows them.
  // (A language applies to every open window, so that one is closed first.)
  const QByteArray none;
  auto simplified = std::make_unique<RealWindow>(&none);  // the program's own pages take part
  QMap<QString, QString> design;  // labels with a name of their own (buttons' inner labels share theirs)
  QStringList seen;
  for (QLabel* label : simplified->window->findChildren<QLabel*>()) {
    const QString name = label->objectName();
    if (name.isEmpty()) continue;
    if (seen.contains(name))
      design.remove(name);
    else
      design.insert(name, label->text());
    seen.append(name);
  }
  simplified.reset();
  const QByteArray fanjian("[Setting]\r\nFanjian=1\r\n");
  RealWindow traditional(&fanjian);
  frmTabFormLux& w = *traditional.window;
  QCOMPARE(w.lblTab(4)->text(), QStringLiteral("轉換"));
  QCOMPARE(w.lblTab(3)->text(), QStringLiteral("封裝"));
  QCOMPARE(w.lblTab(0)->text(), QStringLiteral("分割"));
  QCOMPARE(w.CurrentLanguage(), Language::kTraditional);

  QVERIFY(design.contains(QStringLiteral("Lab1(16)")));  // a page's heading takes part

  int changed = 0;
  for (QLabel* label : w.findChildren<QLabel*>()) {
    if (!design.contains(label->objectName())) continue;
    if (IsMappedCaption(label->objectName()))
      changed += label->text() != design.value(label->objectName());
    else
      QCOMPARE(label->text(), design.value(label->objectName()));
  }
  QVERIFY(changed >= 5);

  w.menuYYJT();
  for (QLabel* label : w.findChildren<QLabel*>())
    if (design.contains(label->objectName())) QCOMPARE(label->text(), design.value(label->objectName()));
  w.menuYYFT();
  w.menuYYFT();  // the entry already ticked maps again, which leaves the captions as they are
  QCOMPARE(w.lblTab(4)->text(), QStringLiteral("轉換"));
  QFile ini(traditional.app.file(QStringLiteral("Setting.ini")));
  QVERIFY(ini.open(QIODevice::ReadOnly));
  QVERIFY(ini.readAll().contains("Fanjian=1"));
}

// The stored player is started as one program with the current source as its one argument, whatever the names
// hold; a player path with a shell command in it is not run through a shell.
void MainWindowTest::playGivesThePlayerTheSourceAsOneArgument() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  const QString log = h.app.file(QStringLiteral("played.txt"));
  const QString player = h.app.file(QStringLiteral("my player $x"));
  {
    QFile script(player);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/played.txt\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  }
  w.sText()->setText(player);
  for (const QString& source : {QStringLiteral("/v/a b \"c\" $d;e `f` 片.mp4"), QStringLiteral("/v/x.bat")}) {
    QFile::remove(log);
    w.State().CurrentSource = source;
    emit w.xpcmdbutton2()->Click();
    const QString expected = QLatin1Char('[') + source + QStringLiteral("]\n");
    QTRY_COMPARE(QString::fromUtf8(h.contents(QStringLiteral("played.txt"))), expected);
    QVERIFY(w.sText()->isHidden());
  }
  // A "player" that is a shell command line is one (missing) program: nothing runs, the user is told.
  const QString marker = h.app.file(QStringLiteral("ran"));
  w.sText()->setText(QStringLiteral("/bin/sh -c 'touch ") + marker + QLatin1Char('\''));
  emit w.xpcmdbutton2()->Click();
  QVERIFY(!QFile::exists(marker));
  QCOMPARE(h.dialogs.messages.size(), 1);
  QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("无法启动播放器")));
}

// With the tray switch on, minimising hides the window behind the tray icon "Tessello" and a click brings it
// back; without a tray the window only minimises, so it can always be reached again.
void MainWindowTest::trayHidesTheWindowOnlyWhereATrayShows() {
  Harness h;
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.cSysTray1()->toolTip(), QStringLiteral("Tessello"));
  w.menuCKTP();
  QCOMPARE(h.stored(QStringLiteral("TuoPan")), QStringLiteral("1"));

  w.SetTrayAvailable([] { return false; });
  w.MinimiseWindow();
  QVERIFY(!w.isHidden());
  QVERIFY(!w.cSysTray1()->isVisible());
  w.showNormal();

  w.SetTrayAvailable([] { return true; });
  w.MinimiseWindow();
  QVERIFY(w.isHidden());
  QVERIFY(w.cSysTray1()->isVisible());
  w.RestoreFromTray();
  QVERIFY(!w.isHidden());
  QVERIFY(!w.cSysTray1()->isVisible());

  w.menuCKTP();  // off again: minimising leaves the window where it is
  QCOMPARE(h.stored(QStringLiteral("TuoPan")), QStringLiteral("0"));
  w.MinimiseWindow();
  QVERIFY(!w.isHidden());
  QVERIFY(!w.cSysTray1()->isVisible());
}

// Image2 opens and closes the strip of five levels; a level image or its caption sets the window's alpha, marks
// the level and stores it as TouMin.
void MainWindowTest::opacityStripSetsTheLevels() {
  Harness h;
  QDir skin(QStringLiteral(TESSELLO_ASSETS_DIR "/SKIN"));
  QVERIFY(QDir().mkpath(h.app.file(QStringLiteral("SKIN"))));
  for (const QString& name : skin.entryList(QDir::Files))
    QVERIFY(QFile::copy(skin.filePath(name), h.app.file(QStringLiteral("SKIN/") + name)));
  h.open();
  frmTabFormLux& w = *h.window;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const auto same = [](const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); };
  for (int i = 0; i < 5; ++i) QVERIFY(w.Image3(i)->isHidden() && w.Label68(i)->isHidden());
  QTest::mouseClick(w.Image2(), Qt::LeftButton);
  for (int i = 0; i < 5; ++i) QVERIFY(!w.Image3(i)->isHidden() && !w.Label68(i)->isHidden());
  QVERIFY(same(w.Image2()->pixmap(), w.Skin().dianb));
  QCOMPARE(w.Label68(4)->text(), QStringLiteral("100"));
  for (int i = 0; i < 5; ++i)  // every caption inside its circle, "100" too
    QVERIFY2(w.Label68(i)->geometry().right() <= w.Image3(i)->geometry().right(), qPrintable(w.Label68(i)->text()));

  const struct {
    QWidget* clicked;
    int level, alpha;
  } clicks[] = {{w.Label68(0), 0, 153}, {w.Image3(2), 2, 204}, {w.Image3(4), 4, 255}, {w.Label68(1), 1, 179}};
  for (const auto& c : clicks) {
    QTest::mouseClick(c.clicked, Qt::LeftButton);
    QCOMPARE(w.Zcdtou(), c.alpha);
    QCOMPARE(qRound(w.windowOpacity() * 255), c.alpha);
    QCOMPARE(h.stored(QStringLiteral("TouMin")), QString::number(c.level + 1));
    for (int j = 0; j < 5; ++j)
      QVERIFY(same(w.Image3(j)->pixmap(), j == c.level ? w.Skin().toumingb : w.Skin().touminga));
  }
  QTest::mouseClick(w.Image2(), Qt::LeftButton);  // the strip closes; the level stays
  for (int i = 0; i < 5; ++i) QVERIFY(w.Image3(i)->isHidden());
  QVERIFY(same(w.Image2()->pixmap(), w.Skin().diana));
  QCOMPARE(w.Zcdtou(), 179);
}

// The main and control menus: captions, ticks and disabled entries as the tree gives them, and the commands
// their entries run.
void MainWindowTest::menusCarryTheTreeAndRunTheirCommands() {
  Harness h;
  h.writeSettings("[Setting]\r\nQianDuan=1\r\n");
  h.open();
  frmTabFormLux& w = *h.window;
  Menus& menus = w.PopupMenus();
  menus.UpdateTicks();
  const struct {
    const char* name;
    const char* caption;
    bool enabled, checked;
  } entries[] = {
      {"menuTM", "透明", true, false},
      {"menuPFMR", "<默认皮肤>", true, true},
      {"menuYYJT", "简体中文", true, true},
      {"menuYYFT", "繁体中文", true, false},
      {"menuCKZ", "窗口保持在最前端", true, true},
      {"menuCKTP", "最小化到系统托盘", true, false},
      {"menuCDRDC", "子菜单淡入淡出效果", true, false},
      {"menuSX", "文件属性", true, false},
      {"menuQHE", "帮助", true, false},
      {"menuZY", "主页", true, false},
      {"menuQBB", "软件版本", true, false},
      {"menuTC", "退出", true, false},
      {"controlmin", "▁ 最小化(&N)", true, false},
      {"controlmax", "■ 最大化(&X)", false, false},
      {"controlclose", "Ｘ 关闭(&C)", true, false},
  };
  for (const auto& e : entries) {
    QAction* action = menus.Entry(QString::fromLatin1(e.name));
    QVERIFY2(action, e.name);
    QCOMPARE(action->text(), QString::fromUtf8(e.caption));
    QCOMPARE(action->isEnabled(), e.enabled);
    QCOMPARE(action->isChecked(), e.checked);
  }

  menus.Entry(QStringLiteral("menuYYFT"))->trigger();
  menus.UpdateTicks();
  QVERIFY(menus.Entry(QStringLiteral("menuYYFT"))->isChecked());
  QVERIFY(!menus.Entry(QStringLiteral("menuYYJT"))->isChecked());
  QCOMPARE(w.lblTab(4)->text(), QStringLiteral("轉換"));
  QCOMPARE(menus.Entry(QStringLiteral("menuYYFT"))->text(), QStringLiteral("繁体中文"));  // menus keep their text
  menus.Entry(QStringLiteral("menuCKZ"))->trigger();
  QCOMPARE(h.stored(QStringLiteral("QianDuan")), QStringLiteral("0"));
  menus.Entry(QStringLiteral("menuTM"))->trigger();
  QVERIFY(!w.Image3(0)->isHidden());

  menus.Entry(QStringLiteral("menuQBB"))->trigger();
  QCOMPARE(h.dialogs.messages.size(), 1);
  QCOMPARE(h.dialogs.messages[0].title, QStringLiteral("版本"));
  const QStringList lines = h.dialogs.messages[0].text.split(QStringLiteral("\r\n"));
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[0], QStringLiteral("Tessello 1.08"));
  menus.Entry(QStringLiteral("menuQHE"))->trigger();  // no help document in this program folder: said so
  QCOMPARE(h.dialogs.messages.size(), 2);
  QVERIFY(h.dialogs.messages[1].text.contains(QStringLiteral("帮助")));

  menus.Entry(QStringLiteral("controlclose"))->trigger();
  menus.Entry(QStringLiteral("menuTC"))->trigger();
  QCOMPARE(h.endRequests, 2);
}

// The program opened with a file (the command line, the desktop's menu entry): the tab in front takes it as its
// "+" would, so that an output is all its Start waits for; a file that is not there is named, and nothing changes.
void MainWindowTest::givenFileBecomesTheShownTabsSource_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("box");  // where the page shows its source
  for (const auto& [tab, box] :
       {std::pair{0, "Te1"}, {1, "Txt_bj"}, {2, "Tex1"}, {3, "TextT1(0)"}, {4, "Texttt1"}, {5, "Text7"}})
    QTest::newRow(box) << tab << QString::fromLatin1(box);
}

void MainWindowTest::givenFileBecomesTheShownTabsSource() {
  QFETCH(int, tab);
  QFETCH(QString, box);
  RealWindow w(nullptr);
  w.window->show();
  const QString film = w.app.file(QStringLiteral("film.mp4"));
  QFile file(film);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  w.window->SelectTab(tab);
  TabPage* page = w.window->picTab(tab);

  w.window->OpenGivenFile(w.app.file(QStringLiteral("missing.mp4")));
  QCOMPARE(w.dialogs.messages.size(), 1);
  QVERIFY(w.dialogs.messages.first().text.contains(QStringLiteral("missing.mp4")));
  QVERIFY(w.window->State().CurrentSource.isEmpty());

  w.window->OpenGivenFile(film);
  QCOMPARE(w.dialogs.messages.size(), 1);
  QCOMPARE(w.window->State().CurrentSource, film);
  auto* source = page->findChild<QLineEdit*>(box);
  QVERIFY(source);
  QCOMPARE(source->text(), film);
  QVERIFY(page->StartButton()->isHidden());
  (tab == 0 || tab == 2 ? w.dialogs.folderAnswers : w.dialogs.saveAnswers) << w.app.file(QStringLiteral("out"));
  emit page->OutputButton()->Click();
  QVERIFY(!page->StartButton()->isHidden());
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
