// The extract page offscreen: its controls by name, the grid without overlaps, the duration warning,
// when Start shows, the hover captions, the record Start reads, and the reset.
#include "../../controls/DrawnColour.h"
#include "../../main/TestKit.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/extract/ExtractPage.h"
#include "runner/RecordingRunner.h"
#include "services/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

using namespace tessello;

namespace {

// This is the caption colour the page is expected to paint under the pointer.
const QColor kHover(0x40, 0x40, 0x40);

QColor Colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace

class ExtractPageTest : public QObject {
  Q_OBJECT

 private:
  RecordingRunner runner_{QStringLiteral("/tmp/no app"), PlatformProfile::Posix()};
  Session state_;
  JobContext context_{runner_, state_};
  // Each helper assigns the answer list, so answers left from an earlier click never carry over.
  testkit::ScriptedDialogs dialogs_;
  // QtTest calls init before and cleanup after each test function, so every test gets a fresh
  // page.
  std::unique_ptr<ExtractPage> page_;

  template <typename T>
  T* Find(const QString& name) const {
    T* widget = page_->findChild<T*>(name);
    // A missing name only logs a warning and returns null; the callers decide whether to QVERIFY
    // it.
    if (!widget) qWarning("missing %s", qPrintable(name));
    return widget;
  }
  // The two path boxes stand where every tab has them and touch by two pixels; the grid is this page's.
  bool PathBoxes(const QWidget* a, const QWidget* b) const {
    // This is true only when both widgets are among the two path boxes. Their two-pixel touch is
    // the one overlap the grid check allows.
    const QList<const QWidget*> boxes = {page_->SourceBox(), page_->OutputBox()};
    return boxes.contains(a) && boxes.contains(b);
  }
  void Durations(const QString& file, const QString& video, const QString& audio) {
    // Answers are keyed by the exact inform argument, including its trailing space, together with
    // the file.
    runner_.SetOutputAnswer(QStringLiteral("--inform=Video;%Duration% "), file, video);
    runner_.SetOutputAnswer(QStringLiteral("--inform=Audio;%Duration% "), file, audio);
  }
  void ChooseSource(const QString& answer) {
    dialogs_.openAnswers = {answer};
    QTest::mouseClick(page_->AddButton(), Qt::LeftButton);
  }
  void ChooseFolder(const QString& answer) {
    dialogs_.folderAnswers = {answer};
    QTest::mouseClick(page_->OutputButton(), Qt::LeftButton);
  }

 private slots:
  void init() {
    page_ = std::make_unique<ExtractPage>(context_, dialogs_);
    // The page size is given in twips and converted to pixels.
    page_->resize(TwipsRect(0, 0, 6015, 5230).size());
    page_->show();
    // Waiting for exposure lets visibility and geometry settle before any test reads them.
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
  }
  void cleanup() { page_.reset(); }

  void namesCaptionsAndTips() {
    const struct {
      const char* name;
      const char* caption;
      const char* tip;
    } buttons[] = {{"Com1", "+", "添加视频源文件"},
                   {"x6", "......", "输出文件夹路径"},
                   {"x5", "-", "清空输入"},
                   {"Co1(2)", "S", "转换视频源文件"}};
    for (const auto& b : buttons) {
      auto* button = Find<xpcmdbutton>(QString::fromUtf8(b.name));
      QVERIFY(button);
      QCOMPARE(button->Caption(), QString::fromUtf8(b.caption));
      QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
    }
    const char* const headings[] = {"移除：（将指定的轨道流移出容器）", "抽取：（将指定的轨道流抽出保存）",
                                    "抽取MP4的字幕流/章节流：", "抽取MP4的音频流/时间戳：", "抽取MP4的视频流："};
    for (int i = 0; i < 5; ++i) {
      QVERIFY(Find<QLabel>(QStringLiteral("Lab1(%1)").arg(11 + i)));
      QCOMPARE(Find<QLabel>(QStringLiteral("Lab1(%1)").arg(11 + i))->text(), QString::fromUtf8(headings[i]));
    }
    const char* const captions[] = {
        "移除MP4的视频流", "移除MP4的音频流", "SRT", "TTXT", "TXT", "MP4", "RAW", "TXT", "MP4", "AVI", "RAW"};
    for (int k = 0; k < 11; ++k)
      QCOMPARE(Find<QLabel>(QStringLiteral("La1(%1)").arg(k))->text(), QString::fromUtf8(captions[k]));
    for (int k = 0; k < 2; ++k) QVERIFY(Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(k)));
    for (int k = 0; k < 9; ++k) QVERIFY(Find<QCheckBox>(QStringLiteral("Check2(%1)").arg(k)));
    // The two "TXT" boxes and their captions tell which is the chapter list and which the timecodes.
    const struct {
      int check;
      const char* tip;
    } txt[] = {{2, "把章节表抽出为文本文件（…chapter.txt）"},
               {5, "把视频的时间码抽出为文本文件，v1 和 v2 两种格式（…tcv1.txt、…tcv2.txt）"}};
    for (const auto& t : txt) {
      QCOMPARE(page_->ExtractCheck(t.check)->toolTip(), QString::fromUtf8(t.tip));
      QCOMPARE(page_->Caption(t.check + 2)->toolTip(), QString::fromUtf8(t.tip));
    }
    QVERIFY(Find<QLabel>(QStringLiteral("Label58")));
    QVERIFY(Find<QLabel>(QStringLiteral("Label64")));
    QVERIFY(page_->SourceBox()->isHidden() && page_->OutputBox()->isHidden() && page_->StartButton()->isHidden());
  }

  // Every shown control inside the page and clear of every other (the background label aside), with
  // the path boxes and the warning shown as they are during use. The picture is kept for a look.
  void gridWithoutOverlaps() {
    // These three start hidden, so they are shown to check the layout as it looks during use.
    page_->SourceBox()->show();
    page_->OutputBox()->show();
    page_->StartButton()->show();
    page_->DurationWarning()->setText(QStringLiteral("注意：视频和音频相差2秒"));
    QList<QWidget*> shown;
    // Only direct children are compared. Label64 is left out as the background that the other
    // controls sit on.
    for (QWidget* child : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && child->objectName() != QLatin1String("Label64")) shown.append(child);
    for (QWidget* a : shown) {
      QVERIFY2(page_->rect().contains(a->geometry()), qPrintable(a->objectName()));
      for (QWidget* b : shown)
        QVERIFY2(a == b || PathBoxes(a, b) || !a->geometry().intersects(b->geometry()),
                 qPrintable(a->objectName() + QStringLiteral(" / ") + b->objectName()));
    }
    // Every label with text, whether nested or hidden, must be wide enough for its text.
    for (QLabel* label : page_->findChildren<QLabel*>())
      if (!label->text().isEmpty())
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    QVERIFY(page_->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/extract_page.png")));
  }

  void durationWarning_data() {
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("warning");
    // Durations are in milliseconds with a trailing space, and the gap is shown to one decimal.
    // For example, 12500 − 10000 = 2500 gives "2.5", and 1970 is rounded to "2.0".
    QTest::newRow("2.5 s apart") << "10000 "
                                 << "12500 "
                                 << "注意：视频和音频相差2.5秒";
    QTest::newRow("audio shorter") << "12500 "
                                   << "10000 "
                                   << "注意：视频和音频相差2.5秒";
    QTest::newRow("1.97 s apart reads 2.0, not 1") << "10000 "
                                                   << "11970 "
                                                   << "注意：视频和音频相差2.0秒";
    QTest::newRow("1 s apart") << "10000 "
                               << "11000 "
                               << "注意：视频和音频相差1.0秒";
    // A 900 ms gap shows no warning, while 1000 ms shows "1.0".
    QTest::newRow("0.9 s apart shows none") << "10000 "
                                            << "10900 "
                                            << "";
    // Only the first number of each answer is used: 10000 against 13000 gives 3.0.
    QTest::newRow("first tracks compared") << "10000 20000 "
                                           << "13000 1 "
                                           << "注意：视频和音频相差3.0秒";
    QTest::newRow("no audio") << "10000 "
                              << ""
                              << "";
    QTest::newRow("runner message") << "Timeout"
                                    << "12500 "
                                    << "";
  }
  // An answer that is no number empties the warning of the previous source.
  void durationWarning() {
    QFETCH(QString, video);
    QFETCH(QString, audio);
    QFETCH(QString, warning);
    // An 8-second gap on a first source fills the warning, so each row shows what the new source
    // does to it.
    Durations(QStringLiteral("/v/old.mp4"), QStringLiteral("1000 "), QStringLiteral("9000 "));
    ChooseSource(QStringLiteral("/v/old.mp4"));
    QCOMPARE(page_->DurationWarning()->text(), QStringLiteral("注意：视频和音频相差8.0秒"));
    Durations(QStringLiteral("/v/new.mp4"), video, audio);
    ChooseSource(QStringLiteral("/v/new.mp4"));
    QCOMPARE(page_->DurationWarning()->text(), warning);
  }

  void startShowsWithSourceAndFolder() {
    ChooseSource(QStringLiteral("/v/a.mp4"));
    QCOMPARE(state_.CurrentSource, QStringLiteral("/v/a.mp4"));
    QVERIFY(page_->SourceBox()->isVisible() && page_->StartButton()->isHidden());
    // A cancelled source dialog keeps both the box text and the current source.
    ChooseSource(QString());  // a cancel keeps the file the dialog had
    QCOMPARE(page_->SourceBox()->text(), QStringLiteral("/v/a.mp4"));
    ChooseFolder(QStringLiteral("/out"));
    QVERIFY(page_->OutputBox()->isVisible() && page_->StartButton()->isVisible());
    // A cancelled folder dialog empties the folder and hides both its box and Start.
    ChooseFolder(QString());  // a cancel empties the folder
    QVERIFY(page_->OutputBox()->isHidden() && page_->StartButton()->isHidden());
    ChooseFolder(QStringLiteral("/out"));
    // After Select, a cancelled source dialog returns no name, so the source box is hidden again.
    page_->Select();  // another tab was selected: the dialog forgets its name
    ChooseSource(QString());
    QVERIFY(page_->SourceBox()->isHidden() && page_->StartButton()->isHidden());
  }

  void recordLockAndReset() {
    ChooseSource(QStringLiteral("/v/a.mp4"));
    ChooseFolder(QStringLiteral("/out"));
    // By the captions, option 0 removes video and option 1 removes audio, so clicking 1 last gives
    // RemoveChoice::kAudio.
    page_->RemoveOption(0)->click();
    page_->RemoveOption(1)->click();  // one group: the second replaces the first
    page_->ExtractCheck(2)->click();
    // Caption k + 2 belongs to Check2(k), since captions 0 and 1 are the remove options. So
    // Caption(10) ticks Check2(8), just as Check2(3) pairs with Caption(5) below.
    QTest::mouseClick(page_->Caption(10), Qt::LeftButton);  // the caption ticks Check2(8)
    const ExtractRecord record = page_->Record();
    QCOMPARE(record.source, QStringLiteral("/v/a.mp4"));
    QCOMPARE(record.outputFolder, QStringLiteral("/out"));
    QVERIFY(record.remove == RemoveChoice::kAudio);
    // Index k of the extract array mirrors Check2(k).
    for (int k = 0; k < 9; ++k) QCOMPARE(record.extract[static_cast<size_t>(k)], k == 2 || k == 8);

    // Locking disables all three buttons and hides Start and both path boxes.
    page_->LockForJob();
    QVERIFY(!page_->ClearButton()->isEnabled() && !page_->AddButton()->isEnabled() &&
            !page_->OutputButton()->isEnabled());
    QVERIFY(page_->StartButton()->isHidden() && page_->SourceBox()->isHidden() && page_->OutputBox()->isHidden());

    // The warning is set by hand so that Reset has something to clear.
    page_->DurationWarning()->setText(QStringLiteral("注意：视频和音频相差2秒"));
    page_->Reset();
    QVERIFY(page_->ClearButton()->isEnabled() && page_->AddButton()->isEnabled() && page_->OutputButton()->isEnabled());
    QVERIFY(!page_->RemoveOption(0)->isChecked() && !page_->RemoveOption(1)->isChecked());
    for (int k = 0; k < 9; ++k) QVERIFY(!page_->ExtractCheck(k)->isChecked());
    QVERIFY(page_->SourceBox()->text().isEmpty() && page_->OutputBox()->text().isEmpty());
    QVERIFY(page_->DurationWarning()->text().isEmpty() && state_.CurrentSource.isEmpty());
    // After Reset, a cancelled dialog also yields no name and the source box stays hidden.
    ChooseSource(QString());  // the dialog forgot its name too
    QVERIFY(page_->SourceBox()->isHidden());
  }

  void hoverDarkensTheCaption() {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(page_->ExtractCheck(3), &enter);
    QCOMPARE(Colour(page_->Caption(5)), kHover);
    QCoreApplication::sendEvent(page_->RemoveOption(1), &enter);
    QCOMPARE(Colour(page_->Caption(1)), kHover);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move over the background label returns all eleven captions to black.
    QCoreApplication::sendEvent(Find<QLabel>(QStringLiteral("Label64")), &move);
    for (int k = 0; k < 11; ++k) QCOMPARE(Colour(page_->Caption(k)), QColor(Qt::black));
    // The hover reset leaves the options' own colour as drawn.
    for (int k = 0; k < 2; ++k) QCOMPARE(testkit::DrawnBackground(page_->RemoveOption(k)), QColor(0x75, 0x82, 0xAA));
  }
};

// QTEST_MAIN supplies main with a QApplication for this widget test. The moc include that follows
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ExtractPageTest)
#include "ExtractPageTest.moc"
