/*
 * Builds tab 5 from its layout table, wires the cover box, its enlarge glyph and its popup menu,
 * and turns the boxes into a TagsJob. The cover state lives in openFileName_ and cover_. TakeCover
 * sets both; RemoveCover and Reset clear both. SetCoverEntriesEnabled keeps the enlarge, copy and
 * remove entries in step with that state. One event filter routes the cover box, the glyph, the
 * hover area and the erase box each to its own handling.
 */
#include "operations/tags/TagsPage.h"

#include "controls/Colours.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/tags/ClipFileCopy.h"
#include "operations/tags/CoverPicture.h"
#include "operations/tags/CoverPreview.h"
#include "operations/tags/TagsSteps.h"
#include "runner/PathCheck.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUrl>

namespace tessello {

namespace {

constexpr quint32 kCoverBoxHoverColour = 0xFFC0CA;

const char* const kVideoFilter = "Video(*.MP4)|*.mp4|";
const char* const kPictureFilter =
    "Picture(*.JPG;*.JPEG;*.PNG;*.BMP;*.ICO;*.EMF;*.WMF)|*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.emf;*.wmf|";

// The enlarge button's own picture: a small magnifying glass.
QPixmap EnlargeGlyph(QSize size) {
  QPixmap glyph(size);
  glyph.fill(Qt::white);
  QPainter painter(&glyph);
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawRect(glyph.rect().adjusted(0, 0, -1, -1));
  painter.setPen(QPen(Qt::black, 1));
  const int w = size.width();
  // The circle fills the top-left 5/9 of the width, and the handle runs from its bounding corner
  // to near the far corner; only the width is used, so the glyph assumes a square. For 9 pixels: a
  // 5 x 5 circle at (1,1), and a line from (5,5) to (7,7).
  painter.drawEllipse(QRect(1, 1, w * 5 / 9, w * 5 / 9));
  painter.drawLine(QPoint(w * 5 / 9, w * 5 / 9), QPoint(w - 2, w - 2));
  return glyph;
}

}  // namespace

TagsPage::TagsPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(TagsLayout(), context, dialogs, parent) {
  hoverArea_ = Control<QLabel>("Label63");
  hoverArea_->installEventFilter(this);
  // Index 6 is the comment box, fetched again below as a QPlainTextEdit. Only indices 0 to 5 are
  // ever cast to QLineEdit.
  for (int i = 0; i < kTagBoxes; ++i) tagBoxes_[i] = Control<QWidget>(QStringLiteral("Text1(%1)").arg(i));
  comment_ = Control<QPlainTextEdit>("Text1(6)");

  coverCaption_ = Control<QLabel>("Lab1(36)");
  coverBox_ = Control<QLabel>("Picture3");
  coverBox_->setFrameShape(QFrame::Box);
  coverBox_->setAcceptDrops(true);
  coverBox_->installEventFilter(this);
  // As a child of the cover box, the glyph is placed in the box's coordinates, at its top right.
  enlarge_ = new QLabel(coverBox_);
  enlarge_->setObjectName(QStringLiteral("Picture2"));
  enlarge_->setGeometry(QRect(QPoint(Twips(2040), 0), QSize(Twips(135), Twips(135))));
  // The glyph is drawn at the label's size, so the geometry must be set first.
  enlarge_->setPixmap(EnlargeGlyph(enlarge_->size()));
  enlarge_->setToolTip(UiText::tr("放大图片详细查看"));
  enlarge_->setCursor(Qt::PointingHandCursor);
  enlarge_->installEventFilter(this);

  erase_ = Control<QCheckBox>("Check1(1)");
  erase_->installEventFilter(this);
  eraseCaption_ = Control<QLabel>("La3(1)");

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menuF"));
  const auto entry = [this](const char* name, const QString& caption, void (TagsPage::*slot)()) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // The add entry is always enabled; the other three follow SetCoverEntriesEnabled.
  add_ = entry("menuTJTP", UiText::tr("添加图片"), &TagsPage::ChooseCover);
  enlargeEntry_ = entry("menuFD", UiText::tr("放大图片"), &TagsPage::EnlargeCover);
  copy_ = entry("menuFZ", UiText::tr("复制图片"), &TagsPage::CopyCover);
  remove_ = entry("menuSCTP", UiText::tr("删除图片"), &TagsPage::RemoveCover);

  connect(AddButton(), &xpcmdbutton::Click, this, &TagsPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &TagsPage::ChooseOutput);

  ClearCoverBox();
  SetCoverEntriesEnabled(false);
}

// Both dialogs give back, on a cancel, the name they returned last (empty after a tab change or reset).
void TagsPage::ChooseSource() {
  // The chosen name also becomes the shared session's current source.
  const QString file = AskOpen(QString::fromLatin1(kVideoFilter), OnCancel::kLastName);
  Shared().CurrentSource = file;
  ShowPath(SourceBox(), file);
}

void TagsPage::ChooseOutput() {
  ShowPath(OutputBox(), AskSave(QString::fromLatin1(kVideoFilter), OnCancel::kLastName));
}

std::unique_ptr<TabJob> TagsPage::MakeJob() {
  TagsRecord record;
  record.source = SourceBox()->text();
  record.output = OutputBox()->text();
  for (int i = 0; i < kTagBoxes; ++i) {
    // The last value comes from the comment box as plain text; the others from the line boxes.
    record.values[i] = i == kTagBoxes - 1 ? comment_->toPlainText() : static_cast<QLineEdit*>(tagBoxes_[i])->text();
  }
  record.erase = erase_->isChecked();
  // Converting a non-JPEG, non-PNG cover happens now, as the job is made. A failure is carried in
  // pictureProblem, and the job refuses to run on it.
  PrepareCover(record, openFileName_);
  return std::make_unique<TagsJob>(std::move(record));
}

void TagsPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  // The loop stops before the comment box so it is never cast to QLineEdit; the comment box is
  // locked separately.
  for (int i = 0; i < kTagBoxes - 1; ++i) static_cast<QLineEdit*>(tagBoxes_[i])->setReadOnly(locked);
  comment_->setReadOnly(locked);
}

void TagsPage::Reset() {
  TabPage::Reset();
  for (int i = 0; i < kTagBoxes - 1; ++i) static_cast<QLineEdit*>(tagBoxes_[i])->clear();
  comment_->clear();
  ClearCoverBox();
  SetCoverEntriesEnabled(false);
  // With the path cleared, CoverFile is empty and enlarge and copy do nothing.
  openFileName_.clear();
  erase_->setChecked(false);
}

// Repaints from the kept image when the tab is shown; a null image leaves the box transparent.
void TagsPage::Shown() { PaintCoverPreview(*coverBox_, QPixmap::fromImage(cover_)); }

void TagsPage::ResetOptionLabels() {
  ShowHovered(eraseCaption_, false);
  if (cover_.isNull()) SetCoverBoxColours(kBoxColour, kBlackCaption);  // a chosen cover keeps its look
}

void TagsPage::ClearCoverBox() {
  cover_ = QImage();
  coverBox_->clear();
  SetCoverBoxColours(kBoxColour, kBlackCaption);
}

void TagsPage::SetCoverBoxColours(quint32 background, quint32 caption) {
  QPalette palette = coverBox_->palette();
  palette.setColor(QPalette::Window, BgrColour(background));
  coverBox_->setPalette(palette);
  SetCaptionColour(coverCaption_, caption);
}

void TagsPage::SetCoverEntriesEnabled(bool enabled) {
  enlargeEntry_->setEnabled(enabled);
  copy_->setEnabled(enabled);
  remove_->setEnabled(enabled);
}

void TagsPage::ChooseCover() {
  // A cancelled dialog gives an empty name, and the cover stays as it was.
  const QString file = Dialogs().OpenFile(this, QString(), WithAllFiles(QString::fromLatin1(kPictureFilter)));
  if (!file.isEmpty()) TakeCover(file);
}

bool TagsPage::TakeCover(const QString& path) {
  // A path containing a double quote is refused before anything is read.
  if (const QString quote = DoubleQuotePathError(path); !quote.isEmpty()) {
    Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), quote);
    return false;
  }
  const CoverPreview read = ReadCoverPreview(path, coverBox_->size());
  if (read.image.isNull()) {
    Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"),
                      UiText::tr("无法读取图片“%1”（%2），封面保持不变。").arg(path, read.error));
    return false;
  }
  // State changes only after a successful read, so a refused picture leaves the previous cover in
  // place.
  openFileName_ = path;
  cover_ = read.image;
  SetCoverBoxColours(kBoxColour, kBlackCaption);
  SetCoverEntriesEnabled(true);
  PaintCoverPreview(*coverBox_, QPixmap::fromImage(cover_));
  return true;
}

void TagsPage::EnlargeCover() {
  const QString path = openFileName_;
  if (path.isEmpty()) return;
  // A viewer set through SetPictureViewer takes the place of the desktop.
  const bool shown = viewer_ ? viewer_(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  if (!shown) {
    Dialogs().Message(this, QMessageBox::Information, QStringLiteral("Tessello"),
                      UiText::tr("没有找到可以显示图片的程序，无法放大查看：%1").arg(path));
  }
}

void TagsPage::CopyCover() {
  const QString path = openFileName_;
  if (!path.isEmpty()) ClipboardCopyFiles({QDir::toNativeSeparators(path)});
}

void TagsPage::RemoveCover() {
  ClearCoverBox();
  openFileName_.clear();
  SetCoverEntriesEnabled(false);
}

bool TagsPage::IsDroppableCover(const QString& path) {
  static const QStringList kExtensions = {QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("jpeg"),
                                          QStringLiteral("ico"), QStringLiteral("emf"), QStringLiteral("wmf")};
  // Takes the extension after the last '/' and the last '.', lower-cased: "C:/a/Cover.JPG" gives
  // "jpg", so true. A name with no dot gives false.
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && kExtensions.contains(name.mid(dot + 1).toLower());
}

bool TagsPage::CoverBoxEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter: {
      // With a cover, the tooltip shows its path and the colours stay. Without one, the box takes
      // its hover colours and the tooltip invites a right click.
      const QString path = openFileName_;
      if (!path.isEmpty()) {
        coverBox_->setToolTip(path);
      } else {
        SetCoverBoxColours(kCoverBoxHoverColour, kHoverCaption);
        coverBox_->setToolTip(UiText::tr("点击右键添加图片"));
      }
      // Not consumed, so the label still receives Enter.
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a right-button release opens the menu; other releases go on to the label.
      if (mouse->button() != Qt::RightButton) return false;
      menu_->popup(mouse->globalPosition().toPoint());
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Only a list of files, and only as a copy.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls() && (drag->possibleActions() & Qt::CopyAction)) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      // Consumed, so the label never sees drag events itself.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QList<QUrl> urls = drop->mimeData()->urls();
      if (urls.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // Only the first file counts. A URL that is not a local file, or a file with another
      // extension, is ignored silently even though the drop was accepted.
      const QString first = urls.first().toLocalFile();
      if (!first.isEmpty() && IsDroppableCover(first)) TakeCover(first);
      return true;
    }
    default:
      return false;
  }
}

bool TagsPage::eventFilter(QObject* watched, QEvent* event) {
  // Every cover box event goes only to CoverBoxEvent, never to TabPage's filter.
  if (watched == coverBox_) return CoverBoxEvent(event);
  if (watched == enlarge_) {
    // A left click on the glyph opens the picture and is consumed; any other event on it passes.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      EnlargeCover();
      return true;
    }
    return false;
  }
  if (watched == hoverArea_ && event->type() == QEvent::MouseMove) {
    // Moving over this area undoes the hover looks. When no cover is chosen, that includes the
    // cover box colours set on Enter.
    ShowHovered(eraseCaption_, false);
    if (openFileName_.isEmpty()) SetCoverBoxColours(kBoxColour, kBlackCaption);
    return false;
  }
  // The erase caption lights up on hover, but the event still goes on to TabPage's filter.
  if (watched == erase_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
    ShowHovered(eraseCaption_, true);
  }
  return TabPage::eventFilter(watched, event);
}

}  // namespace tessello
