#include "main/frmTabFormLux.h"

#include "appearance/Captions.h"
#include "dialogs/ChapterEditor.h"
#include "dialogs/ChapterPicker.h"
#include "dialogs/ConverterFrontEnd.h"
#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "main/HelpCommands.h"
#include "main/JobFrame.h"
#include "main/JobProgressPanel.h"
#include "main/KeyPreview.h"
#include "main/Menus.h"
#include "operations/common/TabPage.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/SkinPictureFile.h"
#include "services/TextFiles.h"
#include "services/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tessello {

namespace {

// Runs one start-up step; a failing step is skipped and the start-up goes on.
template <typename Step>
void startupStep(Step&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

frmTabFormLux::frmTabFormLux(Runner& runner, DialogService& dialogs, SoundPlayer& sounds, PageFactory pages,
                             QWidget* parent)
    : SkinnedWindow(parent, Qt::FramelessWindowHint | Qt::Window),
      appDir_(runner.AppDir()),
      runner_(runner),
      dialogs_(dialogs),
      sounds_(sounds),
      settings_(runner.Folders().settings),
      context_(runner, session_),
      endProgram_([this] { EndAtOnce(); }) {
  firstStart_ = !settings_.Exists();
  setObjectName(QStringLiteral("frmTabFormLux"));
  setWindowTitle(QStringLiteral("Tessello"));
  setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
  setMouseTracking(true);

  const QIcon icon(QStringLiteral(":/form/tessello.png"));
  setWindowIcon(icon);
  animation_ = new BusyAnimation(this);
  QList<QPixmap> frames;  // Image4(0..11), kept with the form
  for (int i = 0; i < BusyAnimation::kFrames; ++i)
    frames.append(
        LoadSkinPixmap(QStringLiteral(":/form/busy%1.png").arg(i, 2, 10, QLatin1Char('0')), SkinPixelRatio()));
  animation_->SetFrames(frames);
  notice_ = new CompletionNotice(appDir_, this, sounds_, this);
  notice_->SetIcon(icon);
  frame_ = new JobFrame(context_, dialogs_, *animation_, *notice_, this, this);
  // The window's jobs go to the log the command line writes and the side panel shows.
  frame_->SetJobLogFolder(runner.Folders().scratch);
  switches_ = new WindowSwitches(*this, settings_, icon, [this](QPoint at) { emit MainMenuRequested(at); });

  // minimise, end, hover reset, control menu
  title_ = new TitleStrip(*this, skin_, sounds_, appDir_,
                          {[this] { MinimiseWindow(); }, [this] { EndProgram(); }, [this] { ResetHover(); },
                           [this](QPoint at) { emit ControlMenuRequested(at); }});
  opacity_ = new OpacityStrip(*this, skin_, settings_);
  menus_ = new Menus(*this, MenuCommandsOf());
  connect(this, &frmTabFormLux::MainMenuRequested, this, [this](QPoint at) { menus_->MainMenu()->popup(at); });
  connect(this, &frmTabFormLux::ControlMenuRequested, this, [this](QPoint at) { menus_->ControlMenu()->popup(at); });
  BuildTabs(pages ? pages : PageFactory(MakeTabPage));
  side_ = new SidePanel(*this, runner_, dialogs_, settings_, context_);
  side_->SetFocusTarget(tabs_->Page(0));
  side_->FollowJobs(*frame_);
  progress_ = new JobProgressPanel(side_->Picture1());
  progress_->setGeometry(side_->Texx()->geometry());
  frame_->SetProgressPanel(progress_);

  // Key preview: keys reach the window before the control that has the focus.
  keyPreview_ = new KeyPreview(*this, {[this] { MinimiseWindow(); }, [this] { EndProgram(); },
                                       [this] {
                                         for (TabPage* page : tabs_->Pages()) page->DeleteKeyPressed();
                                       },
                                       [this] { return frame_->CancelInnermost(); }});
}

frmTabFormLux::~frmTabFormLux() { delete keyPreview_; }  // no key reaches a half-destroyed window

MenuCommands frmTabFormLux::MenuCommandsOf() {
  MenuCommands c;
  c.toggleOpacityStrip = [this] { ToggleOpacityStrip(); };
  c.setLanguage = [this](Language language) { SetLanguage(language); };
  c.switchOnTop = [this] { menuCKZ(); };
  c.switchTray = [this] { menuCKTP(); };
  c.switchFade = [this] { menuCDRDC(); };
  c.showProperties = [this] { ShowProperties(); };
  c.showJobLog = [this] { ShowJobLog(); };
  c.openHelp = [this] { OpenHelp(); };
  c.openHomePage = [this] { OpenHomePage(); };
  c.showVersion = [this] { ShowVersion(); };
  c.minimise = [this] { MinimiseWindow(); };
  c.endProgram = [this] { EndProgram(); };
  c.language = [this] { return CurrentLanguage(); };
  c.onTop = [this] { return OnTop(); };
  c.toTray = [this] { return ToTray(); };
  c.fadeIn = [this] { return FadeIn(); };
  return c;
}

// ---------------------------------------------------------------------------------------------- layout

void frmTabFormLux::BuildTabs(const PageFactory& pages) {
  tabs_ = new TabStrip(*this, skin_, sounds_, appDir_,
                       [&](int i, QWidget* stack) { return pages(i, context_, dialogs_, stack); });
  for (int i = 0; i < kTabs; ++i) {
    TabPage* page = tabs_->Page(i);
    animation_->SetImage(i, page->BusyImage());
    connect(page, &TabPage::StartRequested, this, &frmTabFormLux::RunJob);
    ConnectChapterPicker(*page, this, appDir_, [this] { return FadeIn(); });
    ConnectPageRequests(*page);
    connect(page, &TabPage::ClearRequested, this, [this](int tab) {
      side_->Texx()->clear();
      tabs_->Page(tab)->Reset();
    });
  }
}

// What a page may ask of the window (the window knows no particular tab): a report for the side panel, the
// chapter editor, the timecode converter.
void frmTabFormLux::ConnectPageRequests(TabPage& page) {
  connect(&page, &TabPage::PropertiesReported, this, &frmTabFormLux::ShowReport);
  connect(&page, &TabPage::ChapterEditorRequested, this, &frmTabFormLux::OpenChapterEditor);
  connect(&page, &TabPage::ConverterRequested, this, &frmTabFormLux::OpenConverter);
}

void frmTabFormLux::OpenChapterEditor() {
  QWidget* editor = ShowChapterEditor(appDir_, dialogs_, this, FadeIn());
  if (editor) ShowInLanguage(editor, CurrentLanguage());
}

void frmTabFormLux::OpenConverter() {
  QWidget* converter = ShowConverterFrontEnd(runner_, dialogs_, this, FadeIn());
  if (converter) ShowInLanguage(converter, CurrentLanguage());
}

// ---------------------------------------------------------------------------------------------- start-up

void frmTabFormLux::Load() {
  const int TouMin = settings_.TouMin();
  startupStep([&] { ApplySkin(); });
  startupStep([&] { SelectTab(0); });
  startupStep([&] { SetOpacityLevel(TouMin - 1); });
  startupStep([&] { ShapeToSkin(); });
  // The join list's entry count and the option buttons' colours belong to their pages.
  startupStep([&] { opacity_->ShowClosed(); });
  startupStep([&] { ApplyStoredPreferences(); });
  startupStep([&] { ClearScratchFiles(); });

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void frmTabFormLux::ApplyStoredPreferences() {
  if (settings_.QianDuan()) menuCKZ();
  if (settings_.TuoPan()) menuCKTP();
  SetLanguage(firstStart_ ? LanguageForLocale(EnvironmentLocale()) : settings_.StoredLanguage());
  if (settings_.DanRu()) menuCDRDC();
  side_->SetPlayerPath(settings_.PlayercPath());
}

void frmTabFormLux::ClearScratchFiles() {
  cleartxt(context_.ScratchPath(QStringLiteral("chapterB.txt")));
  cleartxt(context_.ScratchPath(QStringLiteral("Info.txt")));
}

// ---------------------------------------------------------------------------------------------- skin

void frmTabFormLux::ApplySkin() {
  LoadSkin(QStringLiteral("SKIN"));
  SelectTab(tabs_->HoveredTab());
  ResetHover();
}

void frmTabFormLux::LoadSkin(const QString& folder) {
  skin_ = tessello::LoadSkin(appDir_, folder);
  SetSkinPicture(skin_.back);
  title_->ApplySkin();
  side_->Picture1()->setPixmap(skin_.Picture1);
  tabs_->ApplySkin();
}

// ---------------------------------------------------------------------------------------------- hovers

void frmTabFormLux::ResetHover() {
  title_->ResetHover();
  // The chapter-table button of the split page shows chaptergy1 once that page is built.
  ResetOptionLabels();
  tabs_->ResetHover();
}

void frmTabFormLux::ResetOptionLabels() {
  side_->ResetOptionLabel();
  // The pages' own option and check captions (La1, La2, La3(1..2)) and the cover box.
  for (TabPage* page : tabs_->Pages()) page->ResetOptionLabels();
}

// ---------------------------------------------------------------------------------------------- jobs

void frmTabFormLux::RunJob(int tab) {
  if (tab >= 0 && tab < kTabs) frame_->Run(*tabs_->Page(tab));
}

void frmTabFormLux::OpenGivenFile(const QString& file) {
  if (!QFileInfo(file).isFile()) {
    dialogs_.Message(this, QMessageBox::Warning, QStringLiteral("Tessello"),
                     UiText::tr("找不到要打开的文件：%1").arg(file));
    return;
  }
  // The tab in front takes it as its "+" would, so that an output is all Start still waits for.
  tabs_->Page(SelectedTab())->TakeSource(file);
  session_.CurrentSource = file;
  ShowProperties();
}

// ---------------------------------------------------------------------------------------------- window commands

void frmTabFormLux::changeEvent(QEvent* event) {
  // Minimised by the window manager or the control menu: hide once the state change has run its course.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
    QTimer::singleShot(0, this, [this] {
      if (windowState() & Qt::WindowMinimized) switches_->GoToTrayIfSwitched();
    });
  SkinnedWindow::changeEvent(event);
}

void frmTabFormLux::EndAtOnce() {
  if (frame_->RunningJobs() == 0) {
    QCoreApplication::exit(0);
    return;
  }
  const QMessageBox::StandardButton answer =
      dialogs_.Message(this, QMessageBox::Question, QStringLiteral("Tessello"),
                       UiText::tr("有任务正在运行。要取消它并退出吗？\n取消后，它生成的文件会被删除，原有的文件不变。"),
                       QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  // A job waits for its tool in an event loop: the program ends once every job has stopped its tool and
  // removed what it made, never while a tool still writes.
  frame_->CancelAllThen([this] {
    notice_->RemoveIcon();
    QCoreApplication::exit(0);
  });
}

void frmTabFormLux::EndProgram() {
  if (endProgram_) endProgram_();
}

// Closed from outside (the window manager's close, the task bar): closing the main window ends the program. The
// application does not quit by itself when its last window closes, since the window hides into the tray.
void frmTabFormLux::closeEvent(QCloseEvent* event) {
  event->ignore();
  EndProgram();
}

void frmTabFormLux::mouseMoveEvent(QMouseEvent* event) {
  ResetHover();
  SkinnedWindow::mouseMoveEvent(event);
}

void frmTabFormLux::mousePressEvent(QMouseEvent* event) {
  for (TabPage* page : tabs_->Pages()) page->WindowBackgroundPressed();
  if (event->button() == Qt::RightButton) emit MainMenuRequested(event->globalPosition().toPoint());
  SkinnedWindow::mousePressEvent(event);
}

}  // namespace tessello
