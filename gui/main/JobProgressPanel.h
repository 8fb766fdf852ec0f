#pragma once
// What a running job shows in the side panel, over the report box: the step and its name, the tool's
// phase, a bar with the percent, the time taken and, on a line of its own, the time left (from the rate so
// far, once it means something), and Cancel. After a phase's last percent it reads "finishing" instead of staying
// at 99 %.

#include <QElapsedTimer>
#include <QFrame>

#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

namespace tessello {

class JobWatch;
class xpcmdbutton;

class JobProgressPanel : public QFrame {
  Q_OBJECT

 public:
  explicit JobProgressPanel(QWidget* parent = nullptr);

  // Shows the panel for a job of `title` that `watch` tells about; Cancel asks it to stop.
  void Begin(const QString& title, JobWatch* watch);
  // The job has ended: the panel goes.
  void End();

  // The texts as the user reads them (for tests).
  QString StepText() const;
  QString PhaseText() const;
  QString TimeText() const;      // the time taken
  QString TimeLeftText() const;  // the time left, on a line of its own; empty while there is no estimate
  int Percent() const;

  // Shows the time taken and the time left (none: no estimate yet); the ticker calls it twice a second.
  void ShowTimes(qint64 elapsedMs, std::optional<qint64> leftMs);

 private:
  void OnStep(int step, int count, const QString& name);
  void OnProgress(int step, const QString& phase, int percent);
  void Tick();

  QLabel* title_;
  QLabel* step_;
  QLabel* phase_;
  QProgressBar* bar_;
  QLabel* time_;
  QLabel* left_;
  xpcmdbutton* cancel_;
  QTimer* ticker_;
  JobWatch* watch_ = nullptr;
  QElapsedTimer job_;
  QElapsedTimer phaseClock_;  // since the phase's first percent
  int phaseStartPercent_ = 0;
  int percent_ = -1;
  bool cancelling_ = false;
};

// "mm:ss", or "h:mm:ss" from an hour on.
QString ClockText(qint64 milliseconds);

// The time left of a phase that went from startPercent to percent in elapsedMs; nothing while the
// estimate would mean nothing (under 3 s, or no progress yet).
std::optional<qint64> TimeLeftMs(qint64 elapsedMs, int startPercent, int percent);

}  // namespace tessello
