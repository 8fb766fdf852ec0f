/*
 * Drives each tab's busy picture: each tab has its own timer, and each tick of a running tab draws
 * the shared current frame into that tab's label and advances the one shared counter.
 */
#include "main/BusyAnimation.h"

#include <QLabel>
#include <QTimer>

namespace tessello {

BusyAnimation::BusyAnimation(QObject* parent) : QObject(parent) {
  for (int tab = 0; tab < kTabs; ++tab) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1(%1)").arg(tab));
    timer->setInterval(kIntervalMs);
    connect(timer, &QTimer::timeout, this, [this, tab] { Tick(tab); });
    timers_[tab] = timer;
  }
}

void BusyAnimation::SetFrames(const QList<QPixmap>& frames) {
  // Frames beyond the first twelve are ignored; missing ones become null pixmaps.
  for (int i = 0; i < kFrames; ++i) frames_[i] = i < frames.size() ? frames[i] : QPixmap();
}

void BusyAnimation::Start(int tab) {
  // Like enabling a timer that already runs, a second start leaves its rhythm alone.
  if (!timers_[tab]->isActive()) timers_[tab]->start();
}

void BusyAnimation::Stop(int tab) {
  // A tab without a label still has its timer stopped.
  if (images_[tab]) images_[tab]->clear();
  timers_[tab]->stop();
}

void BusyAnimation::Tick(int tab) {
  if (images_[tab]) images_[tab]->setPixmap(frames_[nextFrame_]);
  // The counter wraps after frame 11 back to 0. Two running tabs both advance it, so each skips
  // frames.
  nextFrame_ = (nextFrame_ + 1) % kFrames;
}

}  // namespace tessello
