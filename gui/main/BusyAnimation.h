#pragma once
// The busy image of each tab: Timer1(N) ticks every 70 ms while tab N's job runs and shows the next of
// the twelve frames Image4(0..11) in Image5(N). One frame counter serves all six tabs and is never reset,
// so two running jobs take turns on the same sequence.
#include "operations/TabPages.h"

#include <QList>
#include <QObject>
#include <QPixmap>

#include <array>

class QLabel;
class QTimer;

namespace tessello {

class BusyAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabs = kTabCount;
    static constexpr int kFrames = 12;
    static constexpr int kIntervalMs = 70;

    explicit BusyAnimation(QObject* parent = nullptr);

    // Image4(0..11); missing frames show as empty pictures.
    void setFrames(const QList<QPixmap>& frames);
    const QPixmap& frame(int i) const { return m_frames[i]; }

    // Image5(N) of tab N.
    void setImage(int tab, QLabel* image) { m_images[tab] = image; }

    void start(int tab);   // enables Timer1(N)
    void stop(int tab);    // clears Image5(N), disables Timer1(N)

    QTimer* timer(int tab) const { return m_timers[tab]; }
    int nextFrame() const { return m_nextFrame; }

private:
    void tick(int tab);

    std::array<QPixmap, kFrames> m_frames;
    std::array<QLabel*, kTabs> m_images{};
    std::array<QTimer*, kTabs> m_timers{};
    int m_nextFrame = 0;
};

}  // namespace tessello
