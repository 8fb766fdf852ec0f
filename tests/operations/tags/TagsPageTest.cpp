// The tags page on the offscreen platform: its controls, the cover box's menu, drops and preview, the
// clipboard after copying the picture, the record a Start reads, the lock and the reset.
#include "../../main/TestKit.h"
#include "controls/xpcmdbutton.h"
#include "main/JobFrame.h"
#include "main/frmTabFormLux.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/tags/ClipFileCopy.h"
#include "operations/tags/TagsPage.h"
#include "operations/tags/TagsSteps.h"
#include "runner/RecordingRunner.h"
#include "services/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tessello;
using tessello::testkit::ScriptedDialogs;

namespace {

// Unpacks a colour stored with red in the low byte, green in the next and blue in the third, so
// FromBgr(0xFFC0C0) gives red 0xC0, green 0xC0 and blue 0xFF; any top byte is ignored.
QColor FromBgr(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

}  // namespace

// Tests a TagsPage on its own, built fresh by init over a new Session, JobContext and
// RecordingRunner, with ScriptedDialogs answering its dialogs and a stub viewer recording what it
// is asked to show.
class TagsPageTest : public QObject {
  Q_OBJECT

 private:
  // Shared by every test of the class: pictures and text files are written here, and the runner
  // works in it.
  QTemporaryDir dir_;
  // Tests queue openAnswers and saveAnswers before triggering a dialog, then read messages and
  // asked afterwards; init replaces it before each test.
  ScriptedDialogs dialogs_;
  // The runner and session must outlive the context, and the context must outlive the page, which
  // is why init drops page_ and context_ before replacing the others.
  std::unique_ptr<RecordingRunner> runner_;
  std::unique_ptr<Session> state_;
  std::unique_ptr<JobContext> context_;
  std::unique_ptr<TagsPage> page_;
  // Paths handed to the stub picture viewer, in call order.
  QStringList viewed_;
  // What the stub viewer returns; false makes the page treat the viewing as failed.
  bool viewerWorks_ = true;

  // Writes a solid red (200, 40, 40) picture into dir_; preview tests look for that red at the
  // centre. A failed save aborts the run, so no test goes on with a missing file.
  QString Picture(const QString& name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = dir_.filePath(name);
    if (!image.save(path, format)) qFatal("cannot write a test picture");
    return path;
  }
  // Gives a file whose name may claim a picture but whose bytes cannot be read as one.
  QString TextFile(const QString& name) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a test file");
    file.write("not a picture");
    return file.fileName();
  }
  // A missing control aborts with its name, rather than handing a null pointer to the test.
  template <typename T>
  T* Child(const QString& name) const {
    T* child = page_->findChild<T*>(name);
    if (!child) qFatal("no control %s", qPrintable(name));
    return child;
  }
  QAction* Entry(const QString& name) const { return Child<QAction>(name); }
  // The label Picture3 is the cover box: it shows the preview, takes drops and opens menuF.
  QLabel* CoverBox() const { return Child<QLabel>(QStringLiteral("Picture3")); }
  QColor TextColour(const QString& name) const { return Child<QLabel>(name)->palette().color(QPalette::WindowText); }
  // The enlarge, copy and remove entries are expected to switch together; this returns their
  // shared state and aborts when any of them differ.
  bool EntriesEnabled() const {
    const bool fd = Entry("menuFD")->isEnabled();
    if (fd != Entry("menuFZ")->isEnabled() || fd != Entry("menuSCTP")->isEnabled()) qFatal("entries disagree");
    return fd;
  }
  // A drag over the cover box and its drop; true when the drop was accepted as a copy.
  bool Drop(QMimeData* data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    // Data ownership: Drop deletes data on both paths, and only after the events that read it have
    // been sent. The drop is aimed at the box's centre.
    const QPoint at = CoverBox()->rect().center();
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(CoverBox(), &enter);
    // A refused drag-enter means no drop follows, as with a real drag.
    if (!enter.isAccepted()) {
      delete data;
      return false;
    }
    // The page must choose Copy among the offered actions; any other choice aborts the run.
    if (enter.dropAction() != Qt::CopyAction) qFatal("a drag offered as something other than a copy");
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(CoverBox(), &drop);
    delete data;
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
  }
  // Builds a file-URL payload; the caller passes it to Drop, which deletes it.
  static QMimeData* Files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  }
  // Builds the job a Start would run and reads its TagsRecord. The cast relies on this page's
  // MakeJob giving a TagsJob. The job is destroyed on return, and only the returned record
  // remains.
  TagsRecord Record() {
    const std::unique_ptr<TabJob> job = page_->MakeJob();
    return static_cast<TagsJob&>(*job).Record();
  }

 private slots:
  // Runs before each test, so no state carries from one test into the next.
  void init() {
    QVERIFY(dir_.isValid());
    dialogs_ = ScriptedDialogs();
    page_.reset();  // made fresh for each test, over a fresh session
    context_.reset();
    state_ = std::make_unique<Session>();
    // The Posix profile, with dir_ as the runner's folder.
    runner_ = std::make_unique<RecordingRunner>(dir_.path(), PlatformProfile::Posix());
    context_ = std::make_unique<JobContext>(*runner_, *state_);
    page_ = std::make_unique<TagsPage>(*context_, dialogs_);
    // The page takes its layout size from 6015 by 5230 twips, the same unit the geometry checks
    // use.
    page_->resize(TwipsRect(0, 0, 6015, 5230).size());
    viewed_.clear();
    viewerWorks_ = true;
    // Replaces the real viewer, so enlarging only records the path and reports viewerWorks_.
    page_->SetPictureViewer([this](const QString& path) {
      viewed_ << path;
      return viewerWorks_;
    });
    // The page is shown so that isVisible checks reflect the page's own choices.
    page_->show();
  }
  // Destroys the page before its context, which the next init replaces.
  void cleanup() { page_.reset(); }

  // Each control must sit exactly at its twips rectangle converted by TwipsRect; one twip off
  // fails the comparison.
  void controlsStandWhereTheLayoutPutsThem() {
    struct Place {
      const char* name;
      QRect rect;
    };
    const Place places[] = {
        {"Lab1(35)", TwipsRect(360, 960, 2700, 255)},    {"Text1(0)", TwipsRect(1320, 1275, 1695, 270)},
        {"Text1(5)", TwipsRect(1320, 3075, 1695, 270)},  {"Text1(6)", TwipsRect(1320, 3480, 1695, 375)},
        {"Picture3", TwipsRect(3480, 1560, 2175, 2295)}, {"Check1(1)", TwipsRect(360, 4080, 255, 255)},
        {"Co1(5)", TwipsRect(720, 4510, 495, 495)},      {"Image5(5)", TwipsRect(5040, 4438, 615, 615)},
    };
    for (const Place& place : places) QCOMPARE(Child<QWidget>(place.name)->geometry(), place.rect);
    const char* captions[][2] = {
        {"Lab1(37)", "年份:"},      {"Lab1(38)", "类型:"},     {"Lab1(39)", "作者:"},
        {"Lab1(40)", "专辑:"},      {"Lab1(41)", "分组:"},     {"Lab1(42)", "艺术家:"},
        {"Lab1(43)", "添加备注 :"}, {"Lab1(36)", "添加图片:"}, {"La3(1)", "擦除所有MP4的标签以及图片"}};
    for (const auto& caption : captions) QCOMPARE(Child<QLabel>(caption[0])->text(), QString::fromUtf8(caption[1]));
    QVERIFY(Child<QPlainTextEdit>("Text1(6)"));
    // Picture2 is a child of the cover box, at 2040 twips from its left edge and at its top.
    QCOMPARE(Child<QWidget>("Picture2")->parentWidget(), CoverBox());
    QCOMPARE(Child<QWidget>("Picture2")->geometry().topLeft(), QPoint(Twips(2040), 0));
    QCOMPARE(Child<QWidget>("Picture2")->toolTip(), QStringLiteral("放大图片详细查看"));
    QCOMPARE(Child<QCheckBox>("Check1(1)")->toolTip(), QStringLiteral("删除已添加的标签"));
    QVERIFY(!Child<QWidget>("Co1(5)")->isVisible());
    // The cover box's resting background is FromBgr(0xFFC0C0).
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0C0));
    QVERIFY(CoverBox()->acceptDrops());
  }

  void menuEntriesFollowTheCover() {
    const QString jpeg = Picture("cover.jpg", {320, 240}, "JPEG");
    QMenu* menu = Child<QMenu>("menuF");
    // The menu has exactly four entries: add, enlarge, copy and remove.
    QCOMPARE(menu->actions().size(), 4);
    QCOMPARE(Entry("menuTJTP")->text(), QStringLiteral("添加图片"));
    QVERIFY(Entry("menuTJTP")->isEnabled());
    // With no cover yet, add stays on while the other three entries are off.
    QVERIFY(!EntriesEnabled());

    // Added through the menu's own dialog.
    dialogs_.openAnswers << jpeg;
    Entry("menuTJTP")->trigger();
    QVERIFY(EntriesEnabled());
    QCOMPARE(page_->CoverFile(), jpeg);
    QVERIFY(!CoverBox()->pixmap().isNull());
    QCOMPARE(Record().picture, jpeg);
    // The dialog's pictures include PNG, and a PNG chosen there is taken.
    const QString offered = dialogs_.asked.last().section(QStringLiteral(" | "), 1).section(QLatin1Char('|'), 1, 1);
    QVERIFY2(offered.split(QLatin1Char(';')).contains(QStringLiteral("*.png")), qPrintable(offered));
    const QString png = Picture("cover.png", {64, 48}, "PNG");
    dialogs_.openAnswers << png;
    Entry("menuTJTP")->trigger();
    QCOMPARE(page_->CoverFile(), png);

    // Removing the cover turns the three entries off, empties the file and the record's picture,
    // and restores the resting background.
    Entry("menuSCTP")->trigger();
    QVERIFY(!EntriesEnabled());
    QVERIFY(Entry("menuTJTP")->isEnabled());
    QCOMPARE(page_->CoverFile(), QString());
    QCOMPARE(Record().picture, QString());
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0C0));

    // Cancelling the dialog changes nothing.
    Entry("menuTJTP")->trigger();
    QVERIFY(!EntriesEnabled());
    // A cancelled dialog also produces no message.
    QVERIFY(dialogs_.messages.isEmpty());
  }

  void rightButtonReleaseOpensTheMenu() {
    QMenu* menu = Child<QMenu>("menuF");
    QTest::mousePress(CoverBox(), Qt::LeftButton);
    QTest::mouseRelease(CoverBox(), Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QTest::mousePress(CoverBox(), Qt::RightButton);
    // Pressing the right button alone leaves the menu closed.
    QVERIFY(!menu->isVisible());  // the release opens it, not the press
    QTest::mouseRelease(CoverBox(), Qt::RightButton);
    QVERIFY(menu->isVisible());
    // Hidden so that the open popup does not carry into the next test.
    menu->hide();
  }

  void dropsTakeTheFirstPictureOfTheListedKinds() {
    // The upper-case .JPG extension is accepted like the lower-case one.
    const QString first = Picture("first.JPG", {64, 48}, "JPEG");
    const QString second = Picture("second.jpg", {64, 48}, "JPEG");
    const QString png = Picture("cover.PNG", {64, 48}, "PNG");
    const QString bmp = Picture("cover.bmp", {64, 48}, "BMP");
    const QString broken = TextFile("broken.jpg");

    // Of two dropped files, only the first becomes the cover.
    QVERIFY(Drop(Files({first, second})));
    QCOMPARE(page_->CoverFile(), first);
    QVERIFY(EntriesEnabled());

    QVERIFY(Drop(Files({png})));  // taken as a drop, ignored as a cover
    QCOMPARE(page_->CoverFile(), first);

    QVERIFY(Drop(Files({png, second})));  // only the first file counts
    QCOMPARE(page_->CoverFile(), first);

    // Plain text, even a path, is refused at the drag-enter, and so is a drag that offers only
    // Move.
    auto* text = new QMimeData;
    text->setText(second);
    QVERIFY(!Drop(text));
    QVERIFY(!Drop(Files({second}), Qt::MoveAction));
    QCOMPARE(page_->CoverFile(), first);
    QVERIFY(dialogs_.messages.isEmpty());

    // A file that cannot be read is refused with a message; the cover stays.
    QVERIFY(Drop(Files({broken})));
    QCOMPARE(page_->CoverFile(), first);
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(broken));
    QVERIFY(EntriesEnabled());

    // Unlike the PNG above, a dropped BMP replaces the cover.
    QVERIFY(Drop(Files({bmp})));
    QCOMPARE(page_->CoverFile(), bmp);
  }

  // A BMP cover goes into the record as a PNG the page makes: chosenPicture keeps the user's path,
  // while picture points to the made file.
  void coversOtherThanJpegAndPngGoInAsPng() {
    const QString bmp = Picture("cover.bmp", {40, 30}, "BMP");
    QVERIFY(page_->TakeCover(bmp));
    TagsRecord record = Record();
    QCOMPARE(record.chosenPicture, bmp);
    QVERIFY(record.picture != bmp);
    QFile png(record.picture);
    QVERIFY(png.open(QIODevice::ReadOnly));
    // The file starts with the eight-byte PNG signature, and the conversion keeps the 40 by 30
    // size.
    QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(QImage(record.picture).size(), QSize(40, 30));
    const QString made = record.picture;
    record = TagsRecord();  // the job ends: the PNG goes with it
    QVERIFY(!QFile::exists(made));

    // A PNG named .jpg is a PNG, and goes in as it is.
    const QString named = dir_.filePath("really-png.jpg");
    QVERIFY(QImage(Picture("p.png", {20, 20}, "PNG")).save(named, "PNG"));
    QVERIFY(page_->TakeCover(named));
    QCOMPARE(Record().picture, named);
  }

  // Three failures: a text file named .bmp, a missing file, and a name holding a double quote.
  // Each gives one message, so three in all, and the cover, its preview and the record all keep
  // the JPEG.
  void anUnreadablePictureKeepsThePreviousChoice() {
    const QString jpeg = Picture("cover.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));
    const QImage shown = CoverBox()->pixmap().toImage();
    QVERIFY(!page_->TakeCover(TextFile("notes.bmp")));
    QVERIFY(!page_->TakeCover(dir_.filePath("missing.jpg")));
    QVERIFY(!page_->TakeCover(dir_.filePath("a\"b.jpg")));
    QCOMPARE(dialogs_.messages.size(), 3);
    QCOMPARE(page_->CoverFile(), jpeg);
    QCOMPARE(CoverBox()->pixmap().toImage(), shown);
    QCOMPARE(Record().picture, jpeg);
  }

  void aLargePictureIsPreviewedScaled() {
    const QString big = Picture("big.jpg", {6000, 6000}, "JPEG");
    // Read whole, the picture would need 144 MB: under a 64 MB limit only a read scaled to the box works.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(64);
    const bool taken = page_->TakeCover(big);
    // The limit is restored before QVERIFY, so that a failed check cannot leave later tests under
    // the lowered limit.
    QImageReader::setAllocationLimit(limit);
    QVERIFY(taken);
    const QImage shown = CoverBox()->pixmap().toImage();
    // The preview pixmap is always the box's full size, whatever the picture's size.
    QCOMPARE(shown.size(), CoverBox()->size());
    // Drawn into the box less its margin, centred: the middle is the picture's red, the corner is clear.
    QCOMPARE(shown.pixelColor(shown.rect().center()).red() > 150, true);
    QCOMPARE(shown.pixelColor(0, 0).alpha(), 0);
  }

  void enlargeShowsThePictureOrSaysWhyNot() {
    // Force-enabled, so the trigger runs with no cover; the viewer must not be called.
    Entry("menuFD")->setEnabled(true);
    Entry("menuFD")->trigger();  // no cover: nothing to show
    QVERIFY(viewed_.isEmpty());
    const QString jpeg = Picture("cover.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));
    Entry("menuFD")->trigger();
    // Clicking Picture2 views the cover just as the enlarge entry does.
    QTest::mouseClick(Child<QLabel>("Picture2"), Qt::LeftButton);
    QCOMPARE(viewed_, (QStringList{jpeg, jpeg}));
    QVERIFY(dialogs_.messages.isEmpty());
    // When the viewer fails, one message names the file.
    viewerWorks_ = false;
    Entry("menuFD")->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(jpeg));
  }

  void copyPutsTheFileOnTheClipboard() {
    // The file name holds Chinese characters and a space, so all three forms must carry it encoded
    // correctly.
    const QString jpeg = Picture("封面 copy.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));
    Entry("menuFZ")->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(jpeg)});
    // Three forms are checked: a URL list, the gnome-copied-files form ("copy", a newline, then
    // the encoded URL) and the plain path as text.
    QCOMPARE(data->data("x-special/gnome-copied-files"), "copy\n" + QUrl::fromLocalFile(jpeg).toEncoded());
    QCOMPARE(data->text(), jpeg);
  }

  void fileDropBlockBytes() {
    // The header (list at offset 20, drop point 0,0, fNC 0, fWide 0), the path in the ANSI code page,
    // a NUL after each path and one more at the end.
    const QByteArray header(
        "\x14\0\0\0"
        "\0\0\0\0"
        "\0\0\0\0"
        "\0\0\0\0"
        "\0\0\0\0",
        20);
    // "C:\a.jpg" is 8 bytes, plus its NUL and the closing NUL, giving 10; with the 20-byte header,
    // 30.
    QCOMPARE(FileDropBlock({R"(C:\a.jpg)"}), header + QByteArray("C:\\a.jpg\0\0", 10));
    QCOMPARE(FileDropBlock({R"(C:\a.jpg)"}).size(), 30);
    // Two paths: 8 + 1 + 8 + 1, plus the closing NUL, gives 19.
    QCOMPARE(FileDropBlock({R"(C:\a.jpg)", R"(D:\b.bmp)"}), header + QByteArray("C:\\a.jpg\0D:\\b.bmp\0\0", 19));
    // Chinese characters take two bytes each in the code page (GBK).
    const QString chinese = QStringLiteral(R"(C:\图片.jpg)");
    // "C:\" is 3 bytes, the two characters take 2 bytes each, ".jpg" is 4: 3 + 4 + 4 = 11, and 13
    // with both NULs.
    QCOMPARE(AnsiByteLength(chinese), 11);
    QCOMPARE(FileDropBlock({chinese}), header + QByteArray("C:\\\xCD\xBC\xC6\xAC.jpg\0\0", 13));
    // An empty list still ends the block with one NUL after the header.
    QCOMPARE(FileDropBlock({}), header + QByteArray("\0", 1));
  }

  void hoverColoursAndTips() {
    // The same Enter event is sent to several widgets below.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(CoverBox(), &enter);
    QCOMPARE(CoverBox()->toolTip(), QStringLiteral("点击右键添加图片"));
    // On hover, the box turns FromBgr(0xFFC0CA) (red 0xCA, green 0xC0, blue 0xFF), and the
    // Lab1(36) caption turns grey 0x404040.
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0CA));
    QCOMPARE(TextColour("Lab1(36)"), FromBgr(0x404040));
    QTest::mouseMove(Child<QLabel>("Label63"), QPoint(5, 5));
    // A move event is also sent directly, so Label63 surely receives one offscreen; it puts the
    // box and the caption back to rest.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Child<QLabel>("Label63"), &move);
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0C0));
    QCOMPARE(TextColour("Lab1(36)"), QColor(Qt::black));

    // Hovering the checkbox greys its La3(1) caption.
    QApplication::sendEvent(Child<QCheckBox>("Check1(1)"), &enter);
    QCOMPARE(TextColour("La3(1)"), FromBgr(0x404040));
    QApplication::sendEvent(CoverBox(), &enter);
    page_->ResetOptionLabels();  // what the window's hover reset does: the cover box too
    QCOMPARE(TextColour("La3(1)"), QColor(Qt::black));
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0C0));
    QCOMPARE(TextColour("Lab1(36)"), QColor(Qt::black));

    const QString jpeg = Picture("cover.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));
    // With a cover, hovering shows the cover's path as the tip and leaves the background at rest.
    QApplication::sendEvent(CoverBox(), &enter);
    QCOMPARE(CoverBox()->toolTip(), jpeg);
    QCOMPARE(CoverBox()->palette().color(QPalette::Window), FromBgr(0xFFC0C0));
  }

  void startReadsTheBoxesThenLockAndReset() {
    const QString source = dir_.filePath("源 clip.mp4");
    const QString output = dir_.filePath("out.mp4");
    dialogs_.openAnswers << source;
    dialogs_.saveAnswers << output;
    // The button's Click signal is emitted directly, so the scripted dialogs answer without any
    // mouse input.
    emit page_->AddButton()->Click();
    QCOMPARE(state_->CurrentSource, source);
    // Start stays hidden until both a source and an output are chosen.
    QVERIFY(!page_->StartButton()->isVisible());
    emit page_->OutputButton()->Click();
    QVERIFY(page_->StartButton()->isVisible());

    // The last entry is empty because box 6 is the plain-text edit, filled separately; the loop
    // fills the line edits Text1(0) to Text1(kTagBoxes - 2).
    const char* values[kTagBoxes] = {"2009", "流行", "作者", "专辑", "分组", R"(The "Best" Band)", ""};
    for (int i = 0; i < kTagBoxes - 1; ++i)
      Child<QLineEdit>(QStringLiteral("Text1(%1)").arg(i))->setText(QString::fromUtf8(values[i]));
    Child<QPlainTextEdit>("Text1(6)")->setPlainText(QStringLiteral("第一行\n第二行"));
    Child<QCheckBox>("Check1(1)")->setChecked(true);
    const QString jpeg = Picture("cover.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));

    const TagsRecord record = Record();
    QCOMPARE(record.source, source);
    QCOMPARE(record.output, output);
    for (int i = 0; i < kTagBoxes - 1; ++i) QCOMPARE(record.values[i], QString::fromUtf8(values[i]));
    // The line break in the note reaches the record unchanged.
    QCOMPARE(record.values[6], QStringLiteral("第一行\n第二行"));
    QCOMPARE(record.picture, jpeg);
    // The checked Check1(1) becomes the record's erase flag.
    QVERIFY(record.erase);

    // Locking makes the boxes read-only, disables Add and hides Start.
    page_->LockForJob();
    QVERIFY(Child<QLineEdit>("Text1(0)")->isReadOnly());
    QVERIFY(Child<QPlainTextEdit>("Text1(6)")->isReadOnly());
    QVERIFY(!page_->AddButton()->isEnabled());
    QVERIFY(!page_->StartButton()->isVisible());
    QVERIFY(Entry("menuFZ")->isEnabled());  // the cover box stays usable during a job

    // Reset undoes the lock, empties every box, unchecks erase, drops the cover, and clears the
    // session's source along with both path boxes.
    page_->Reset();
    for (int i = 0; i < kTagBoxes - 1; ++i) {
      auto* box = Child<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
      QVERIFY(box->text().isEmpty());
      QVERIFY(!box->isReadOnly());
    }
    QVERIFY(Child<QPlainTextEdit>("Text1(6)")->toPlainText().isEmpty());
    QVERIFY(!Child<QPlainTextEdit>("Text1(6)")->isReadOnly());
    QVERIFY(!Child<QCheckBox>("Check1(1)")->isChecked());
    QVERIFY(page_->CoverFile().isEmpty());
    QVERIFY(state_->CurrentSource.isEmpty());
    QVERIFY(!EntriesEnabled());
    QVERIFY(page_->AddButton()->isEnabled());
    QVERIFY(page_->SourceBox()->text().isEmpty() && !page_->SourceBox()->isVisible());
    QVERIFY(page_->OutputBox()->text().isEmpty() && !page_->OutputBox()->isVisible());
    // After a reset, the box may hold no pixmap or a transparent one.
    QVERIFY(CoverBox()->pixmap().isNull() || CoverBox()->pixmap().toImage().pixelColor(50, 50).alpha() == 0);
  }

  void shownRepaintsTheCover() {
    const QString jpeg = Picture("cover.jpg", {64, 48}, "JPEG");
    QVERIFY(page_->TakeCover(jpeg));
    CoverBox()->clear();
    // Shown redraws the preview from the stored cover after the box was cleared.
    page_->Shown();
    QVERIFY(!CoverBox()->pixmap().isNull());
    const QImage shown = CoverBox()->pixmap().toImage();
    QCOMPARE(shown.pixelColor(shown.rect().center()).red() > 150, true);

    // A picture of the page for a person to look at, when asked for.
    if (const QByteArray shot = qgetenv("TAGS_PAGE_SHOT"); !shot.isEmpty()) {
      Child<QLineEdit>("Text1(0)")->setText(QStringLiteral("2009"));
      Child<QLineEdit>("Text1(5)")->setText(QStringLiteral("艺术家 ABC"));
      Child<QPlainTextEdit>("Text1(6)")->setPlainText(QStringLiteral("备注第一行\n第二行"));
      page_->grab().save(QString::fromLocal8Bit(shot));
    }
  }
};

// The real page in the main window: Start goes through the job frame.
class TagsWindowTest : public QObject {
  Q_OBJECT

 private:
  // Members are built in declaration order: the runner needs app, and the window needs the runner,
  // dialogs and sounds, so this order must stay.
  struct Window {
    testkit::AppFolder app;
    ScriptedDialogs dialogs;
    testkit::RecordingSounds sounds;
    RecordingRunner runner{app.path(), PlatformProfile::Posix()};
    frmTabFormLux window{runner, dialogs, sounds};
    QTemporaryDir files;
    QString source, output;

    Window() {
      // File operations really happen, so the copy step writes the output on disk.
      runner.SetPerformFileOperations(true);
      window.Load();
      // Tab 5 is the tags page; page() casts it on that basis, and the test below checks this with
      // qobject_cast.
      window.SelectTab(5);
      source = files.filePath(QStringLiteral("源 clip.mp4"));
      QFile file(source);
      if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the source");
      file.write("source bytes");
    }
    TagsPage& page() { return *static_cast<TagsPage*>(window.picTab(5)); }
    // Queues the source and output answers, then clicks Add and Output in that order, since each
    // click takes one queued answer.
    void Choose(const QString& out) {
      output = out;
      dialogs.openAnswers << source;
      dialogs.saveAnswers << out;
      emit page().AddButton()->Click();
      emit page().OutputButton()->Click();
    }
    QLineEdit* Year() { return page().findChild<QLineEdit*>(QStringLiteral("Text1(0)")); }
    QString SourceBytes() const {
      QFile file(source);
      // Gives an empty string when the source cannot be read.
      return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
  };

 private slots:
  void aRefusedStartRunsNothingAndKeepsTheInputs_data() {
    QTest::addColumn<bool>("outputIsSource");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("said");
    // An empty year with nothing else filled means nothing to write; in the second row, the output
    // equals the source.
    QTest::newRow("nothing to write") << false << QString() << QStringLiteral("没有要写入的内容");
    QTest::newRow("output is the source") << true << QStringLiteral("2009") << QStringLiteral("输出文件就是输入文件");
  }
  void aRefusedStartRunsNothingAndKeepsTheInputs() {
    QFETCH(bool, outputIsSource);
    QFETCH(QString, year);
    QFETCH(QString, said);
    Window w;
    QVERIFY(qobject_cast<TagsPage*>(w.window.picTab(5)));
    w.Choose(outputIsSource ? w.source : w.files.filePath(QStringLiteral("out.mp4")));
    w.Year()->setText(year);
    // JobEnded's second argument carries the outcome.
    QSignalSpy ended(&w.window.Frame(), &JobFrame::JobEnded);
    emit w.page().StartButton()->Click();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Refused);
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY2(w.dialogs.messages[0].text.contains(said), qPrintable(w.dialogs.messages[0].text));
    // A refused Start runs no command, and the source keeps its bytes.
    QVERIFY(w.runner.CommandTexts().isEmpty());
    QCOMPARE(w.SourceBytes(), QStringLiteral("source bytes"));
    // The inputs stay as typed and Start stays shown, so the user can correct them and try again.
    QCOMPARE(w.Year()->text(), year);
    QCOMPARE(w.page().SourceBox()->text(), w.source);
    QVERIFY(!w.page().StartButton()->isHidden());
  }

  void selectingTheTabPaintsTheCover() {
    Window w;
    QImage picture(QSize(120, 90), QImage::Format_RGB32);
    picture.fill(QColor(40, 160, 40));
    const QString cover = w.files.filePath(QStringLiteral("封面.jpg"));
    QVERIFY(picture.save(cover, "JPEG"));
    QVERIFY(w.page().TakeCover(cover));
    auto* box = w.page().findChild<QLabel*>(QStringLiteral("Picture3"));
    // Switching away and back must repaint the cleared box from the stored cover, green (40, 160,
    // 40).
    w.window.SelectTab(0);
    box->clear();
    w.window.SelectTab(5);
    const QImage shown = box->pixmap().toImage();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.pixelColor(shown.rect().center()).green() > 120);

    // A picture of the whole window for a person to look at, when asked for.
    if (const QByteArray shot = qgetenv("TAGS_WINDOW_SHOT"); !shot.isEmpty()) {
      w.Choose(w.files.filePath(QStringLiteral("输出.mp4")));
      w.Year()->setText(QStringLiteral("2009"));
      w.window.show();
      QTest::qWait(50);
      w.window.grab().save(QString::fromLocal8Bit(shot));
    }
  }

  void aJobRunsOnTheCopyThenTheTabResets() {
    Window w;
    w.Choose(w.files.filePath(QStringLiteral("out.mp4")));
    w.Year()->setText(QStringLiteral("2009"));
    QSignalSpy ended(&w.window.Frame(), &JobFrame::JobEnded);
    emit w.page().StartButton()->Click();
    QCOMPARE(ended.size(), 1);
    // A successful run ends as Notified, after exactly two commands: the copy, then one mp4tags
    // run for the year.
    QCOMPARE(ended[0][1].value<JobFrame::Outcome>(), JobFrame::Outcome::Notified);
    // Under the Posix profile the tool path has no .exe suffix.
    const QString tool = w.app.path() + QStringLiteral("/TOOLS/mp4tags");
    QCOMPARE(w.runner.CommandTexts().size(), 2);
    QCOMPARE(w.runner.CommandTexts()[1], tool + QStringLiteral(" -y \"2009\" \"") + w.output + QStringLiteral("\""));
    QVERIFY(QFile::exists(w.output));
    QCOMPARE(w.SourceBytes(), QStringLiteral("source bytes"));
    // After success, the tab resets: the year box is empty and Start is hidden.
    QVERIFY(w.Year()->text().isEmpty());
    QVERIFY(w.page().StartButton()->isHidden());
    QVERIFY(w.dialogs.messages.isEmpty());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TagsPageTest page;
  TagsWindowTest window;
  // The two results are joined with a bitwise OR, which does not short-circuit, so both classes
  // run and any failure makes the result non-zero.
  return QTest::qExec(&page, argc, argv) | QTest::qExec(&window, argc, argv);
}
#include "TagsPageTest.moc"
