#include "operations/tags/TagsPage.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/PageColours.h"
#include "operations/common/RunState.h"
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

// Colours as the window's platform values, 0xBBGGRR.
constexpr quint32 kCoverBoxColour = 0xFFC0C0;
constexpr quint32 kCoverBoxHoverColour = 0xFFC0CA;
constexpr quint32 kHoverCaptionColour = 0x404040;
constexpr quint32 kBlack = 0x000000;

void SetTextColour(QWidget* widget, quint32 colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, BgrColour(colour));
  widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(place);
  return label;
}

struct TagRow {
  int caption;  // Lab1(n)
  const char* text;
  int captionX;
};

constexpr std::array<TagRow, kTagBoxes> kRows = {{{37, QT_TRANSLATE_NOOP("UiText", "年份:"), 375},
                                                  {38, QT_TRANSLATE_NOOP("UiText", "类型:"), 360},
                                                  {39, QT_TRANSLATE_NOOP("UiText", "作者:"), 360},
                                                  {40, QT_TRANSLATE_NOOP("UiText", "专辑:"), 360},
                                                  {41, QT_TRANSLATE_NOOP("UiText", "分组:"), 360},
                                                  {42, QT_TRANSLATE_NOOP("UiText", "艺术家:"), 360},
                                                  {43, QT_TRANSLATE_NOOP("UiText", "添加备注 :"), 360}}};
constexpr std::array<int, kTagBoxes> kRowTops = {1275, 1635, 1995, 2355, 2715, 3075, 3480};

const char* const kVideoFilter = "Video(*.MP4)|*.mp4|";
const char* const kPictureFilter =
    "Picture(*.JPG;*.JPEG;*.BMP;*.ICO;*.EMF;*.WMF)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|";

// Each filter ends with "All files", in the language in use.
QString WithAllFiles(const char* filter) {
  return QString::fromUtf8(filter) + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*");
}

// The enlarge button's own picture: a small magnifying glass.
QPixmap EnlargeGlyph(QSize size) {
  QPixmap glyph(size);
  glyph.fill(Qt::white);
  QPainter painter(&glyph);
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawRect(glyph.rect().adjusted(0, 0, -1, -1));
  painter.setPen(QPen(Qt::black, 1));
  const int w = size.width();
  painter.drawEllipse(QRect(1, 1, w * 5 / 9, w * 5 / 9));
  painter.drawLine(QPoint(w * 5 / 9, w * 5 / 9), QPoint(w - 2, w - 2));
  return glyph;
}

}  // namespace

TagsPage::TagsPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(layout, context, dialogs, parent) {
  // Label63: the whole panel's hover area, beneath every other control.
  hoverArea_ = MakeLabel(this, QStringLiteral("Label63"), QString(), TwipsRect(0, 0, 6015, 4695));
  hoverArea_->setMouseTracking(true);
  hoverArea_->installEventFilter(this);
  hoverArea_->lower();

  MakeLabel(this, QStringLiteral("Lab1(35)"), UiText::tr("将标签写入MP4文件："), TwipsRect(360, 960, 2700, 255));
  for (int i = 0; i < kTagBoxes; ++i) {
    const TagRow& row = kRows[i];
    MakeLabel(this, QStringLiteral("Lab1(%1)").arg(row.caption), UiText::tr(row.text),
              TwipsRect(row.captionX, kRowTops[i] + 15, 1320 - row.captionX - 30, 255));
    QWidget* box = nullptr;
    if (i == kTagBoxes - 1) {
      comment_ = new QPlainTextEdit(this);
      comment_->setFrameShape(QFrame::NoFrame);
      comment_->setTabChangesFocus(true);
      comment_->setGeometry(TwipsRect(1320, kRowTops[i], 1695, 375));
      box = comment_;
    } else {
      auto* line = new QLineEdit(this);
      line->setFrame(false);
      line->setGeometry(TwipsRect(1320, kRowTops[i], 1695, 270));
      box = line;
    }
    box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    tagBoxes_[i] = box;
  }

  coverCaption_ =
      MakeLabel(this, QStringLiteral("Lab1(36)"), UiText::tr("添加图片:"), TwipsRect(3240, 1200, 1200, 255));
  coverBox_ = MakeLabel(this, QStringLiteral("Picture3"), QString(), TwipsRect(3480, 1560, 2175, 2295));
  coverBox_->setAutoFillBackground(true);
  coverBox_->setFrameShape(QFrame::Box);
  coverBox_->setAcceptDrops(true);
  coverBox_->setMouseTracking(true);
  coverBox_->installEventFilter(this);
  enlarge_ = MakeLabel(coverBox_, QStringLiteral("Picture2"), QString(),
                       QRect(QPoint(Twips(2040), 0), QSize(Twips(135), Twips(135))));
  enlarge_->setPixmap(EnlargeGlyph(enlarge_->size()));
  enlarge_->setToolTip(UiText::tr("放大图片详细查看"));
  enlarge_->setCursor(Qt::PointingHandCursor);
  enlarge_->installEventFilter(this);

  erase_ = new QCheckBox(this);
  erase_->setObjectName(QStringLiteral("Check1(1)"));
  erase_->setGeometry(TwipsRect(360, 4080, 255, 255));
  erase_->setToolTip(UiText::tr("删除已添加的标签"));
  erase_->setMouseTracking(true);
  erase_->installEventFilter(this);
  eraseCaption_ = MakeLabel(this, QStringLiteral("La3(1)"), UiText::tr("擦除所有MP4的标签以及图片"),
                            TwipsRect(840, 4095, 3600, 255));
  eraseCaption_->setToolTip(erase_->toolTip());

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menuF"));
  const auto entry = [this](const char* name, const QString& caption, void (TagsPage::*slot)()) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  add_ = entry("menuTJTP", UiText::tr("添加图片"), &TagsPage::ChooseCover);
  enlargeEntry_ = entry("menuFD", UiText::tr("放大图片"), &TagsPage::EnlargeCover);
  copy_ = entry("menuFZ", UiText::tr("复制图片"), &TagsPage::CopyCover);
  remove_ = entry("menuSCTP", UiText::tr("删除图片"), &TagsPage::RemoveCover);

  connect(AddButton(), &xpcmdbutton::Click, this, &TagsPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &TagsPage::ChooseOutput);

  ClearCoverBox();
  SetCoverEntriesEnabled(false);
}

void TagsPage::ChooseSource() {
  const QString file = Dialogs().OpenFile(this, QString(), WithAllFiles(kVideoFilter));
  if (file.isEmpty()) return;
  Context().State().CurrentSource = file;
  ShowPath(SourceBox(), file);
}

void TagsPage::ChooseOutput() {
  const QString file = Dialogs().SaveFile(this, QString(), WithAllFiles(kVideoFilter));
  if (file.isEmpty()) return;
  ShowPath(OutputBox(), file);
}

std::unique_ptr<TabJob> TagsPage::MakeJob() {
  TagsRecord record;
  record.source = SourceBox()->text();
  record.output = OutputBox()->text();
  for (int i = 0; i < kTagBoxes; ++i) {
    record.values[i] = i == kTagBoxes - 1 ? comment_->toPlainText() : static_cast<QLineEdit*>(tagBoxes_[i])->text();
  }
  record.erase = erase_->isChecked();
  PrepareCover(record, Context().State().OpenFileName);
  return std::make_unique<TagsJob>(std::move(record));
}

void TagsPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  for (int i = 0; i < kTagBoxes - 1; ++i) static_cast<QLineEdit*>(tagBoxes_[i])->setReadOnly(locked);
  comment_->setReadOnly(locked);
}

void TagsPage::Reset() {
  TabPage::Reset();
  for (int i = 0; i < kTagBoxes - 1; ++i) static_cast<QLineEdit*>(tagBoxes_[i])->clear();
  comment_->clear();
  ClearCoverBox();
  SetCoverEntriesEnabled(false);
  Context().State().OpenFileName.clear();
  erase_->setChecked(false);
}

void TagsPage::Shown() { PaintCoverPreview(*coverBox_, QPixmap::fromImage(cover_)); }

void TagsPage::ResetOptionLabels() {
  SetTextColour(eraseCaption_, kBlack);
  if (cover_.isNull()) SetCoverBoxColours(kCoverBoxColour, kBlack);  // a chosen cover keeps its look
}

void TagsPage::ClearCoverBox() {
  cover_ = QImage();
  coverBox_->clear();
  SetCoverBoxColours(kCoverBoxColour, kBlack);
}

void TagsPage::SetCoverBoxColours(quint32 background, quint32 caption) {
  QPalette palette = coverBox_->palette();
  palette.setColor(QPalette::Window, BgrColour(background));
  coverBox_->setPalette(palette);
  SetTextColour(coverCaption_, caption);
}

void TagsPage::SetCoverEntriesEnabled(bool enabled) {
  enlargeEntry_->setEnabled(enabled);
  copy_->setEnabled(enabled);
  remove_->setEnabled(enabled);
}

void TagsPage::ChooseCover() {
  const QString file = Dialogs().OpenFile(this, QString(), WithAllFiles(kPictureFilter));
  if (!file.isEmpty()) TakeCover(file);
}

bool TagsPage::TakeCover(const QString& path) {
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
  Context().State().OpenFileName = path;
  cover_ = read.image;
  SetCoverBoxColours(kCoverBoxColour, kBlack);
  SetCoverEntriesEnabled(true);
  PaintCoverPreview(*coverBox_, QPixmap::fromImage(cover_));
  return true;
}

void TagsPage::EnlargeCover() {
  const QString path = Context().State().OpenFileName;
  if (path.isEmpty()) return;
  const bool shown = viewer_ ? viewer_(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  if (!shown) {
    Dialogs().Message(this, QMessageBox::Information, QStringLiteral("Tessello"),
                      UiText::tr("没有找到可以显示图片的程序，无法放大查看：%1").arg(path));
  }
}

void TagsPage::CopyCover() {
  const QString path = Context().State().OpenFileName;
  if (!path.isEmpty()) ClipboardCopyFiles({QDir::toNativeSeparators(path)});
}

void TagsPage::RemoveCover() {
  ClearCoverBox();
  Context().State().OpenFileName.clear();
  SetCoverEntriesEnabled(false);
}

bool TagsPage::IsDroppableCover(const QString& path) {
  static const QStringList kExtensions = {QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("jpeg"),
                                          QStringLiteral("ico"), QStringLiteral("emf"), QStringLiteral("wmf")};
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && kExtensions.contains(name.mid(dot + 1).toLower());
}

bool TagsPage::CoverBoxEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter: {
      const QString path = Context().State().OpenFileName;
      if (!path.isEmpty()) {
        coverBox_->setToolTip(path);
      } else {
        SetCoverBoxColours(kCoverBoxHoverColour, kHoverCaptionColour);
        coverBox_->setToolTip(UiText::tr("点击右键添加图片"));
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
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
      const QString first = urls.first().toLocalFile();
      if (!first.isEmpty() && IsDroppableCover(first)) TakeCover(first);
      return true;
    }
    default:
      return false;
  }
}

bool TagsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == coverBox_) return CoverBoxEvent(event);
  if (watched == enlarge_) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      EnlargeCover();
      return true;
    }
    return false;
  }
  if (watched == hoverArea_ && event->type() == QEvent::MouseMove) {
    SetTextColour(eraseCaption_, kBlack);
    if (Context().State().OpenFileName.isEmpty()) SetCoverBoxColours(kCoverBoxColour, kBlack);
    return false;
  }
  if (watched == erase_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
    SetTextColour(eraseCaption_, kHoverCaptionColour);
  }
  return TabPage::eventFilter(watched, event);
}

}  // namespace tessello
