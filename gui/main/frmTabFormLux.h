#pragma once
// Tessello's main window: it wires its parts (the title strip, the opacity strip, the six tabs, the side panel
// with the media report, the window switches, the popup menus) and holds the start-up sequence, the skin and
// the job frame every tab runs in. The control accessors hand out the parts' controls.
#include "appearance/Captions.h"
#include "appearance/SkinnedWindow.h"
#include "appearance/WindowEffects.h"
#include "main/HelpCommands.h"
#include "main/OpacityStrip.h"
#include "main/ReportBox.h"
#include "main/Settings.h"
#include "main/SidePanel.h"
#include "main/TabStrip.h"
#include "main/TitleStrip.h"
#include "main/WindowSwitches.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "services/Twips.h"

#include <QPixmap>
#include <QSet>
#include <QSystemTrayIcon>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace tessello {

class xpcmdbutton;
class KeyPreview;
class Menus;
struct MenuCommands;
class Runner;
class BusyAnimation;
class CompletionNotice;
class DialogService;
class JobFrame;
class JobProgressPanel;
class ConsoleWindow;
class SoundPlayer;
class TabPage;

class frmTabFormLux : public SkinnedWindow {
  Q_OBJECT
 public:
  static constexpr int kWidthTwips = 11655;
  static constexpr int kHeightTwips = 7170;
  static constexpr int kTabs = kTabCount;

  using PageFactory = std::function<TabPage*(int index, JobContext& context, DialogService& dialogs, QWidget* parent)>;

  // The runner's program folder is <app>. The runner, the dialogs and the sounds are the window's only ways
  // out, so tests can stand in for each. Without a factory the program's own pages are used.
  frmTabFormLux(Runner& runner, DialogService& dialogs, SoundPlayer& sounds, PageFactory pages = {},
                QWidget* parent = nullptr);
  ~frmTabFormLux() override;

  // The window's load: settings, skin, first tab, opacity, shape, stored preferences, scratch files.
  void Load();

  // --- the window's operations ---
  void SelectTab(int index) { tabs_->SelectTab(index); }
  void ApplySkin();
  void ResetHover();
  void ResetOptionLabels();
  void SetOpacityLevel(int level) { opacity_->SetLevel(level); }
  // A click on Image2 (or the menu entry "透明"): shows or hides the five level images and captions.
  void ToggleOpacityStrip() { opacity_->Toggle(); }
  // Runs the job of tab N in the job frame (a click on Co1(N)).
  void RunJob(int tab);
  // The properties button: MediaInfo's report of the current source into Texx and <scratch>/Info.txt.
  void ShowProperties() { side_->ShowProperties(); }
  // The job log in the report box, newest job last (the main menu's "任务记录").
  void ShowJobLog() { side_->ShowJobLog(); }
  // The console window of the side panel's switch; made on first use.
  ConsoleWindow* Console() { return side_->Console(); }
  // A file the program was started with (opened from the desktop): it becomes the source of the tab in front
  // and the current source, which the play button plays, and its report is shown. A file that is not there
  // is named in a message.
  void OpenGivenFile(const QString& file);
  // The player button: asks for the media player and stores its path.
  void ChoosePlayer() { side_->ChoosePlayer(); }
  // The play button: the stored player with the current source as its one argument, or the desktop's own
  // application when no player is chosen.
  void Play() { side_->Play(); }
  // Minimises the window; with the tray switch on (and a tray to show the icon) it hides into the tray.
  void MinimiseWindow() { switches_->Minimise(); }
  // A click on the tray icon: the window comes back and the icon goes.
  void RestoreFromTray() { switches_->RestoreFromTray(); }
  QSystemTrayIcon* cSysTray1() const { return switches_->TrayIcon(); }
  // Whether the desktop has a tray (tests stand in for it).
  void SetTrayAvailable(std::function<bool()> available) { switches_->SetTrayAvailable(std::move(available)); }
  void EndProgram();

  // --- menu switch commands applied at start (the menus themselves come with the popup menus) ---
  void menuCKZ() { switches_->SwitchOnTop(); }  // "窗口保持在最前端"
  bool OnTop() const { return switches_->OnTop(); }
  bool ToTray() const { return switches_->ToTray(); }
  bool FadeIn() const { return switches_->FadeIn(); }
  // The main menu's "其他" entries: the help document, the home page, the version box.
  void OpenHelp() { tessello::OpenHelp(this, dialogs_, appDir_, CurrentLanguage()); }
  void OpenHomePage() { tessello::OpenHomePage(this, dialogs_); }
  void ShowVersion() { tessello::ShowVersion(this, dialogs_); }
  Menus& PopupMenus() { return *menus_; }
  void menuCKTP() { switches_->SwitchTray(); }              // "最小化到系统托盘"
  void menuCDRDC() { switches_->SwitchFade(); }             // "子菜单淡入淡出效果"
  void menuYYFT() { SetLanguage(Language::kTraditional); }  // "繁体中文"
  void menuYYJT() { SetLanguage(Language::kSimplified); }   // "简体中文"
  void menuYYEN() { SetLanguage(Language::kEnglish); }      // "English"
  // Shows every open window in the language, brings Qt's own texts along and stores the choice.
  void SetLanguage(Language language) { switches_->SetLanguage(language); }

  // What ends the program (the close image, Alt+C); tests replace it.
  void SetEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }

  // --- state ---
  int SelectedTab() const { return tabs_->SelectedTab(); }
  int HoveredTab() const { return tabs_->HoveredTab(); }
  int LastSoundedTab() const { return tabs_->LastSoundedTab(); }
  int Zcdtou() const { return opacity_->Zcdtou(); }
  // The language the window speaks (windows opened later take it too).
  Language CurrentLanguage() const { return switches_->CurrentLanguage(); }

  // What outlives a job: the current source, the join list, the serials, the chapter table, ...
  Session& State() { return session_; }
  JobContext& Context() { return context_; }
  Settings& Preferences() { return settings_; }
  BusyAnimation& Animation() { return *animation_; }
  CompletionNotice& Notice() { return *notice_; }
  JobFrame& Frame() { return *frame_; }

  // --- controls ---
  TabPage* picTab(int i) const { return tabs_->Page(i); }
  QLabel* imgTab(int i) const { return tabs_->imgTab(i); }
  QLabel* lblTab(int i) const { return tabs_->lblTab(i); }
  QLabel* lblForm(int i) const { return title_->lblForm(i); }
  QLabel* Go() const { return title_->Go(); }
  QLabel* small() const { return title_->small(); }
  QLabel* Image2() const { return opacity_->Image2(); }
  QLabel* Image3(int i) const { return opacity_->Image3(i); }
  QLabel* Label68(int i) const { return opacity_->Label68(i); }
  ReportBox* Texx() const { return side_->Texx(); }
  QCheckBox* Check1() const { return side_->Check1(); }
  QLabel* La3() const { return side_->La3(); }
  QLineEdit* sText() const { return side_->sText(); }
  xpcmdbutton* cmdbutton2() const { return side_->cmdbutton2(); }
  xpcmdbutton* xpcmdbutton1() const { return side_->xpcmdbutton1(); }
  xpcmdbutton* xpcmdbutton2() const { return side_->xpcmdbutton2(); }

  // Skin pictures, kept for the hover swaps.
  const SkinPictures& Skin() const { return skin_; }

 public slots:
  // The side panel's report box shows a page's MediaInfo report.
  void ShowReport(const QString& report) { side_->ShowReport(report); }
  // The secondary windows a page opens (the mux tab's "↓" buttons).
  void OpenChapterEditor();
  void OpenConverter();

 signals:
  // The right button on the window background: the main popup menu opens here (popup menus come later).
  void MainMenuRequested(QPoint globalPos);
  // The right button on a title label: the control menu.
  void ControlMenuRequested(QPoint globalPos);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // What the popup menus' entries do.
  MenuCommands MenuCommandsOf();
  void BuildTabs(const PageFactory& pages);
  void ConnectPageRequests(TabPage& page);
  void LoadSkin(const QString& folder);
  void ApplyStoredPreferences();
  void ClearScratchFiles();
  // What ends the program unless a test replaces it.
  void EndAtOnce();

  QString appDir_;
  Runner& runner_;
  DialogService& dialogs_;
  SoundPlayer& sounds_;
  Settings settings_;
  Session session_;
  JobContext context_;
  std::function<void()> endProgram_;
  JobProgressPanel* progress_ = nullptr;

  BusyAnimation* animation_;
  CompletionNotice* notice_;
  JobFrame* frame_;
  SkinPictures skin_;

  TabStrip* tabs_ = nullptr;
  TitleStrip* title_ = nullptr;
  WindowSwitches* switches_ = nullptr;
  OpacityStrip* opacity_ = nullptr;
  SidePanel* side_ = nullptr;

  bool firstStart_ = false;  // no Setting.ini yet: the language follows the environment
  Menus* menus_ = nullptr;
  KeyPreview* keyPreview_ = nullptr;
};

}  // namespace tessello
