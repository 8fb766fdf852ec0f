#include "main/frmTabFormLux.h"

#include "controls/xpcmdbutton.h"
#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "services/DialogService.h"
#include "main/JobFrame.h"
#include "services/SoundPlayer.h"
#include "services/TextFiles.h"
#include "operations/common/TabPage.h"
#include "operations/TabPages.h"
#include "commands/MediaProperties.h"
#include "runner/Runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>

#include <cstdio>
#include <cstdlib>

namespace tessello {

namespace {

// Colours of the window's labels.
const QColor kHoverColour(0x40, 0x40, 0x40);
const QColor kSelectedTabColour(0x80, 0x80, 0x80);

constexpr std::array<int, kTabCount> kTabLeft = {840, 2280, 3720, 5160, 6600, 8040};
constexpr int kTabTopSelected = 70;
constexpr int kTabTopOther = 100;

// Alpha of opacity levels 0 (60 %) to 4 (100 %).
constexpr std::array<int, 5> kLevelAlpha = {153, 179, 204, 230, 255};

void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* makeImage(QWidget* parent, const QString& name, const QString& tip, int x, int y)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setToolTip(tip);
    image->move(twips(x), twips(y));
    image->setMouseTracking(true);
    return image;
}

// Key preview: sees every key of the application before the control it is meant for. A filter of its own, so
// that the window's per-control mouse handling (an object filter) is not also run for every object's events.
class KeyPreview final : public QObject {
public:
    KeyPreview(QObject* parent, std::function<bool(QObject*, QKeyEvent*)> preview)
        : QObject(parent), m_preview(std::move(preview))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_preview(watched, static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QObject*, QKeyEvent*)> m_preview;
};

// Runs one start-up step; a failing step is skipped and the start-up goes on.
template <typename Step>
void startupStep(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

frmTabFormLux::frmTabFormLux(Runner& runner, DialogService& dialogs, SoundPlayer& sounds,
                             PageFactory pages, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window),
      m_appDir(runner.AppDir()),
      m_runner(runner),
      m_dialogs(dialogs),
      m_sounds(sounds),
      m_settings(m_appDir),
      m_context(runner, m_state),
      m_endProgram([this] { endAtOnce(); })
{
    setObjectName(QStringLiteral("frmTabFormLux"));
    setWindowTitle(QStringLiteral("Tessello"));
    setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
    setMouseTracking(true);

    const QIcon icon(QStringLiteral(":/form/tessello.png"));
    setWindowIcon(icon);
    m_animation = new BusyAnimation(this);
    QList<QPixmap> frames;  // Image4(0..11), kept with the form
    for (int i = 0; i < BusyAnimation::kFrames; ++i)
        frames.append(QPixmap(QStringLiteral(":/form/busy%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    m_animation->setFrames(frames);
    m_notice = new CompletionNotice(m_appDir, this, m_sounds, this);
    m_notice->setIcon(icon);
    m_frame = new JobFrame(m_context, m_dialogs, *m_animation, *m_notice, this, this);
    m_frame->SetUpdateConsoleStyle([this] { m_runner.UpdateConsoleStyle(m_check1->isChecked() ? 1 : 0); });

    buildTitleStrip();
    buildTabs(pages ? pages : PageFactory(MakeTabPage));
    buildSidePanel();

    // Key preview: keys reach the window before the control that has the focus.
    m_keyPreview = new KeyPreview(this, [this](QObject* watched, QKeyEvent* key) { return previewKey(watched, key); });
    qApp->installEventFilter(m_keyPreview);
}

frmTabFormLux::~frmTabFormLux()
{
    qApp->removeEventFilter(m_keyPreview);
}

// ---------------------------------------------------------------------------------------------- layout

void frmTabFormLux::buildTitleStrip()
{
    const QRect titleRects[2] = {twipsRect(0, 0, 855, 435), twipsRect(9240, 0, 2055, 540)};
    for (int i = 0; i < 2; ++i) {
        m_lblForm[i] = new QLabel(this);
        m_lblForm[i]->setObjectName(QStringLiteral("lblForm(%1)").arg(i));
        m_lblForm[i]->setGeometry(titleRects[i]);
        m_lblForm[i]->setMouseTracking(true);
        m_lblForm[i]->installEventFilter(this);
    }
    m_small = makeImage(this, QStringLiteral("small"), QStringLiteral("最小化"), 10620, 180);
    m_go = makeImage(this, QStringLiteral("Go"), QStringLiteral("关闭"), 11220, 130);
    m_small->installEventFilter(this);
    m_go->installEventFilter(this);

    // The opacity strip's button; the level images and captions come with the opacity commands.
    m_image2 = makeImage(this, QStringLiteral("Image2"), QStringLiteral("透明度"), 240, 6675);
    m_image2->resize(twips(255), twips(255));
    m_image2->setScaledContents(true);
}

void frmTabFormLux::buildTabs(const PageFactory& pages)
{
    m_stack = new QStackedWidget(this);
    m_stack->setGeometry(twipsRect(770, 1400, 6015, 5230));
    for (int i = 0; i < kTabs; ++i) {
        m_imgTab[i] = makeImage(this, QStringLiteral("imgTab(%1)").arg(i), QString(), kTabLeft[i], kTabTopOther);
        m_imgTab[i]->resize(twips(1260), twips(390));
        m_imgTab[i]->setScaledContents(true);
        m_imgTab[i]->installEventFilter(this);

        m_lblTab[i] = new QLabel(TabCaption(i), m_imgTab[i]);
        m_lblTab[i]->setObjectName(QStringLiteral("lblTab(%1)").arg(i));
        m_lblTab[i]->setAlignment(Qt::AlignCenter);
        m_lblTab[i]->setGeometry(m_imgTab[i]->rect());
        m_lblTab[i]->setMouseTracking(true);
        m_lblTab[i]->installEventFilter(this);

        m_pages[i] = pages(i, m_context, m_dialogs, m_stack);
        m_stack->addWidget(m_pages[i]);
        m_pages[i]->setGeometry(m_stack->rect());
        m_animation->setImage(i, m_pages[i]->BusyImage());
        connect(m_pages[i], &TabPage::StartRequested, this, &frmTabFormLux::runJob);
        connect(m_pages[i], &TabPage::ClearRequested, this, [this](int tab) {
            m_texx->clear();
            m_pages[tab]->Reset();
        });
    }
}

void frmTabFormLux::buildSidePanel()
{
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(twipsRect(7990, 1400, 3275, 5230));
    m_picture1->setScaledContents(true);
    m_picture1->setMouseTracking(true);
    m_picture1->setAttribute(Qt::WA_NoMousePropagation);  // not the window background
    m_picture1->installEventFilter(this);

    m_texx = new QPlainTextEdit(m_picture1);
    m_texx->setObjectName(QStringLiteral("Texx"));
    m_texx->setReadOnly(true);
    m_texx->setGeometry(twipsRect(120, 120, 3035, 3900));

    const auto button = [this](const QString& name, const QString& caption, const QString& tip, int x) {
        auto* b = new xpcmdbutton(caption, m_picture1);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setGeometry(twipsRect(x, 4140, 495, 375));
        return b;
    };
    m_cmdbutton2 = button(QStringLiteral("cmdbutton2"), QStringLiteral("+"), QStringLiteral("关联播放器"), 120);
    m_xpcmdbutton2 = button(QStringLiteral("xpcmdbutton2"), QStringLiteral(">"), QString(), 720);
    m_xpcmdbutton1 = button(QStringLiteral("xpcmdbutton1"), QStringLiteral("A"), QString(), 1320);
    connect(m_cmdbutton2, &xpcmdbutton::Click, this, &frmTabFormLux::choosePlayer);
    connect(m_xpcmdbutton2, &xpcmdbutton::Click, this, &frmTabFormLux::playRequested);
    connect(m_xpcmdbutton1, &xpcmdbutton::Click, this, &frmTabFormLux::showProperties);

    m_sText = new QLineEdit(m_picture1);
    m_sText->setObjectName(QStringLiteral("sText"));
    m_sText->hide();

    m_check1 = new QCheckBox(m_picture1);
    m_check1->setObjectName(QStringLiteral("Check1(0)"));
    m_check1->setGeometry(twipsRect(120, 4680, 255, 255));
    m_check1->setToolTip(QStringLiteral("选择此选项用来查看文件转换进度"));
    m_check1->setMouseTracking(true);
    m_check1->installEventFilter(this);
    m_la3 = new QLabel(QStringLiteral("启用DOS控制台观看后台进度"), m_picture1);
    m_la3->setObjectName(QStringLiteral("La3(0)"));
    m_la3->setGeometry(twipsRect(420, 4680, 2800, 255));
    m_la3->setToolTip(m_check1->toolTip());
    m_la3->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------- start-up

void frmTabFormLux::load()
{
    const int touMin = m_settings.touMin();
    startupStep([&] { ApplySkin(); });
    startupStep([&] { SelectTab(0); });
    startupStep([&] { SetOpacityLevel(touMin - 1); });
    startupStep([&] { ShapeWindow(); });
    // The join list's entry count and the option buttons' colours belong to their pages.
    startupStep([&] { m_image2->setPixmap(m_skin.diana); });
    startupStep([&] { applyStoredPreferences(); });
    startupStep([&] { clearScratchFiles(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void frmTabFormLux::applyStoredPreferences()
{
    if (m_settings.qianDuan())
        menuCKZ();
    if (m_settings.tuoPan())
        menuCKTP();
    if (m_settings.fanjian())
        menuYYFT();
    else
        menuYYJT();
    if (m_settings.danRu())
        menuCDRDC();
    m_sText->setText(m_settings.playercPath());
}

void frmTabFormLux::clearScratchFiles()
{
    cleartxt(m_context.AppPath(QStringLiteral("chapterB.txt")));
    m_state.clearchapterB = false;
    cleartxt(m_context.AppPath(QStringLiteral("Info.txt")));
}

// ---------------------------------------------------------------------------------------------- skin

void frmTabFormLux::ApplySkin()
{
    LoadSkin(QStringLiteral("SKIN"));
    SelectTab(m_hoveredTab);
    ResetHover();
}

void frmTabFormLux::LoadSkin(const QString& folder)
{
    m_skin = ::LoadSkin(m_appDir, folder);
    update();
    m_go->setPixmap(m_skin.Go);
    m_go->adjustSize();
    m_small->setPixmap(m_skin.small);
    m_small->adjustSize();
    m_picture1->setPixmap(m_skin.Picture1);
    for (int i = 0; i < kTabs; ++i) {
        if (m_skin.picTab[i].isNull())
            continue;  // the loader stopped before the pages' picture: they keep their plain colour
        QPalette palette = m_pages[i]->palette();
        palette.setBrush(QPalette::Window, m_skin.picTab[i].scaled(m_pages[i]->size()));
        m_pages[i]->setPalette(palette);
    }
}

void frmTabFormLux::ShapeWindow()
{
    if (!m_skin.back.isNull())
        ::ShapeWindow(this, m_skin.back.toImage().scaled(size()), QColor(0xFF, 0xFF, 0xFF));
}

void frmTabFormLux::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_skin.back.isNull())
        painter.drawPixmap(rect(), m_skin.back);
    else
        painter.fillRect(rect(), palette().window());
}

// ---------------------------------------------------------------------------------------------- tabs

void frmTabFormLux::SelectTab(int index)
{
    if (index < 0 || index >= kTabs)
        return;
    m_selectedTab = index;
    m_hoveredTab = index;
    for (int i = 0; i < kTabs; ++i) {
        QFont font = m_lblTab[i]->font();
        if (i == index) {
            m_imgTab[i]->setPixmap(m_skin.tabHigh);
            m_imgTab[i]->move(twips(kTabLeft[i]), twips(kTabTopSelected));
            font.setBold(true);
            m_lblTab[i]->setFont(font);
            setLabelColour(m_lblTab[i], kSelectedTabColour);
            m_stack->setCurrentWidget(m_pages[i]);
            QCoreApplication::processEvents();
            if (m_lastSoundedTab != index) {
                m_sounds.play(SkinFilePath(m_appDir, QStringLiteral("AUDIO"), QStringLiteral("QH.WAV")));
                m_lastSoundedTab = index;
            }
            m_pages[i]->Shown();
        } else {
            m_imgTab[i]->setPixmap(m_skin.tabLow);
            m_imgTab[i]->move(twips(kTabLeft[i]), twips(kTabTopOther));
            font.setBold(false);
            m_lblTab[i]->setFont(font);
            setLabelColour(m_lblTab[i], Qt::black);
        }
    }
}

void frmTabFormLux::hoverTab(int index)
{
    m_hoveredTab = index;
    if (index != m_selectedTab)
        setLabelColour(m_lblTab[index], kHoverColour);
}

void frmTabFormLux::ResetHover()
{
    m_go->setPixmap(m_skin.closeMea);
    m_small->setPixmap(m_skin.smallMea);
    // The chapter-table button of the split page shows chaptergy1 once that page is built.
    ResetOptionLabels();
    for (int i = 0; i < kTabs; ++i) {
        if (i != m_selectedTab)
            setLabelColour(m_lblTab[i], Qt::black);
    }
}

void frmTabFormLux::ResetOptionLabels()
{
    setLabelColour(m_la3, Qt::black);
    // The pages' own option and check captions (La1, La2, La3(1..2)) and the cover box.
    for (TabPage* page : m_pages)
        page->ResetOptionLabels();
}

void frmTabFormLux::SetOpacityLevel(int level)
{
    if (level < 0 || level >= int(kLevelAlpha.size()))
        level = Settings::kDefaultTouMin - 1;
    // The level images Image3(0..4) show their pictures once the opacity strip is built.
    const int alpha = kLevelAlpha[level];
    m_settings.setTouMin(level + 1);
    setWindowOpacity(alpha / 255.0);
    m_zcdtou = alpha;
}

// ---------------------------------------------------------------------------------------------- switches

int frmTabFormLux::toggle(int& counter)
{
    counter = counter + 1;
    if (counter != 1)
        counter = 0;
    return counter;
}

void frmTabFormLux::menuCKZ()
{
    const bool on = toggle(m_onTopSwitch) == 1;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
    m_settings.setQianDuan(on);
}

void frmTabFormLux::menuCKTP()
{
    m_settings.setTuoPan(toggle(m_traySwitch) == 1);
}

void frmTabFormLux::menuCDRDC()
{
    m_settings.setDanRu(toggle(m_fadeSwitch) == 1);
}

void frmTabFormLux::menuYYFT()
{
    // The captions switch to Traditional Chinese with the caption module.
    m_settings.setFanjian(true);
}

void frmTabFormLux::menuYYJT()
{
    m_settings.setFanjian(false);
}

// ---------------------------------------------------------------------------------------------- jobs

void frmTabFormLux::runJob(int tab)
{
    if (tab >= 0 && tab < kTabs)
        m_frame->Run(*m_pages[tab]);
}

void frmTabFormLux::showProperties()
{
    m_texx->setPlainText(ShowCurrentSourceProperties(m_runner, m_state.CurrentSource, m_state.JoinFiles));
}

void frmTabFormLux::choosePlayer()
{
    const QString player = m_dialogs.openFile(this, QString(), QStringLiteral("(*.EXE)|*.exe|所有文件(*.*)|*.*"));
    if (player.isEmpty())
        return;
    m_sText->setText(player);
    m_settings.setPlayercPath(player);
}

// ---------------------------------------------------------------------------------------------- window commands

void frmTabFormLux::minimiseWindow()
{
    // With the tray switch on, the tray module hides the window into the tray instead.
    showMinimized();
}

void frmTabFormLux::endAtOnce()
{
    if (m_frame->RunningJobs() == 0) {
        QCoreApplication::exit(0);
        return;
    }
    // A job waits for its tool in an event loop; leaving the event loops would let the job go on as if the tool
    // had ended (moving or deleting files it is still writing). End the process itself: the tools run on by
    // themselves and nothing is left to save, every preference being written when it changes.
    m_notice->removeIcon();
    std::fflush(nullptr);
    std::_Exit(0);
}

void frmTabFormLux::endProgram()
{
    if (m_endProgram)
        m_endProgram();
}

bool frmTabFormLux::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::AltModifier && key == Qt::Key_N) {
        minimiseWindow();
        return true;
    }
    if (held == Qt::AltModifier && key == Qt::Key_C) {
        endProgram();
        return true;
    }
    if (key == Qt::Key_Delete) {
        for (TabPage* page : m_pages)
            page->DeleteKeyPressed();
    }
    return false;
}

bool frmTabFormLux::previewKey(QObject* watched, const QKeyEvent* key)
{
    // Act once per key, when it reaches the control with the focus (or the window itself when nothing has the
    // focus), not again when an unused key travels on to the parents.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (widget == focus || (widget == this && (!focus || focus->window() != this)))
        return keyDown(key->key(), key->modifiers());
    return false;
}

bool frmTabFormLux::eventFilter(QObject* watched, QEvent* event)
{
    const bool move = event->type() == QEvent::MouseMove;
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!move && !press)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Each control's handler ends the event: it must not travel on to the window background, which resets hovers.
    const bool handled = true;

    for (int i = 0; i < kTabs; ++i) {
        if (watched == m_imgTab[i] || watched == m_lblTab[i]) {
            if (move)
                hoverTab(i);
            else if (mouse->button() == Qt::LeftButton)
                SelectTab(i);
            return handled;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == m_lblForm[i]) {
            if (move) {
                ResetHover();
            } else {
                if (mouse->button() == Qt::RightButton)
                    emit controlMenuRequested(mouse->globalPosition().toPoint());
                DragWindow(m_lblForm[i], mouse->globalPosition());
            }
            return handled;
        }
    }
    if (watched == m_go) {
        if (move)
            m_go->setPixmap(m_skin.closeMeb);
        else if (mouse->button() == Qt::LeftButton)
            endProgram();
        return handled;
    }
    if (watched == m_small) {
        if (move) {
            m_small->setPixmap(m_skin.smallMeb);
        } else if (mouse->button() == Qt::LeftButton) {
            m_sounds.play(SkinFilePath(m_appDir, QStringLiteral("AUDIO"), QStringLiteral("ZXH.WAV")));
            m_small->setPixmap(m_skin.smallMea);
            minimiseWindow();
        }
        return handled;
    }
    if (watched == m_check1 || watched == m_la3) {
        if (move) {
            setLabelColour(m_la3, kHoverColour);
            return handled;
        }
        if (watched == m_la3 && mouse->button() == Qt::LeftButton) {
            m_check1->toggle();
            return handled;
        }
        return false;  // the check box takes its own clicks
    }
    if (watched == m_picture1 && move) {
        setLabelColour(m_la3, Qt::black);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

// Closed from outside (the window manager's close, the task bar): closing the main window ends the program. The
// application does not quit by itself when its last window closes, since the window hides into the tray.
void frmTabFormLux::closeEvent(QCloseEvent* event)
{
    event->ignore();
    endProgram();
}

void frmTabFormLux::mouseMoveEvent(QMouseEvent* event)
{
    ResetHover();
    QWidget::mouseMoveEvent(event);
}

void frmTabFormLux::mousePressEvent(QMouseEvent* event)
{
    for (TabPage* page : m_pages)
        page->WindowBackgroundPressed();
    if (event->button() == Qt::RightButton)
        emit mainMenuRequested(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

}  // namespace tessello
