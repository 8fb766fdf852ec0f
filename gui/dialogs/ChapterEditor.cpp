/*
 * A dialog for editing a chapter list. chapters_ holds each time and name and is kept row by row
 * in step with the texts of list_; the two boxes show and edit the chapter that is selected. Add
 * and Modify accept only hh:mm:ss.ccc times, Save refuses to write any row that fails the same
 * check, and Load replaces the whole list from a text file. quiet_ is set while the code itself
 * moves the current row, so that only the user's own choices load a row into the boxes.
 * ShowChapterEditor keeps at most one editor open.
 */
#include "dialogs/ChapterEditor.h"

#include "controls/ControlTable.h"
#include "controls/xpcmdbutton.h"
#include "services/DialogService.h"
#include "services/UiText.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

namespace tessello {

namespace {

using enum ControlKind;

const char kFilter[] = QT_TRANSLATE_NOOP("UiText", "*.TXT|*.txt|所有文件(*.*)|*.*");
// Also what WarnTime puts back into the time box.
const char kDefaultTime[] = "00:00:00.000";
const char kDefaultName[] = "Chapter1";

constexpr quint32 kWhite = 0xFFFFFF;

// The column headers are coloured shapes with their centred captions on top; the list below them; the buttons
// and the two boxes in one row under the list.
constexpr ControlRow kRows[] = {
    {kShape, "Shape1", 240, 460, 1920, 255, nullptr, nullptr, kHeaderColour, kHeaderOutline},
    {kLabel, "Label1", 240, 460, 1920, 255, QT_TRANSLATE_NOOP("UiText", "起始"), nullptr, kNoColour, kWhite, kCentred},
    {kShape, "Shape2", 2170, 460, 4670, 255, nullptr, nullptr, kHeaderColour, kHeaderOutline},
    {kLabel, "Label2", 2170, 460, 4670, 255, QT_TRANSLATE_NOOP("UiText", "章节"), nullptr, kNoColour, kWhite, kCentred},
    {kList, "Lst_data", 240, 720, 6600, 4380, nullptr, nullptr, kChapterListColour},
    {kButton, "Cmd_up", 360, 5160, 240, 300, "U"},
    {kButton, "Cmd_down", 600, 5160, 240, 300, "D"},
    {kButton, "cmd_add", 840, 5160, 240, 300, "A", QT_TRANSLATE_NOOP("UiText", "添加一个章节")},
    {kButton, "Cmd_clear", 1080, 5160, 240, 300, "C", QT_TRANSLATE_NOOP("UiText", "清空所有的章节列表")},
    {kLabel, "Label3", 1560, 5190, 840, 270, QT_TRANSLATE_NOOP("UiText", "起始时间")},
    {kTextBox, "Txt_id", 2400, 5190, 1185, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kLabel, "Label4", 3600, 5190, 840, 270, QT_TRANSLATE_NOOP("UiText", "章节名称")},
    {kTextBox, "Txt_xm", 4440, 5190, 1260, 270, nullptr, nullptr, kBoxColour, kNoColour, kNoFrame},
    {kButton, "modification", 5760, 5160, 240, 300, "M", QT_TRANSLATE_NOOP("UiText", "修改一个章节")},
    {kButton, "cmd_dele", 6000, 5160, 240, 300, "R", QT_TRANSLATE_NOOP("UiText", "删除一个章节")},
    {kButton, "load", 6240, 5160, 240, 300, "l", QT_TRANSLATE_NOOP("UiText", "读取已创建好的章节文本")},
    {kButton, "save", 6480, 5160, 240, 300, "S", QT_TRANSLATE_NOOP("UiText", "保存创建的章节列表到文本")},
};

}  // namespace

ChapterEditor::ChapterEditor(const QString& appDir, DialogService& dialogs, QWidget* mainWindow)
    : SkinnedDialog(QStringLiteral("chapter"), appDir, 7290, 6000, mainWindow), dialogs_(dialogs) {
  // The table's order puts each header caption above its shape, since later rows lie above earlier
  // ones.
  const BuiltControls controls = BuildControls(this, kRows);
  const auto button = [&controls](const char* name) { return controls.Get<xpcmdbutton>(name); };

  list_ = controls.Get<QListWidget>("Lst_data");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  ResetsClosePicture(list_->viewport());
  // currentRowChanged also comes with the keyboard's arrow keys; row -1 arrives when the list is
  // emptied and is ignored.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!quiet_ && row >= 0) SelectRow(row);
  });
  // A click on the row that is already current changes no row, so this reloads the boxes from the
  // stored chapter and drops any unsaved typing.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SelectRow(list_->row(item)); });

  connect(button("Cmd_up"), &xpcmdbutton::Click, this, &ChapterEditor::MoveUp);
  connect(button("Cmd_down"), &xpcmdbutton::Click, this, &ChapterEditor::MoveDown);
  connect(button("cmd_add"), &xpcmdbutton::Click, this, &ChapterEditor::Add);
  connect(button("Cmd_clear"), &xpcmdbutton::Click, this, &ChapterEditor::Clear);

  time_ = controls.Get<QLineEdit>("Txt_id");
  name_ = controls.Get<QLineEdit>("Txt_xm");
  for (QLineEdit* box : {time_, name_}) {
    // A little smaller than the captions, so that a whole hh:mm:ss.ccc fits the time box.
    QFont font = box->font();
    // A font sized in pixels reports a point size of -1 and is left as it is.
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() - 1);
    box->setFont(font);
  }
  ResetBoxes();

  modify_ = button("modification");
  delete_ = button("cmd_dele");
  connect(modify_, &xpcmdbutton::Click, this, &ChapterEditor::Modify);
  connect(delete_, &xpcmdbutton::Click, this, &ChapterEditor::Delete);
  // Modify and Delete stay off until a row is selected, and go off again after Delete or Clear.
  SetRowButtonsEnabled(false);
  connect(button("load"), &xpcmdbutton::Click, this, &ChapterEditor::Load);
  connect(button("save"), &xpcmdbutton::Click, this, &ChapterEditor::Save);

  // Raised after the table is built, so that these two lie above every control it made.
  lblForm3()->raise();
  Go1()->raise();
}

// Always cut to kTimeWidth characters once padded.
QString ChapterEditor::StoredTime(const QString& time) { return PadRight(time, kTimeWidth).left(kTimeWidth); }

bool ChapterEditor::IsChapterTime(const QString& time) {
  // Hours may be 00 to 99, minutes and seconds 00 to 59, with exactly three digits after the dot.
  // The anchors refuse leading or trailing spaces: "1:00:00.000" fails and "99:59:59.999" passes.
  static const QRegularExpression kTime(QStringLiteral("^[0-9]{2}:[0-5][0-9]:[0-5][0-9]\\.[0-9]{3}$"));
  return kTime.match(time).hasMatch();
}

QString ChapterEditor::RowText(const Chapter& chapter) { return PadRight(chapter.time, kRowTimeColumn) + chapter.name; }

void ChapterEditor::Add() {
  if (!IsChapterTime(time_->text())) {
    WarnTime();
    return;
  }
  // Appended at the end without sorting; a repeated time or name is accepted.
  const Chapter chapter{time_->text(), name_->text()};
  chapters_.append(chapter);
  list_->addItem(RowText(chapter));
  time_->setFocus();
}

void ChapterEditor::SelectRow(int row) {
  if (row < 0 || row >= chapters_.size()) return;
  // Setting the row quietly keeps the currentRowChanged handler from running SelectRow a second
  // time.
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
  // Unlike Add, the time goes through StoredTime before it is kept.
  chapters_[row] = {StoredTime(time_->text()), name_->text()};
  list_->item(row)->setText(RowText(chapters_[row]));
  // Reloads the boxes from what was stored, and keeps Modify and Delete on.
  SelectRow(row);
}

void ChapterEditor::Delete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // chapters_ loses the row first, so its indices again match list_ after takeItem.
  chapters_.removeAt(row);
  // Removing the current item makes Qt move the current row; quiet_ keeps that neighbouring row
  // from being loaded into the boxes.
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
  // The first row, or no selection, leaves everything as it is.
  if (row <= 0) return;
  chapters_.swapItemsAt(row, row - 1);
  // Only the two texts are rewritten; the selection follows the moved chapter and the boxes are
  // unchanged.
  list_->item(row - 1)->setText(RowText(chapters_[row - 1]));
  list_->item(row)->setText(RowText(chapters_[row]));
  SetCurrentRowQuietly(row - 1);
}

void ChapterEditor::MoveDown() {
  const int row = list_->currentRow();
  // The last row cannot move down; with an empty list, size() - 1 is -1, and row < 0 already
  // returns.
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
  // A cancelled dialog returns an empty path.
  if (path.isEmpty()) return;  // the list on screen stays
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Message(UiText::tr("无法读取章节文件：") + path + QStringLiteral("\n") + file.errorString());
    return;
  }
  const QByteArray bytes = file.readAll();
  // A read can fail after a good open, so the error is checked again.
  if (file.error() != QFileDevice::NoError) {
    Message(UiText::tr("无法读取章节文件：") + path + QStringLiteral("\n") + file.errorString());
    return;
  }
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  // Any of CRLF, CR or LF ends a line, so files written on any platform split alike.
  QStringList lines = DecodeListText(bytes).split(kLineEnd);
  // An empty file leaves one empty line, which is kept for IsChapterList to judge.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // what follows the last line end
  // When IsChapterList refuses the first line, the old list stays and no message is shown.
  if (!IsChapterList(lines.first())) return;                           // not a chapter list: nothing changes

  // Lines pair up as they come (a blank line counts); a last line without its name line is dropped.
  QList<Chapter> loaded;
  // Lines go by twos, 0 with 1, 2 with 3: five lines give two chapters. Each time is the text of
  // the first line from LastEqualsPos on, passed through StoredTime.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
    loaded.append({StoredTime(lines[i].mid(LastEqualsPos(lines[i]))), ChapterNameOf(lines[i + 1])});
  chapters_ = loaded;
  // quiet_ covers the clear, so the lost selection does not reach SelectRow. The boxes and row
  // buttons keep what they showed before.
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
  // Emitted only after the commit has put the whole file in place.
  emit ListSaved(path);
}

void ChapterEditor::ResetBoxes() {
  time_->setText(QString::fromUtf8(kDefaultTime));
  name_->setText(QString::fromUtf8(kDefaultName));
}

void ChapterEditor::WarnTime() {
  dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"),
                   UiText::tr("请按照hh:mm:ss.ccc的格式添加时间"));
  // Only the time box is reset; the typed name stays.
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
  // The QPointer goes null when the editor is destroyed, and the next call then makes a new one.
  // While one is open, a call only brings it to the front and leaves its arguments unused.
  static QPointer<ChapterEditor> open;
  if (open) {
    open->raise();
    open->activateWindow();
    return open;
  }
  open = new ChapterEditor(appDir, dialogs, mainWindow);
  // mainWindow is read here for its opacity, so it must not be null.
  ShowFadedIn(open, fadeIn, mainWindow->windowOpacity());
  return open;
}

}  // namespace tessello
