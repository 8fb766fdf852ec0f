#pragma once
// Tessello's main window: six operation tabs, the side panel with the media report, the title strip with
// its close and minimise images, the start-up sequence and the job frame every tab runs in.
#include "appearance/WindowEffects.h"
#include "main/Settings.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunState.h"
#include "services/Twips.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class xpcmdbutton;

namespace tessello {

class Runner;
class BusyAnimation;
class CompletionNotice;
class DialogService;
class JobFrame;
class SoundPlayer;
class TabPage;

class frmTabFormLux : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 11655;
    static constexpr int kHeightTwips = 7170;
    static constexpr int kTabs = kTabCount;

    using PageFactory = std::function<TabPage*(int index, JobContext& context, DialogService& dialogs, QWidget* parent)>;

    // The runner's program folder is <app>. The runner, the dialogs and the sounds are the window's only ways
    // out, so tests can stand in for each. Without a factory the program's own pages are used.
    frmTabFormLux(Runner& runner, DialogService& dialogs, SoundPlayer& sounds,
                  PageFactory pages = {}, QWidget* parent = nullptr);
    ~frmTabFormLux() override;

    // The window's load: settings, skin, first tab, opacity, shape, stored preferences, scratch files.
    void load();

    // --- the window's operations ---
    void SelectTab(int index);
    void ApplySkin();
    void ResetHover();
    void ResetOptionLabels();
    void SetOpacityLevel(int level);
    // Runs the job of tab N in the job frame (a click on Co1(N)).
    void runJob(int tab);
    // The properties button: MediaInfo's report of the current source into Texx and <app>/Info.txt.
    void showProperties();
    // The player button: asks for the media player and stores its path.
    void choosePlayer();
    void minimiseWindow();
    void endProgram();

    // --- menu switch commands applied at start (the menus themselves come with the popup menus) ---
    void menuCKZ();    // "窗口保持在最前端"
    void menuCKTP();   // "最小化到系统托盘"
    void menuCDRDC();  // "子菜单淡入淡出效果"
    void menuYYFT();   // "繁体中文"
    void menuYYJT();   // "简体中文"

    // What ends the program (the close image, Alt+C); tests replace it.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    // --- state ---
    int selectedTab() const { return m_selectedTab; }
    int hoveredTab() const { return m_hoveredTab; }
    int lastSoundedTab() const { return m_lastSoundedTab; }
    int Zcdtou() const { return m_zcdtou; }

    // What outlives a job: the current source, the join list, the serials, the chapter table, ...
    RunState& state() { return m_state; }
    JobContext& context() { return m_context; }
    Settings& settings() { return m_settings; }
    BusyAnimation& animation() { return *m_animation; }
    CompletionNotice& notice() { return *m_notice; }
    JobFrame& jobFrame() { return *m_frame; }

    // --- controls ---
    TabPage* picTab(int i) const { return m_pages[i]; }
    QLabel* imgTab(int i) const { return m_imgTab[i]; }
    QLabel* lblTab(int i) const { return m_lblTab[i]; }
    QLabel* lblForm(int i) const { return m_lblForm[i]; }
    QLabel* Go() const { return m_go; }
    QLabel* small() const { return m_small; }
    QLabel* Image2() const { return m_image2; }
    QPlainTextEdit* Texx() const { return m_texx; }
    QCheckBox* Check1() const { return m_check1; }
    QLabel* La3() const { return m_la3; }
    QLineEdit* sText() const { return m_sText; }
    xpcmdbutton* cmdbutton2() const { return m_cmdbutton2; }
    xpcmdbutton* xpcmdbutton1() const { return m_xpcmdbutton1; }
    xpcmdbutton* xpcmdbutton2() const { return m_xpcmdbutton2; }

    // Skin pictures, kept for the hover swaps.
    const SkinPictures& skin() const { return m_skin; }

signals:
    // The right button on the window background: the main popup menu opens here (popup menus come later).
    void mainMenuRequested(QPoint globalPos);
    // The right button on a title label: the control menu.
    void controlMenuRequested(QPoint globalPos);
    // The play button: plays the current file with the stored player (the player command comes later).
    void playRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildTitleStrip();
    void buildTabs(const PageFactory& pages);
    void buildSidePanel();
    void LoadSkin(const QString& folder);
    void ShapeWindow();
    void applyStoredPreferences();
    void clearScratchFiles();
    // Key preview: the window sees every key before its controls. Returns true when the key is used up.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    bool previewKey(QObject* watched, const QKeyEvent* key);
    // What ends the program unless a test replaces it.
    void endAtOnce();
    void hoverTab(int index);
    static int toggle(int& counter);

    QString m_appDir;
    Runner& m_runner;
    DialogService& m_dialogs;
    SoundPlayer& m_sounds;
    Settings m_settings;
    RunState m_state;
    JobContext m_context;
    std::function<void()> m_endProgram;

    BusyAnimation* m_animation;
    CompletionNotice* m_notice;
    JobFrame* m_frame;
    SkinPictures m_skin;

    std::array<QLabel*, kTabs> m_imgTab{};
    std::array<QLabel*, kTabs> m_lblTab{};
    std::array<TabPage*, kTabs> m_pages{};
    QStackedWidget* m_stack = nullptr;
    std::array<QLabel*, 2> m_lblForm{};
    QLabel* m_go = nullptr;
    QLabel* m_small = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_picture1 = nullptr;
    QPlainTextEdit* m_texx = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_la3 = nullptr;
    QLineEdit* m_sText = nullptr;
    xpcmdbutton* m_cmdbutton2 = nullptr;
    xpcmdbutton* m_xpcmdbutton1 = nullptr;
    xpcmdbutton* m_xpcmdbutton2 = nullptr;

    int m_selectedTab = 0;
    int m_hoveredTab = 0;
    int m_lastSoundedTab = 0;
    int m_zcdtou = 0;
    int m_onTopSwitch = 0;
    int m_traySwitch = 0;
    int m_fadeSwitch = 0;
    QObject* m_keyPreview = nullptr;
};

}  // namespace tessello
