#include "main/BusyAnimation.h"

#include <QLabel>
#include <QTimer>

namespace tessello {

BusyAnimation::BusyAnimation(QObject* parent) : QObject(parent)
{
    for (int tab = 0; tab < kTabs; ++tab) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer1(%1)").arg(tab));
        timer->setInterval(kIntervalMs);
        connect(timer, &QTimer::timeout, this, [this, tab] { tick(tab); });
        m_timers[tab] = timer;
    }
}

void BusyAnimation::setFrames(const QList<QPixmap>& frames)
{
    for (int i = 0; i < kFrames; ++i)
        m_frames[i] = i < frames.size() ? frames[i] : QPixmap();
}

void BusyAnimation::start(int tab)
{
    // Like enabling a timer that already runs, a second start leaves its rhythm alone.
    if (!m_timers[tab]->isActive())
        m_timers[tab]->start();
}

void BusyAnimation::stop(int tab)
{
    if (m_images[tab])
        m_images[tab]->clear();
    m_timers[tab]->stop();
}

void BusyAnimation::tick(int tab)
{
    if (m_images[tab])
        m_images[tab]->setPixmap(m_frames[m_nextFrame]);
    m_nextFrame = (m_nextFrame + 1) % kFrames;
}

}  // namespace tessello
