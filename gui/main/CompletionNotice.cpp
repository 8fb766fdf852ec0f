#include "main/CompletionNotice.h"

#include "appearance/WindowEffects.h"
#include "main/FinishForm.h"
#include "services/SoundPlayer.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace tessello {

CompletionNotice::CompletionNotice(QString appDir, QWidget* mainWindow, SoundPlayer& sounds, QObject* parent)
    : QObject(parent), m_appDir(std::move(appDir)), m_mainWindow(mainWindow), m_sounds(sounds)
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setToolTip(mainWindow ? mainWindow->windowTitle() : QStringLiteral("Tessello"));
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kIconLifetimeMs);
    m_timer2->setSingleShot(true);
    // Exact to the millisecond like the platform timer it stands for (a coarse timer may move it by 5 %).
    m_timer2->setTimerType(Qt::PreciseTimer);
    connect(m_timer2, &QTimer::timeout, this, &CompletionNotice::removeIcon);
}

void CompletionNotice::setIcon(const QIcon& icon)
{
    m_tray->setIcon(icon);
}

void CompletionNotice::show()
{
    if (m_mainWindow)
        m_tray->setToolTip(m_mainWindow->windowTitle());
    m_tray->show();
    m_iconInTray = true;
    m_tray->showMessage(QStringLiteral("Tessello提示"), QStringLiteral("转换已完成"), QSystemTrayIcon::Information);
    if (!m_timer2->isActive())
        m_timer2->start();

    if (!m_finish)
        m_finish = new FinishForm(m_appDir, m_mainWindow);
    m_finish->show();
    // Shown the way a form is shown: in front and active, so that Enter reaches it.
    m_finish->raise();
    m_finish->activateWindow();

    m_sounds.play(SkinFilePath(m_appDir, QStringLiteral("AUDIO"), QStringLiteral("JS.WAV")));
    emit shown();
}

void CompletionNotice::removeIcon()
{
    m_tray->hide();
    m_iconInTray = false;
}

}  // namespace tessello
