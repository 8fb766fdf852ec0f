/*
 * Runs the join tab. The page owns the drag-reorder list, the row buttons and their menu twins,
 * and shows the session's join list model directly, so every change to that model re-marks each
 * row against the first through CheckRows. Pressing a row enables the row commands through
 * EnableRowActions, and QC disables them all. Files arrive from the add dialog, by drag and drop,
 * or from an imported list file. MakeJob turns the rows, the output path and the force box into a
 * join job.
 */
#include "operations/join/JoinPage.h"

#include "controls/Colours.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/join/JoinListBox.h"
#include "operations/join/JoinListFile.h"
#include "operations/join/JoinSteps.h"
#include "runner/TextHelpers.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

namespace tessello {

namespace {

// Each filter is a caption and a pattern, each ended by '|'.
const char* const kVideoFilter = "Video(*.MP4)|*.mp4|";
const char* const kListFilter = "*.SYS|*.sys|";

// Adds a captioned entry with the given object name and starting state, and returns it so the
// caller can keep or connect it.
QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption, bool enabled) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromUtf8(name));
  action->setEnabled(enabled);
  return action;
}

bool OpenInFileManager(const QString& folder) {
  // The desktop's own opener gets the folder as one URL: no shell ever reads the path.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace

JoinPage::JoinPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(JoinLayout(), context, dialogs, parent), openFolder_(OpenInFileManager) {
  hoverArea_ = Control<QLabel>("Label62");
  // Mouse moves over the hover area reach eventFilter, which turns the force caption back.
  hoverArea_->installEventFilter(this);

  list_ = new JoinListBox(this);
  list_->setObjectName(QStringLiteral("Lst_data"));
  list_->setGeometry(TwipsRect(360, 1560, 5160, 2190));  // the list box is the page's own kind, not a table row
  PaintRole(list_, QPalette::Base, kBoxColour);
  PaintRole(list_, QPalette::Text, kHoverCaption);
  // The view shows the session's model itself, the same model whose signals re-run CheckRows
  // below.
  list_->setModel(&Rows());

  up_ = Control<xpcmdbutton>("up");
  down_ = Control<xpcmdbutton>("down");
  del_ = Control<xpcmdbutton>("Del");
  load_ = Control<xpcmdbutton>("load");
  save_ = Control<xpcmdbutton>("save");
  // Up, down and delete start disabled until a row is pressed; load and save start enabled.
  for (xpcmdbutton* button : {up_, down_, del_}) button->setEnabled(false);

  force_ = Control<QCheckBox>("Check1(2)");
  force_->setChecked(true);
  force_->installEventFilter(this);
  forceLabel_ = Control<QLabel>("La3(2)");

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menuBG"));
  // The row entries begin disabled and follow their buttons through EnableRowActions. Clear,
  // import and export are not disabled anywhere in this page.
  menuBGS_ = MenuEntry(menu_, "menuBGS", UiText::tr("上移文件"), false);
  menuBGX_ = MenuEntry(menu_, "menuBGX", UiText::tr("下移文件"), false);
  menuBGSC_ = MenuEntry(menu_, "menuBGSC", UiText::tr("删除文件"), false);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG3"));
  QAction* clearEntry = MenuEntry(menu_, "menuBGQ", UiText::tr("清空列表"), true);
  QAction* importEntry = MenuEntry(menu_, "menuBGDR", UiText::tr("导入列表....."), true);
  QAction* exportEntry = MenuEntry(menu_, "menuBGDC", UiText::tr("导出列表....."), true);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG4"));
  menuBLLWJ_ = MenuEntry(menu_, "menuBLLWJ", UiText::tr("浏览文件夹"), false);
  menuBWJSX_ = MenuEntry(menu_, "menuBWJSX", UiText::tr("所选文件属性"), false);

  connect(AddButton(), &xpcmdbutton::Click, this, &JoinPage::AddFile);
  connect(OutputButton(), &xpcmdbutton::Click, this, &JoinPage::ChooseOutput);
  connect(up_, &xpcmdbutton::Click, this, &JoinPage::MoveUp);
  connect(down_, &xpcmdbutton::Click, this, &JoinPage::MoveDown);
  connect(del_, &xpcmdbutton::Click, this, &JoinPage::DeleteRow);
  connect(load_, &xpcmdbutton::Click, this, &JoinPage::ImportList);
  connect(save_, &xpcmdbutton::Click, this, &JoinPage::ExportList);
  connect(menuBGS_, &QAction::triggered, this, &JoinPage::MoveUp);
  connect(menuBGX_, &QAction::triggered, this, &JoinPage::MoveDown);
  connect(menuBGSC_, &QAction::triggered, this, &JoinPage::DeleteRow);
  connect(clearEntry, &QAction::triggered, this, &JoinPage::ClearList);
  connect(importEntry, &QAction::triggered, this, &JoinPage::ImportList);
  connect(exportEntry, &QAction::triggered, this, &JoinPage::ExportList);
  connect(menuBLLWJ_, &QAction::triggered, this, &JoinPage::BrowseFolder);
  connect(menuBWJSX_, &QAction::triggered, this, &JoinPage::ShowProperties);
  connect(list_, &JoinListBox::RowPressed, this, &JoinPage::PressRow);
  connect(list_, &JoinListBox::RowReleased, this, &JoinPage::ReleaseRow);
  // The menu opens at the global point of the right press.
  connect(list_, &JoinListBox::MenuRequested, this, [this](const QPoint& at) { menu_->popup(at); });
  connect(list_, &JoinListBox::FilesDropped, this, &JoinPage::DropFiles);
  // However the list changes (added, moved, deleted, loaded), every row is measured by the first again.
  QStringListModel& rows = Rows();
  connect(&rows, &QAbstractItemModel::rowsInserted, this, &JoinPage::CheckRows);
  connect(&rows, &QAbstractItemModel::rowsRemoved, this, &JoinPage::CheckRows);
  connect(&rows, &QAbstractItemModel::rowsMoved, this, &JoinPage::CheckRows);
  connect(&rows, &QAbstractItemModel::dataChanged, this, &JoinPage::CheckRows);
  connect(&rows, &QAbstractItemModel::modelReset, this, &JoinPage::CheckRows);
  connect(&rows, &QAbstractItemModel::layoutChanged, this, &JoinPage::CheckRows);
  // One call at construction marks any rows already in the session's list.
  CheckRows();
}

void JoinPage::CheckRows() {
  const QStringList files = Files();
  const SourceFacts facts = Facts();
  // Facts are cached per path. A path seen before reuses its stored result, a new path is looked
  // up once, and paths no longer listed drop out of the cache. Blank paths are never looked up and
  // stay unmarked.
  QHash<QString, std::optional<JoinFacts>> known;
  for (const QString& file : files) {
    if (file.trimmed().isEmpty() || known.contains(file)) continue;
    known.insert(file, facts_.contains(file) ? facts_.value(file) : facts.JoinFactsOf(file));
  }
  facts_ = known;
  // The first row is the reference. When its facts are unknown, later MP4 rows stay unmarked.
  const std::optional<JoinFacts> first = files.isEmpty() ? std::nullopt : facts_.value(files.first());
  QList<JoinListBox::RowMark> marks;
  for (qsizetype row = 0; row < files.size(); ++row) {
    const std::optional<JoinFacts> mine = facts_.value(files[row]);
    using enum JoinListBox::RowCheck;
    if (!mine) {
      marks.append(JoinListBox::RowMark{});  // MediaInfo could not tell: no mark rather than a wrong one
    } else if (mine->container != QLatin1String("MPEG-4")) {
      marks.append({kDiffers, UiText::tr("不是 MP4 文件，而是 %1 文件，不能合并。").arg(mine->container)});
    } else if (row == 0) {
      marks.append({kFirst, UiText::tr("其他文件都与这个文件比较：视频、音频和轨道要与它一致。")});
    } else if (!first) {
      marks.append(JoinListBox::RowMark{});
    } else if (const QString differences = JoinDifferences(*first, *mine); differences.isEmpty()) {
      marks.append({kMatches, UiText::tr("与第一个文件一致。")});
    } else {
      marks.append({kDiffers, UiText::tr("与第一个文件不同：%1").arg(differences)});
    }
  }
  list_->SetMarks(marks);
}

QStringListModel& JoinPage::Rows() const { return Shared().JoinList(); }

QStringList JoinPage::Files() const { return Shared().JoinFiles(); }

std::unique_ptr<TabJob> JoinPage::MakeJob() {
  // The job gets the file list as it stands now, together with the output path and the force box's
  // state.
  return std::make_unique<JoinJob>(JoinRecord{Files(), OutputBox()->text(), force_->isChecked()});
}

// Start needs at least one row and an output path; a list of blank lines still counts as rows.
bool JoinPage::ReadyToStart() const { return !Files().isEmpty() && !OutputBox()->text().isEmpty(); }

void JoinPage::LockForJob() {
  TabPage::LockForJob();
  list_->setEnabled(false);
  load_->setEnabled(false);
  // The row commands are disabled so that no row can move or be deleted during the job.
  QC();
}

void JoinPage::Unlock() {
  TabPage::Unlock();
  list_->setEnabled(true);
  load_->setEnabled(true);
}

void JoinPage::Reset() {
  TabPage::Reset();
  list_->setEnabled(true);
  load_->setEnabled(true);
  // Reset empties the session's join list as well as the page's own selection state.
  Shared().SetJoinFiles({});
  list_->setCurrentRow(-1);
  QC();
  joinRow_ = -1;
  fileFolder_.clear();
}

void JoinPage::ResetOptionLabels() { ShowHovered(forceLabel_, false); }

void JoinPage::DeleteKeyPressed() {
  // The window passes the key to every page; only the join list in front takes it.
  if (del_->isEnabled() && isVisible()) DeleteRow();
}

void JoinPage::WindowBackgroundPressed() {
  // A press on the window background returns focus to the list only while a row is picked on the
  // visible join page.
  if (del_->isEnabled() && isVisible()) list_->setFocus();
}

void JoinPage::mousePressEvent(QMouseEvent* event) {
  WindowBackgroundPressed();
  TabPage::mousePressEvent(event);
}

bool JoinPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    // Moving over the force box shows its caption hovered, and moving over the bare page area
    // turns it back.
    if (watched == force_) ShowHovered(forceLabel_, true);
    if (watched == hoverArea_) ShowHovered(forceLabel_, false);
  }
  return TabPage::eventFilter(watched, event);
}

void JoinPage::QC() { EnableRowActions(false, false, false); }

// Each button always shares its state with its menu entry; browse folder and properties follow
// delete.
void JoinPage::EnableRowActions(bool up, bool down, bool others) {
  up_->setEnabled(up);
  menuBGS_->setEnabled(up);
  down_->setEnabled(down);
  menuBGX_->setEnabled(down);
  del_->setEnabled(others);
  menuBGSC_->setEnabled(others);
  menuBWJSX_->setEnabled(others);
  menuBLLWJ_->setEnabled(others);
}

void JoinPage::AppendFile(const QString& path) {
  const int row = Rows().rowCount();
  // Inserting first and setting the data second emits rowsInserted with an empty row, then
  // dataChanged with the path. CheckRows therefore runs twice, and the second run sees the path.
  Rows().insertRows(row, 1);
  Rows().setData(Rows().index(row), path);
}

void JoinPage::Warn(const QString& text) {
  Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), text);
}

void JoinPage::AddFile() { TakeSource(AskOpen(QString::fromLatin1(kVideoFilter), OnCancel::kEmptied)); }

void JoinPage::TakeSource(const QString& file) {
  Shared().CurrentSource = file;
  SourceBox()->setText(file);
  // An empty path, as from a cancelled dialog, hides both the source box and the start button.
  if (file.isEmpty()) {
    SourceBox()->hide();
    StartButton()->hide();
    return;
  }
  AppendFile(file);
  // The source box is shown when the first row arrives; later adds only change its text.
  if (Rows().rowCount() == 1) SourceBox()->show();
  if (!OutputBox()->text().isEmpty()) StartButton()->show();
}

void JoinPage::ChooseOutput() {
  // A cancelled dialog gives back the name it held, empty after a tab change or reset.
  ShowPath(OutputBox(), AskSave(QString::fromLatin1(kVideoFilter), OnCancel::kLastName));
}

bool JoinPage::LoadJoinList(const QString& path) {
  const JoinListText read = ReadJoinList(path);
  if (!read.error.isEmpty()) {
    Warn(read.error);
    return false;
  }
  // The loaded lines replace the whole list, empty lines included, and the picked row is
  // forgotten.
  Shared().SetJoinFiles(read.lines);
  list_->setCurrentRow(-1);
  QC();
  joinRow_ = -1;
  // The source box shows the last loaded path, as it does after adding files.
  const QString last = Files().isEmpty() ? QString() : Files().last();
  SourceBox()->setText(last);
  SourceBox()->setVisible(!Files().isEmpty());
  UpdateStartButton();
  return true;
}

void JoinPage::ImportList() {
  const QString path = Dialogs().OpenFile(this, QString(), WithAllFiles(QString::fromLatin1(kListFilter)));
  if (!path.isEmpty()) LoadJoinList(path);
  // The row commands end disabled whether the import happened, was cancelled or failed.
  QC();
}

void JoinPage::ExportList() {
  const QString path = Dialogs().SaveFile(this, QString(), WithAllFiles(QString::fromLatin1(kListFilter)));
  if (path.isEmpty()) return;
  // Failures come from WriteJoinList as a message, and the message is shown as a warning.
  if (const QString error = WriteJoinList(path, Files()); !error.isEmpty()) Warn(error);
}

void JoinPage::DropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // A list file dropped first is loaded once; the MP4 files dropped with it follow its lines.
  if (LowerExtension(paths.first()) == QStringLiteral("sys") && !LoadJoinList(paths.first())) return;
  for (const QString& path : paths) {
    // A .sys file anywhere but first is skipped, as is every path whose extension is not mp4.
    if (LowerExtension(path) == QStringLiteral("mp4")) AppendFile(path);
  }
  // When nothing was dropped or loaded, the start button and the current source are left as they
  // were.
  if (Files().isEmpty()) return;
  if (!OutputBox()->text().isEmpty()) StartButton()->show();
  Shared().CurrentSource = Files().last();
}

void JoinPage::BrowseFolder() {
  // fileFolder_ is set only when a row is pressed. A path with no separator leaves it empty, so
  // nothing opens.
  if (fileFolder_.isEmpty()) return;
  if (!openFolder_(fileFolder_)) Warn(UiText::tr("无法在文件管理器中打开文件夹：%1").arg(fileFolder_));
}

// joinRow_ is the row last picked or moved, or -1 when none; Facts builds the report for it.
void JoinPage::ShowProperties() { emit PropertiesReported(Facts().JoinEntryReport(Shared(), joinRow_)); }

}  // namespace tessello
