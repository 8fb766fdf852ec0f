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
  void SetFrames(const QList<QPixmap>& frames);
  const QPixmap& Frame(int i) const { return frames_[i]; }

  // Image5(N) of tab N.
  void SetImage(int tab, QLabel* image) { images_[tab] = image; }

  void Start(int tab);  // enables Timer1(N)
  void Stop(int tab);   // clears Image5(N), disables Timer1(N)

  QTimer* Timer(int tab) const { return timers_[tab]; }
  int NextFrame() const { return nextFrame_; }

 private:
  void Tick(int tab);

  std::array<QPixmap, kFrames> frames_;
  std::array<QLabel*, kTabs> images_{};
  std::array<QTimer*, kTabs> timers_{};
  int nextFrame_ = 0;
};

}  // namespace tessello
