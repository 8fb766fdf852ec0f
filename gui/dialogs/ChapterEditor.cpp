#include "dialogs/ChapterEditor.h"

#include "controls/xpcmdbutton.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

namespace tessello {

namespace {

const char kFilter[] = QT_TRANSLATE_NOOP("UiText", "*.TXT|*.txt|所有文件(*.*)|*.*");
const char kDefaultTime[] = "00:00:00.000";
const char kDefaultName[] = "Chapter1";

constexpr int kButtonWidth = 240;
constexpr int kButtonHeight = 300;
constexpr int kBoxHeight = 270;

xpcmdbutton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, const QString& tip) {
  auto* button = new xpcmdbutton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(TwipsRect(left, 5160, kButtonWidth, kButtonHeight));
  if (!tip.isEmpty()) button->setToolTip(tip);
  return button;
}

// A column header: the coloured shape with its centred caption on top.
void MakeHeader(QWidget* parent, const char* shapeName, const char* labelName, const QString& caption, QRect place) {
  auto* shape = new QLabel(parent);
  shape->setObjectName(QString::fromUtf8(shapeName));
  shape->setGeometry(place);
  shape->setStyleSheet(QStringLiteral("background-color: #7A87B0; border: 1px solid #C0C0C0;"));
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromUtf8(labelName));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const char* text, QRect place) {
  auto* box = new QLineEdit(QString::fromUtf8(text), parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(place);
  box->setFrame(false);
  box->setStyleSheet(QStringLiteral("background-color: #C0C0FF; padding: 0px;"));
  // A little smaller than the captions, so that a whole hh:mm:ss.ccc fits the time box.
  QFont font = box->font();
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() - 1);
  box->setFont(font);
  return box;
}

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

}  // namespace

ChapterEditor::ChapterEditor(const QString& appDir, DialogService& dialogs, QWidget* mainWindow)
    : SkinnedDialog(QStringLiteral("chapter"), appDir, 7290, 6000, mainWindow), dialogs_(dialogs) {
  MakeHeader(this, "Shape1", "Label1", UiText::tr("起始"), TwipsRect(240, 460, 1920, 255));
  MakeHeader(this, "Shape2", "Label2", UiText::tr("章节"), TwipsRect(2170, 460, 4670, 255));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Lst_data"));
  list_->setGeometry(TwipsRect(240, 720, 6600, 4380));
  list_->setStyleSheet(QStringLiteral("QListWidget { background-color: #ACB6DE; }"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  ResetsClosePicture(list_->viewport());
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!quiet_ && row >= 0) SelectRow(row);
  });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SelectRow(list_->row(item)); });

  connect(MakeButton(this, "Cmd_up", "U", 360, QString()), &xpcmdbutton::Click, this, &ChapterEditor::MoveUp);
  connect(MakeButton(this, "Cmd_down", "D", 600, QString()), &xpcmdbutton::Click, this, &ChapterEditor::MoveDown);
  connect(MakeButton(this, "cmd_add", "A", 840, UiText::tr("添加一个章节")), &xpcmdbutton::Click, this,
          &ChapterEditor::Add);
  connect(MakeButton(this, "Cmd_clear", "C", 1080, UiText::tr("清空所有的章节列表")), &xpcmdbutton::Click, this,
          &ChapterEditor::Clear);

  MakeCaption(this, "Label3", UiText::tr("起始时间"), TwipsRect(1560, 5190, 840, kBoxHeight));
  time_ = MakeBox(this, "Txt_id", kDefaultTime, TwipsRect(2400, 5190, 1185, kBoxHeight));
  MakeCaption(this, "Label4", UiText::tr("章节名称"), TwipsRect(3600, 5190, 840, kBoxHeight));
  name_ = MakeBox(this, "Txt_xm", kDefaultName, TwipsRect(4440, 5190, 1260, kBoxHeight));

  modify_ = MakeButton(this, "modification", "M", 5760, UiText::tr("修改一个章节"));
  delete_ = MakeButton(this, "cmd_dele", "R", 6000, UiText::tr("删除一个章节"));
  connect(modify_, &xpcmdbutton::Click, this, &ChapterEditor::Modify);
  connect(delete_, &xpcmdbutton::Click, this, &ChapterEditor::Delete);
  SetRowButtonsEnabled(false);
  connect(MakeButton(this, "load", "l", 6240, UiText::tr("读取已创建好的章节文本")), &xpcmdbutton::Click, this,
          &ChapterEditor::Load);
  connect(MakeButton(this, "save", "S", 6480, UiText::tr("保存创建的章节列表到文本")), &xpcmdbutton::Click, this,
          &ChapterEditor::Save);

  lblForm3()->raise();
  Go1()->raise();
}

QString ChapterEditor::StoredTime(const QString& time) { return PadRight(time, kTimeWidth).left(kTimeWidth); }

bool ChapterEditor::IsChapterTime(const QString& time) {
  static const QRegularExpression kTime(QStringLiteral("^[0-9]{2}:[0-5][0-9]:[0-5][0-9]\\.[0-9]{3}$"));
  return kTime.match(time).hasMatch();
}

QString ChapterEditor::RowText(const Chapter& chapter) { return PadRight(chapter.time, kRowTimeColumn) + chapter.name; }

void ChapterEditor::Add() {
  if (!IsChapterTime(time_->text())) {
    WarnTime();
    return;
  }
  const Chapter chapter{time_->text(), name_->text()};
  chapters_.append(chapter);
  list_->addItem(RowText(chapter));
  time_->setFocus();
}

void ChapterEditor::SelectRow(int row) {
  if (row < 0 || row >= chapters_.size()) return;
  SetCurrentRowQuietly(row);
  time_->setText(chapters_[row].time);
  name_->setText(chapters_[row].name);
  SetRowButtonsEnabled(true);
}

void ChapterEditor::Modify() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // A time mp4box cannot read would only fail later, in the mux; the row keeps its old time.
  if (!IsChapterTime(time_->text())) {
    WarnTime();
    return;
  }
  chapters_[row] = {StoredTime(time_->text()), name_->text()};
  list_->item(row)->setText(RowText(chapters_[row]));
  SelectRow(row);
}

void ChapterEditor::Delete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  chapters_.removeAt(row);
  quiet_ = true;
  delete list_->takeItem(row);
  list_->setCurrentRow(-1);
  quiet_ = false;
  SetRowButtonsEnabled(false);
  time_->setFocus();
  ResetBoxes();
}

void ChapterEditor::MoveUp() {
  const int row = list_->currentRow();
  if (row <= 0) return;
  chapters_.swapItemsAt(row, row - 1);
  list_->item(row - 1)->setText(RowText(chapters_[row - 1]));
  list_->item(row)->setText(RowText(chapters_[row]));
  SetCurrentRowQuietly(row - 1);
}

void ChapterEditor::MoveDown() {
  const int row = list_->currentRow();
  if (row < 0 || row >= chapters_.size() - 1) return;
  chapters_.swapItemsAt(row, row + 1);
  list_->item(row)->setText(RowText(chapters_[row]));
  list_->item(row + 1)->setText(RowText(chapters_[row + 1]));
  SetCurrentRowQuietly(row + 1);
}

void ChapterEditor::Clear() {
  chapters_.clear();
  quiet_ = true;
  list_->clear();
  quiet_ = false;
  time_->setFocus();
  ResetBoxes();
  SetRowButtonsEnabled(false);
}

void ChapterEditor::Load() {
  const QString path = dialogs_.OpenFile(this, QString(), UiText::tr(kFilter));
  if (path.isEmpty()) return;  // the list on screen stays
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Message(UiText::tr("无法读取章节文件：") + path + QStringLiteral("\n") + file.errorString());
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Message(UiText::tr("无法读取章节文件：") + path + QStringLiteral("\n") + file.errorString());
    return;
  }
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = DecodeListText(bytes).split(kLineEnd);
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // what follows the last line end
  if (!IsChapterList(lines.first())) return;                           // not a chapter list: nothing changes

  // Lines pair up as they come (a blank line counts); a last line without its name line is dropped.
  QList<Chapter> loaded;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
    loaded.append({StoredTime(lines[i].mid(LastEqualsPos(lines[i]))), ChapterNameOf(lines[i + 1])});
  chapters_ = loaded;
  quiet_ = true;
  list_->clear();
  for (const Chapter& chapter : chapters_) list_->addItem(RowText(chapter));
  quiet_ = false;
}

void ChapterEditor::Save() {
  // A row read from a file may hold a time mp4box would refuse; name it instead of writing it.
  for (int i = 0; i < chapters_.size(); ++i) {
    if (!IsChapterTime(chapters_[i].time)) {
      Message(UiText::tr("第%1个章节（%2）的时间“%3”不是hh:mm:ss.ccc的格式，请修改后再保存")
                  .arg(i + 1)
                  .arg(chapters_[i].name, chapters_[i].time.trimmed()));
      return;
    }
  }
  const QString path = dialogs_.SaveFile(this, QString(), UiText::tr(kFilter));
  if (path.isEmpty()) return;
  const QByteArray text = ChapterListText(chapters_);
  QSaveFile file(path);
  // A full disk shows as a short write, not as an error; the file that stood there stays until all is written.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    Message(UiText::tr("无法写入章节文件：") + path + QStringLiteral("\n") + file.errorString());
    return;
  }
  emit ListSaved(path);
}

void ChapterEditor::ResetBoxes() {
  time_->setText(QString::fromUtf8(kDefaultTime));
  name_->setText(QString::fromUtf8(kDefaultName));
}

void ChapterEditor::WarnTime() {
  dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"),
                   UiText::tr("请按照hh:mm:ss.ccc的格式添加时间"));
  time_->setText(QString::fromUtf8(kDefaultTime));
}

void ChapterEditor::SetRowButtonsEnabled(bool enabled) {
  modify_->setEnabled(enabled);
  delete_->setEnabled(enabled);
}

void ChapterEditor::SetCurrentRowQuietly(int row) {
  quiet_ = true;
  list_->setCurrentRow(row);
  quiet_ = false;
}

void ChapterEditor::Message(const QString& text) {
  dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"), text);
}

ChapterEditor* ShowChapterEditor(const QString& appDir, DialogService& dialogs, QWidget* mainWindow, bool fadeIn) {
  static QPointer<ChapterEditor> open;
  if (open) {
    open->raise();
    open->activateWindow();
    return open;
  }
  open = new ChapterEditor(appDir, dialogs, mainWindow);
  ShowFadedIn(open, fadeIn, mainWindow->windowOpacity());
  return open;
}

}  // namespace tessello
