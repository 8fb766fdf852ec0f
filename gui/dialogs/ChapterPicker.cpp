/*
 * Builds the chapter picker from a chapter table. ChapterPickerRows turns the table into padded
 * text rows, and the constructor lays out the controls from kRows, fills the list and attaches
 * AlignedTimes, which redraws each row's start time at a pixel column worked out with Cells. A row
 * click or the "all" button goes through Choose, which emits Chosen and then closes the window.
 * The event filter on the title and close labels drags or closes the window. ConnectChapterPicker
 * answers each request from a page with a fresh picker, closing the one it opened before.
 */
#include "dialogs/ChapterPicker.h"

#include "dialogs/SkinnedDialog.h"

#include "controls/ControlTable.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/TabPage.h"
#include "services/SkinPictureFile.h"
#include "services/Twips.h"

#include <QApplication>
#include <QBitmap>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWindow>

namespace tessello {

// Declared here so that AlignedTimes, inside the anonymous namespace, can call Cells, which is
// defined further down outside it.
int Cells(const QString& text);

namespace {

// The narrowest name column, in cells; ChapterPickerRows widens it for longer names.
constexpr int kNameWidth = 15;

using enum ControlKind;

// The title strip and the close image, the column headers (coloured shapes with centred captions on top), the
// rows and the "all" button.
constexpr ControlRow kRows[] = {
    {kLabel, "lblForm3", 0, 0, 3855, 315},
    {kLabel, "Go1", 3840, 100, 300, 345, nullptr, QT_TRANSLATE_NOOP("UiText", "关闭")},
    {kShape, "Shape1", 120, 360, 495, 255, nullptr, nullptr, kHeaderColour, kHeaderOutline},
    {kShape, "Shape3", 600, 360, 1335, 255, nullptr, nullptr, kHeaderColour, kHeaderOutline},
    {kShape, "Shape2", 1920, 360, 2205, 255, nullptr, nullptr, kHeaderColour, kHeaderOutline},
    {kLabel, "Label3", 120, 405, 495, 210, QT_TRANSLATE_NOOP("UiText", "编号"), nullptr, kNoColour, kNoColour,
     kCentred},
    {kLabel, "Label1", 840, 405, 735, 210, QT_TRANSLATE_NOOP("UiText", "章节"), nullptr, kNoColour, kNoColour,
     kCentred},
    {kLabel, "Label2", 2520, 405, 855, 210, QT_TRANSLATE_NOOP("UiText", "起始"), nullptr, kNoColour, kNoColour,
     kCentred},
    {kList, "Lst_data", 120, 600, 4010, 2580, nullptr, nullptr, kChapterListColour},
    {kButton, "xpcmdbutton1", 1870, 3180, 495, 255, "all"},
};

QPixmap Skin(const QString& appDir, const QString& name) {
  return LoadSkinPixmap(SkinPictureFile(appDir, name), SkinPixelRatio());
}

// Draws a row's start time (kept in Qt::UserRole) at its column in pixels: a Chinese character is seldom
// exactly two columns wide, even in a fixed-width font, and would shift the time of its row.
class AlignedTimes final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    const QString time = index.data(Qt::UserRole).toString();
    // Relies on every row's text ending with exactly the time kept in Qt::UserRole, as the
    // constructor sets it; head is the number, the name and the padding.
    const QString head = row.text.left(row.text.size() - time.size());
    row.text = head;
    const QWidget* view = row.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // Paints the background, the selection and the head the way the style would paint the whole
    // item.
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view);
    // The time starts as many '0' widths to the right as head has cells. For example, a head of 26
    // cells with a 6-pixel '0' puts it 156 pixels from the text's left edge, whatever the glyph
    // widths of the name.
    const int x = text.left() + Cells(head) * row.fontMetrics.horizontalAdvance(QLatin1Char('0'));
    painter->save();
    painter->setFont(row.font);
    painter->setPen(row.palette.color(row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The width drops to zero rather than going negative when x lies past the right edge of the
    // text area.
    painter->drawText(QRect(x, text.top(), qMax(0, text.right() - x), text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      time);
    painter->restore();
  }
};

}  // namespace

// Columns a character takes in a fixed-width font: East Asian wide characters take two.
int Cells(const QString& text) {
  int cells = 0;
  // Characters in the listed ranges count as two cells and all others count as one, including each
  // half of a surrogate pair. For example, "第1章" counts 2 + 1 + 2 = 5.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
                      (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                      (u >= 0xFFE0 && u <= 0xFFE6);
    cells += wide ? 2 : 1;
  }
  return cells;
}

QStringList ChapterPickerRows(const ChapterTable& table) {
  // Keeps the loops inside the table's arrays when ChapterCount is negative or larger than
  // kEntries.
  const int count = qBound(0, table.ChapterCount, ChapterTable::kEntries);
  QStringList names;
  int width = kNameWidth;
  for (int i = 0; i < count; ++i) {
    // The table pads by characters; the picker pads by columns, so that Chinese names line up too.
    QString name = table.ChapterName[static_cast<size_t>(i)];
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    names.append(name);
    // The column is at least 15 cells and one cell wider than the widest name, so at least one
    // space always comes before a time. A 20-cell name makes it 21, and a 5-cell name then gets 16
    // spaces.
    width = qMax(width, Cells(name) + 1);
  }
  QStringList rows;
  for (int i = 0; i < count; ++i) {
    const auto entry = static_cast<size_t>(i);
    const QString& name = names[i];
    // The number and the start time are taken as the table stores them; only the name is padded
    // here.
    rows.append(table.ChapterNumber[entry] + name + QString(width - Cells(name), QLatin1Char(' ')) +
                table.ChapterStart[entry]);
  }
  return rows;
}

ChapterPicker::ChapterPicker(const ChapterTable& table, const QString& appDir, QWidget* owner)
    : SkinnedWindow(owner, Qt::Tool | Qt::FramelessWindowHint), appDir_(appDir) {
  setObjectName(QStringLiteral("chapterB"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Twips(4260), Twips(3495));
  if (owner) move(owner->window()->pos() + QPoint(Twips(6000), Twips(2700)));

  QPalette unskinned = palette();  // what shows when the skin has no picture
  unskinned.setColor(QPalette::Window, QColor(190, 198, 228));
  setPalette(unskinned);
  SetSkinPicture(Skin(appDir, QStringLiteral("SUI-F.gif")));
  ShapeToSkin();  // white is the window's transparent colour

  const BuiltControls controls = BuildControls(this, kRows);

  title_ = controls.Get<QLabel>("lblForm3");
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSizeF(9.75);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->installEventFilter(this);

  close_ = controls.Get<QLabel>("Go1");
  const QPixmap closePicture = Skin(appDir, QStringLiteral("close.gif"));
  if (closePicture.isNull()) {
    close_->setText(QStringLiteral("×"));
  } else {
    close_->setPixmap(closePicture);
  }
  // eventFilter ignores presses on the close image while it is disabled; it is enabled again as
  // the constructor's last step.
  close_->setEnabled(false);
  close_->installEventFilter(this);

  list_ = controls.Get<QListWidget>("Lst_data");
  // Fixed-width characters keep the number, name and time columns in line.
  QFont rowFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // NSimSun is tried first, then 宋体, then the system's fixed font.
  rowFont.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("宋体"), rowFont.family()});
  rowFont.setPixelSize(12);
  list_->setFont(rowFont);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const QStringList rows = ChapterPickerRows(table);
  for (int i = 0; i < rows.size(); ++i) {
    auto* item = new QListWidgetItem(rows[i], list_);
    // AlignedTimes strips this value from the end of the row text and draws it itself, so it must
    // match the tail that ChapterPickerRows gave the row.
    item->setData(Qt::UserRole, table.ChapterStart[static_cast<size_t>(i)]);
  }
  list_->setItemDelegate(new AlignedTimes(list_));
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Choose(QString::number(list_->row(item) + 1)); });

  connect(controls.Get<xpcmdbutton>("xpcmdbutton1"), &xpcmdbutton::Click, this,
          [this] { Choose(QStringLiteral("all")); });

  close_->setEnabled(true);  // loading has ended
}

void ChapterPicker::Choose(const QString& choice) {
  // The answer goes out before close(), which with WA_DeleteOnClose also deletes the window.
  emit Chosen(choice);
  close();
}

bool ChapterPicker::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse presses are handled here; every other event goes to the base class.
  if (event->type() != QEvent::MouseButtonPress) return SkinnedWindow::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == close_ && mouse->button() == Qt::LeftButton && close_->isEnabled()) {
    const QPixmap pressed = Skin(appDir_, QStringLiteral("closeover.gif"));
    // Shows the pressed picture when the skin has one, then closes without emitting Chosen.
    if (!pressed.isNull()) close_->setPixmap(pressed);
    close();
    return true;
  }
  if (watched == title_) {
    // The title strip drags the window, as a caption would.
    if (QWindow* handle = windowHandle()) handle->startSystemMove();
    return true;
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void ConnectChapterPicker(TabPage& page, QWidget* window, const QString& appDir, std::function<bool()> fadeIn) {
  // Shared by every call of the lambda below; the QPointer turns null on its own once the picker
  // it holds is deleted.
  auto open = std::make_shared<QPointer<ChapterPicker>>();
  QObject::connect(&page, &TabPage::ChapterPickerRequested, window,
                   [&page, window, appDir, open, fadeIn](const ChapterTable& table) {
                     // Closing the earlier picker deletes it, so this connection keeps at most one
                     // picker open at a time.
                     if (*open) (*open)->close();  // rebuilt on every opening
                     auto* picker = new ChapterPicker(table, appDir, window);
                     *open = picker;
                     QObject::connect(picker, &ChapterPicker::Chosen, &page, &TabPage::ChapterChosen);
                     // An empty fadeIn is never called and means no fade.
                     ShowFadedIn(picker, fadeIn && fadeIn(), window->windowOpacity());
                     picker->raise();
                   });
}

}  // namespace tessello
