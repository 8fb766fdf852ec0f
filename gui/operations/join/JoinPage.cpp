#include "operations/join/JoinPage.h"

#include "commands/MediaProperties.h"
#include "controls/FittedLabel.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunState.h"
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
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

namespace tessello {

namespace {

const char* const kVideoFilter = "Video(*.MP4)|*.mp4|";
const char* const kListFilter = "*.SYS|*.sys|";
const QColor kDarkGrey(64, 64, 64);

xpcmdbutton* SmallButton(QWidget* page, const char* name, const QString& caption, int x, bool enabled) {
  auto* button = new xpcmdbutton(caption, page);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(TwipsRect(x, 3735, 195, 195));
  button->setEnabled(enabled);
  return button;
}

QFrame* Line(QWidget* page, const char* name, const QRect& place) {
  auto* line = new QFrame(page);
  line->setObjectName(QString::fromUtf8(name));
  line->setGeometry(place);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, kDarkGrey);
  line->setPalette(palette);
  return line;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption, bool enabled) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromUtf8(name));
  action->setEnabled(enabled);
  return action;
}

// "All files" ends every filter of the page; made as the dialog opens, in the language in use then.
QString WithAllFiles(const char* filter) {
  return QString::fromLatin1(filter) + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*");
}

bool OpenInFileManager(const QString& folder) {
  // The desktop's own opener gets the folder as one URL: no shell ever reads the path.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace

JoinPage::JoinPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(TabLayout(1), context, dialogs, parent), openFolder_(OpenInFileManager) {
  // Label62: an invisible strip over the lower part of the page that turns the force caption black
  // again; it lies below every other control.
  hoverArea_ = new QLabel(this);
  hoverArea_->setObjectName(QStringLiteral("Label62"));
  hoverArea_->setGeometry(TwipsRect(0, 2880, 6015, 2040));
  hoverArea_->setMouseTracking(true);
  hoverArea_->installEventFilter(this);
  hoverArea_->lower();

  heading_ = new QLabel(UiText::tr("将2个或多个MP4文件并成一个文件："), this);
  heading_->setObjectName(QStringLiteral("Lab1(10)"));
  heading_->move(Twips(360), Twips(960));
  FitToCaption(heading_);

  list_ = new JoinListBox(this);
  list_->setObjectName(QStringLiteral("Lst_data"));
  list_->setGeometry(TwipsRect(360, 1560, 5160, 2190));
  QPalette listColours = list_->palette();
  listColours.setColor(QPalette::Base, QColor(192, 192, 255));
  listColours.setColor(QPalette::Text, kDarkGrey);
  list_->setPalette(listColours);

  Line(this, "Line1", QRect(Twips(360), Twips(3930), Twips(5520) - Twips(360) + 1, 1));
  Line(this, "Line2", QRect(Twips(360), Twips(3680), 1, Twips(3940) - Twips(3680)));
  Line(this, "Line3", QRect(Twips(5505), Twips(3680), 1, Twips(3940) - Twips(3680)));

  up_ = SmallButton(this, "up", QStringLiteral("↑"), 840, false);
  down_ = SmallButton(this, "down", QStringLiteral("↓"), 1080, false);
  del_ = SmallButton(this, "Del", QStringLiteral("D"), 4320, false);
  load_ = SmallButton(this, "load", QStringLiteral("L"), 4560, true);
  save_ = SmallButton(this, "save", QStringLiteral("S"), 4800, true);

  force_ = new QCheckBox(this);
  force_->setObjectName(QStringLiteral("Check1(2)"));
  force_->setGeometry(TwipsRect(360, 4200, 255, 255));
  force_->setToolTip(UiText::tr("强制合并不一致的档案（如不同的帧率、AR等等）"));
  force_->setChecked(true);
  force_->setMouseTracking(true);
  force_->installEventFilter(this);
  forceLabel_ = new QLabel(UiText::tr("强制合并视频文件"), this);
  forceLabel_->setObjectName(QStringLiteral("La3(2)"));
  forceLabel_->move(Twips(840), Twips(4220));
  FitToCaption(forceLabel_);
  forceLabel_->setToolTip(force_->toolTip());
  SetTextColour(forceLabel_, Qt::black);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menuBG"));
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
  connect(list_, &JoinListBox::MenuRequested, this, [this](const QPoint& at) { menu_->popup(at); });
  connect(list_, &JoinListBox::FilesDropped, this, &JoinPage::DropFiles);

  ShowList();
}

QStringList& JoinPage::Files() const { return Context().State().JoinFiles; }

std::unique_ptr<TabJob> JoinPage::MakeJob() {
  return std::make_unique<JoinJob>(JoinRecord{Files(), OutputBox()->text(), force_->isChecked()});
}

bool JoinPage::ReadyToStart() const { return !Files().isEmpty() && !OutputBox()->text().isEmpty(); }

void JoinPage::LockForJob() {
  TabPage::LockForJob();
  list_->setEnabled(false);
  load_->setEnabled(false);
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
  Files().clear();
  ShowList();
  QC();
  joinRow_ = -1;
  fileFolder_.clear();
}

void JoinPage::ResetOptionLabels() { SetTextColour(forceLabel_, Qt::black); }

void JoinPage::DeleteKeyPressed() {
  // The window passes the key to every page; only the join list in front takes it.
  if (del_->isEnabled() && isVisible()) DeleteRow();
}

void JoinPage::WindowBackgroundPressed() {
  if (del_->isEnabled() && isVisible()) list_->setFocus();
}

void JoinPage::mousePressEvent(QMouseEvent* event) {
  WindowBackgroundPressed();
  TabPage::mousePressEvent(event);
}

bool JoinPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (watched == force_) SetTextColour(forceLabel_, kDarkGrey);
    if (watched == hoverArea_) SetTextColour(forceLabel_, Qt::black);
  }
  return TabPage::eventFilter(watched, event);
}

void JoinPage::QC() { EnableRowActions(false, false, false); }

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

void JoinPage::ShowList() {
  list_->clear();
  list_->addItems(Files());
  list_->setCurrentRow(-1);
}

void JoinPage::AppendFile(const QString& path) {
  Files().append(path);
  list_->addItem(path);
}

void JoinPage::Warn(const QString& text) {
  Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), text);
}

void JoinPage::AddFile() {
  const QString file = Dialogs().OpenFile(this, QString(), WithAllFiles(kVideoFilter));
  Context().State().CurrentSource = file;
  SourceBox()->setText(file);
  if (file.isEmpty()) {
    SourceBox()->hide();
    StartButton()->hide();
    return;
  }
  AppendFile(file);
  if (Files().size() == 1) SourceBox()->show();
  if (!OutputBox()->text().isEmpty()) StartButton()->show();
}

void JoinPage::ChooseOutput() {
  QString output = Dialogs().SaveFile(this, QString(), WithAllFiles(kVideoFilter));
  if (output.isEmpty()) output = OutputBox()->text();  // a cancelled dialog keeps the name it held
  ShowPath(OutputBox(), output);
}

bool JoinPage::LoadJoinList(const QString& path) {
  const JoinListText read = ReadJoinList(path);
  if (!read.error.isEmpty()) {
    Warn(read.error);
    return false;
  }
  Files() = read.lines;
  ShowList();
  QC();
  joinRow_ = -1;
  const QString last = Files().isEmpty() ? QString() : Files().last();
  SourceBox()->setText(last);
  SourceBox()->setVisible(!Files().isEmpty());
  UpdateStartButton();
  return true;
}

void JoinPage::ImportList() {
  const QString path = Dialogs().OpenFile(this, QString(), WithAllFiles(kListFilter));
  if (!path.isEmpty()) LoadJoinList(path);
  QC();
}

void JoinPage::ExportList() {
  const QString path = Dialogs().SaveFile(this, QString(), WithAllFiles(kListFilter));
  if (path.isEmpty()) return;
  if (const QString error = WriteJoinList(path, Files()); !error.isEmpty()) Warn(error);
}

void JoinPage::DropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // A list file dropped first is loaded once; the MP4 files dropped with it follow its lines.
  if (LowerExtension(paths.first()) == QStringLiteral("sys") && !LoadJoinList(paths.first())) return;
  for (const QString& path : paths) {
    if (LowerExtension(path) == QStringLiteral("mp4")) AppendFile(path);
  }
  if (Files().isEmpty()) return;
  if (!OutputBox()->text().isEmpty()) StartButton()->show();
  Context().State().CurrentSource = Files().last();
}

void JoinPage::BrowseFolder() {
  if (fileFolder_.isEmpty()) return;
  if (!openFolder_(fileFolder_)) Warn(UiText::tr("无法在文件管理器中打开文件夹：%1").arg(fileFolder_));
}

void JoinPage::ShowProperties() {
  const QString report = WJSX(Context().runner(), Context().State().CurrentSource, Files(), joinRow_);
  emit PropertiesReported(report);
}

}  // namespace tessello
