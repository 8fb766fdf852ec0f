// The convert page on the offscreen platform: its controls, the key filter of the number boxes, the
// two file choosers, what Start reads, the lock, the reset and the hover colours.
#include "../../controls/DrawnColour.h"
#include "commands/MediaAnswers.h"
#include "controls/xpcmdbutton.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertPage.h"
#include "operations/convert/ConvertSteps.h"
#include "runner/RecordingRunner.h"
#include "services/DialogService.h"
#include "services/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// Answers the file dialogs from queues and notes the output dialog's filter entries.
class Dialogs final : public DialogService {
 public:
  // Queued answers are taken front first; an empty queue returns an empty string, which the page
  // handles as a cancelled dialog.
  QStringList openAnswers, outputAnswers;
  // Each OutputFile call appends the entry index the page passed in. The test that checks the
  // output dialog compares this sequence.
  QList<int> outputEntries;
  // Holds the filter string of every open and output dialog in call order, so tests read the last
  // one.
  QStringList filters;
  // Counts Beep calls across the whole test; the key filter test compares against the count taken
  // before each box.
  int beeps = 0;

  QString OpenFile(QWidget*, const QString&, const QString& filter) override {
    filters << filter;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
  QString OutputFile(QWidget*, const QString&, const QString& filter, int* entry) override {
    filters << filter;
    // This dereferences the entry pointer, so the page must pass a non-null one. The stub never
    // writes it back, so the entry the page passes on the next call comes from the page itself.
    outputEntries << *entry;
    return outputAnswers.isEmpty() ? QString() : outputAnswers.takeFirst();
  }
  QString Folder(QWidget*, const QString&) override { return {}; }
  QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                      QMessageBox::StandardButtons) override {
    // Every message box is answered Ok.
    return QMessageBox::Ok;
  }
  void Beep() override { ++beeps; }
};

class Page : public ::testing::Test {
 protected:
  template <typename T>
  T* Find(const char* name) const {
    T* control = page_.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
  // Builds the object name from the index, for example 2 gives "Option2(2)".
  QRadioButton* Option(int i) const { return Find<QRadioButton>(QStringLiteral("Option2(%1)").arg(i).toUtf8()); }
  QColor Caption(int i) const {
    // Reads the WindowText colour of caption "La2(i)", which is the colour the hover test expects
    // to change.
    return Find<QLabel>(QStringLiteral("La2(%1)").arg(i).toUtf8())->palette().color(QPalette::WindowText);
  }
  void ChooseSource(const QString& file) {
    // Appends the answer and then clicks Add, so an empty string here plays a cancelled dialog.
    dialogs_.openAnswers << file;
    page_.AddButton()->Click();
  }
  void ChooseOutput(const QString& file) {
    dialogs_.outputAnswers << file;
    page_.OutputButton()->Click();
  }
  const ConvertRecord& Record() {
    // The job is kept in job_, so the returned reference stays valid until the next Record call or
    // the end of the fixture. The reference dynamic_cast throws std::bad_cast if MakeJob returns
    // another job type.
    job_ = page_.MakeJob();
    return dynamic_cast<ConvertJob&>(*job_).Record();
  }

  // Members are built in declaration order. The runner uses app_'s path, context_ refers to
  // runner_ and state_, and page_ refers to context_ and dialogs_, so this order must be kept.
  QTemporaryDir app_;
  Session state_;
  // SetOutputAnswer on this runner scripts the tool output that the page reads for a given query
  // and file.
  RecordingRunner runner_{app_.path(), PlatformProfile::Posix()};
  JobContext context_{runner_, state_};
  Dialogs dialogs_;
  ConvertPage page_{context_, dialogs_};
  std::unique_ptr<TabJob> job_;
};

TEST_F(Page, ControlsCaptionsAndPlaces) {
  struct Expected {
    const char* name;
    const char* caption;
    int x, y;  // twips
  };
  for (const Expected& e :
       {Expected{"Lab1(29)", "重设帧率：", 3240, 1600}, Expected{"Label33", "：", 1980, 2440},
        Expected{"Lab1(32)", "原SAR数值显示：", 3120, 2445}, Expected{"La2(0)", "复合为RTP轨道", 840, 3270},
        Expected{"La2(1)", "清除所有hint轨道", 3970, 3270},
        Expected{"La2(2)", "转换为3GPP格式（不符合3GP规范的媒体流可能会被移除）", 960, 4050}}) {
    const QLabel* label = Find<QLabel>(e.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8(e.caption)) << e.name;
    // The positions are written in twips and converted with Twips before being compared with the
    // pixel position.
    EXPECT_EQ(label->pos(), QPoint(Twips(e.x), Twips(e.y))) << e.name;
  }
  // These geometries are in pixels, not twips.
  EXPECT_EQ(Box("T1(0)")->geometry(), QRect(288, 103, 81, 19));
  EXPECT_EQ(Box("T1(1)")->width(), 25);
  EXPECT_TRUE(Box("Text11")->isReadOnly());
  EXPECT_EQ(page_.AddButton()->objectName(), "commm1");
  EXPECT_EQ(page_.AddButton()->toolTip(), QStringLiteral("添加源文件"));
  EXPECT_EQ(page_.OutputButton()->toolTip(), QStringLiteral("输出视频文件"));
  EXPECT_EQ(page_.ClearButton()->objectName(), "x8");
  EXPECT_EQ(page_.StartButton()->objectName(), "Co1(4)");
  EXPECT_TRUE(page_.StartButton()->isHidden());
  EXPECT_EQ(Box("T1(0)")->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xFF));  // 0xFFC0C0 as BGR
  EXPECT_EQ(testkit::DrawnBackground(Option(0)), QColor(0xAC, 0xB5, 0xDE));            // 0xDEB5AC as drawn
}

TEST_F(Page, NumberBoxesTakeDigitsPointAndBackspaceOnly) {
  page_.show();
  for (const char* name : {"T1(0)", "T1(1)", "T1(2)"}) {
    QLineEdit* box = Box(name);
    const int beeps = dialogs_.beeps;
    // Of the seven characters, "a", space and "x" are refused, leaving "23.5" with three beeps.
    QTest::keyClicks(box, "2a3.5 x");
    EXPECT_EQ(box->text(), "23.5") << name;
    EXPECT_EQ(dialogs_.beeps, beeps + 3) << name;  // a, space and x
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "23.") << name;
    // A paste obeys the same rule: one refused character refuses it whole.
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    // The paste "4x" holds one refused character, so nothing is inserted and exactly one more beep
    // is counted.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "23.") << name;
    EXPECT_EQ(dialogs_.beeps, beeps + 4) << name;
    QApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "23.45") << name;
    EXPECT_EQ(dialogs_.beeps, beeps + 4) << name;
  }
}

TEST_F(Page, SourceShowsItsAspectRatioAndTimedTextSelects3gpp) {
  // The answer holds two numbers and a newline; the box is expected to show only the first, 1.212.
  runner_.SetOutputAnswer(MediaQuery::kVideoPixelAspectRatio, "/v/a.mp4", "1.212 1.000 \n");
  ChooseSource("/v/a.mp4");
  EXPECT_EQ(Box("Text11")->text(), "1.212");
  EXPECT_EQ(state_.CurrentSource, "/v/a.mp4");
  EXPECT_EQ(dialogs_.filters.last(),
            QStringLiteral("(*.SRT;*.TTXT;*.AVI;*.MP4;*.H264)|*.srt;*.ttxt;*.avi;*.mp4;*.h264|所有文件(*.*)|*.*"));
  // A source alone leaves Start hidden; it appears once an output is chosen as well.
  EXPECT_TRUE(page_.StartButton()->isHidden());

  // A cancelled dialog keeps the source; an answer that is no number shows nothing.
  ChooseSource("");
  EXPECT_EQ(page_.SourceBox()->text(), "/v/a.mp4");
  // An empty answer for the new source empties the box rather than keeping the previous 1.212.
  runner_.SetOutputAnswer(MediaQuery::kVideoPixelAspectRatio, "/v/b.ttxt", "");
  ChooseSource("/v/b.ttxt");
  EXPECT_EQ(Box("Text11")->text(), "");
  // A .ttxt source checks the third option, whose caption is the 3GPP conversion.
  EXPECT_TRUE(Option(2)->isChecked());
}

TEST_F(Page, OutputDialogEntryFollowsTheSourceAndCancelEmptiesTheOutput) {
  // Entries count from 1 in the filter MP4, 3GP, AVI. No source gives 1, an avi source gives 1,
  // the checked 3GPP option gives 2, the raw .H264 source gives 3 (the extension's case does not
  // matter), and srt keeps 3.
  ChooseOutput("/o/first.mp4");  // no source yet: the first entry
  ChooseSource("/v/a.avi");
  ChooseOutput("/o/b.mp4");
  EXPECT_FALSE(page_.StartButton()->isHidden());
  Option(2)->setChecked(true);
  ChooseOutput("/o/c.3gp");
  ChooseSource("/v/raw.H264");
  ChooseOutput("/o/d.avi");
  ChooseSource("/v/notes.srt");
  ChooseOutput("/o/e.avi");  // an srt source keeps the entry the dialog had
  EXPECT_EQ(dialogs_.outputEntries, (QList<int>{1, 1, 2, 3, 3}));
  EXPECT_EQ(dialogs_.filters.last(), QStringLiteral("(*.MP4)|*.mp4|(*.3GP)|*.3gp|(*.AVI)|*.avi|所有文件(*.*)|*.*"));

  // Unlike the source cancel, an output cancel empties the output box and hides both it and Start.
  ChooseOutput("");
  EXPECT_EQ(page_.OutputBox()->text(), "");
  EXPECT_TRUE(page_.OutputBox()->isHidden());
  EXPECT_TRUE(page_.StartButton()->isHidden());
}

TEST_F(Page, StartReadsTheBoxesLockAndResetRestore) {
  ChooseSource("/v/a.mp4");
  ChooseOutput("/o/b.mp4");
  // setText bypasses the key filter, so these values go straight into the boxes.
  Box("T1(0)")->setText("29.97");
  Box("T1(1)")->setText("40");
  Box("T1(2)")->setText("33");
  Option(1)->setChecked(true);
  // By the captions, the three options map to addHint, removeHint and threeGpp in turn.
  Option(0)->setChecked(true);  // one group: the other goes off
  const ConvertRecord& record = Record();
  EXPECT_EQ(record.source, "/v/a.mp4");
  EXPECT_EQ(record.output, "/o/b.mp4");
  EXPECT_EQ(record.frameRate, "29.97");
  EXPECT_EQ(record.sarWidth, "40");
  EXPECT_EQ(record.sarHeight, "33");
  EXPECT_TRUE(record.addHint);
  EXPECT_FALSE(record.removeHint);
  EXPECT_FALSE(record.threeGpp);

  // The number boxes are expected to become read-only here, not disabled.
  page_.LockForJob();
  for (const char* name : {"T1(0)", "T1(1)", "T1(2)"}) EXPECT_TRUE(Box(name)->isReadOnly()) << name;
  EXPECT_FALSE(page_.AddButton()->isEnabled());
  EXPECT_TRUE(page_.StartButton()->isHidden());

  // Reset must clear every box, uncheck all three options, re-enable Add and empty
  // state_.CurrentSource.
  page_.Reset();
  for (const char* name : {"T1(0)", "T1(1)", "T1(2)", "Text11"}) EXPECT_EQ(Box(name)->text(), "") << name;
  EXPECT_FALSE(Box("T1(0)")->isReadOnly());
  EXPECT_TRUE(Box("Text11")->isReadOnly());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Option(i)->isChecked()) << i;
  EXPECT_TRUE(page_.AddButton()->isEnabled());
  EXPECT_EQ(state_.CurrentSource, "");
  EXPECT_EQ(page_.SourceBox()->text(), "");
}

TEST_F(Page, HoverPaintsTheOptionsCaption) {
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Option(1), &enter);
  // Only the hovered option's caption turns 0x404040; the others stay black.
  EXPECT_EQ(Caption(1), QColor(0x40, 0x40, 0x40));
  EXPECT_EQ(Caption(0), QColor(Qt::black));
  QApplication::sendEvent(Option(2), &enter);
  // Entering the Label65 label returns every caption to black.
  QApplication::sendEvent(Find<QLabel>("Label65"), &enter);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Caption(i), QColor(Qt::black)) << i;
  QApplication::sendEvent(Option(0), &enter);
  // ResetOptionLabels also returns the hovered caption to black.
  page_.ResetOptionLabels();
  EXPECT_EQ(Caption(0), QColor(Qt::black));
}

// Renders the page for a person to look at when CONVERT_PAGE_PNG names a file.
TEST_F(Page, Picture) {
  const QByteArray target = qgetenv("CONVERT_PAGE_PNG");
  // Without the variable the test is skipped, so normal runs write no file.
  if (target.isEmpty()) GTEST_SKIP() << "set CONVERT_PAGE_PNG to render the page";
  page_.resize(401, 349);
  ChooseSource("/videos/片段 clip.avi");
  ChooseOutput("/videos/输出 clip.mp4");
  Box("T1(0)")->setText("23.976");
  Box("Text11")->setText("1.212");
  Option(0)->setChecked(true);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Option(0), &enter);
  page_.show();
  // grab renders the widget on the offscreen platform; the path is decoded from the local 8-bit
  // encoding.
  EXPECT_TRUE(page_.grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs the program too, outside ctest's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
