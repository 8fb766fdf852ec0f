/*
 * Shows a running job's progress in the side panel. `Begin` connects the panel to a `JobWatch`:
 * `StepStarted` feeds `OnStep`, which names the step and empties the bar, and `Progress` feeds
 * `OnProgress`, which tracks the phase and its percent. A 500 ms ticker calls `Tick`, which
 * redraws the time taken and the estimate from two clocks: one for the whole job and one for the
 * current phase. Cancel asks the watch once and freezes the step and phase lines, and `End`
 * disconnects the watch and hides the panel.
 */
#include "main/JobProgressPanel.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobWatch.h"
#include "services/UiText.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace tessello {

namespace {

// A phase must have run this long, counted from its first percent, before any time left is shown.
constexpr qint64 kEstimateAfterMs = 3000;

QLabel* Line(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

QString ClockText(qint64 milliseconds) {
  // Negative times read 0; milliseconds are cut to whole seconds. For example, 3 725 000 ms is
  // 3725 s and reads "1:02:05".
  const qint64 seconds = qMax<qint64>(0, milliseconds / 1000);
  if (seconds >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  // Under an hour the minutes are not wrapped, so 754 000 ms reads "12:34" and 59 999 ms reads
  // "00:59".
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> TimeLeftMs(qint64 elapsedMs, int startPercent, int percent) {
  const int done = percent - startPercent;
  // Nothing is estimated before 3 s, without progress since the start percent, or at 100 %. This
  // also covers `percent` still at -1, which gives a done of -1 or less.
  if (elapsedMs < kEstimateAfterMs || done <= 0 || percent >= 100) return std::nullopt;
  // The rate so far carries over: 6000 ms from 10 % to 40 % gives 6000 × 60 / 30 = 12 000 ms left.
  return elapsedMs * (100 - percent) / done;
}

JobProgressPanel::JobProgressPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("JobProgress"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xF0));
  setPalette(colours);

  title_ = Line(this, "JobProgressTitle");
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  step_ = Line(this, "JobProgressStep");
  phase_ = Line(this, "JobProgressPhase");
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("JobProgressBar"));
  bar_->setRange(0, 100);
  time_ = Line(this, "JobProgressTime");
  left_ = Line(this, "JobProgressLeft");
  cancel_ = new xpcmdbutton(UiText::tr("取消"), this);
  cancel_->setObjectName(QStringLiteral("JobProgressCancel"));
  cancel_->setToolTip(UiText::tr("停止本次任务（Esc），删除它生成的文件"));
  cancel_->setFixedSize(64, 25);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  for (QWidget* widget : std::initializer_list<QWidget*>{title_, step_, phase_, bar_, time_, left_})
    layout->addWidget(widget);
  layout->addStretch(1);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);

  ticker_ = new QTimer(this);
  ticker_->setInterval(500);
  connect(ticker_, &QTimer::timeout, this, &JobProgressPanel::Tick);
  // Only the first click counts. `cancelling_` then keeps the "cancelling" text, because `OnStep`
  // and `OnProgress` return early until the next `Begin`.
  connect(cancel_, &xpcmdbutton::Click, this, [this] {
    if (watch_ == nullptr || cancelling_) return;
    cancelling_ = true;
    phase_->setText(UiText::tr("正在取消…"));
    watch_->Cancel();
  });
  hide();
}

void JobProgressPanel::Begin(const QString& title, JobWatch* watch) {
  // Only one watch reports into the panel. When `JobFrame` returns to an outer job, the inner
  // job's connections must go first.
  if (watch_ != nullptr) disconnect(watch_, nullptr, this, nullptr);
  watch_ = watch;
  cancelling_ = false;
  // -1 marks a phase with no percent yet, so its first percent restarts the estimate's clock.
  percent_ = -1;
  title_->setText(title);
  step_->setText(UiText::tr("正在准备…"));
  phase_->clear();
  bar_->setValue(0);
  ShowTimes(0, std::nullopt);
  job_.start();
  phaseClock_.start();
  connect(watch, &JobWatch::StepStarted, this,
          [this](int step, int count, const QString& name) { OnStep(step, count, name); });
  connect(watch, &JobWatch::Progress, this, &JobProgressPanel::OnProgress);
  // The watch lives on the job's stack. Once it is destroyed, a Cancel click finds a null pointer
  // and does nothing.
  connect(watch, &QObject::destroyed, this, [this] { watch_ = nullptr; });
  ticker_->start();
  show();
  raise();
}

void JobProgressPanel::End() {
  if (watch_ != nullptr) disconnect(watch_, nullptr, this, nullptr);
  watch_ = nullptr;
  ticker_->stop();
  hide();
}

void JobProgressPanel::OnStep(int step, int count, const QString& name) {
  if (cancelling_) return;
  // When the count is below the step, the total is not known, so the line shows the step alone.
  step_->setText(count >= step ? UiText::tr("第 %1/%2 步：%3").arg(step).arg(count).arg(name)
                               : UiText::tr("第 %1 步：%2").arg(step).arg(name));
  phase_->clear();
  bar_->setValue(0);
  percent_ = -1;
  phaseClock_.start();
}

void JobProgressPanel::OnProgress(int, const QString& phase, int percent) {
  if (cancelling_) return;
  // A new phase, or the first percent of one, starts the clock the estimate is made from.
  if (percent_ < 0 || percent < percent_ || phase_->property("phase").toString() != phase) {
    phaseClock_.start();
    // The estimate measures from this percent, so any time spent before the phase's first percent
    // does not slow the rate.
    phaseStartPercent_ = percent;
    phase_->setProperty("phase", phase);
  }
  percent_ = percent;
  bar_->setValue(percent);
  // At 100 % the line reads "finishing", and `TimeLeftMs` gives no estimate, so the time-left line
  // goes blank.
  phase_->setText(percent >= 100 ? UiText::tr("%1：正在完成…").arg(phase) : phase);
  // Times are redrawn at once rather than at the next tick.
  Tick();
}

void JobProgressPanel::Tick() {
  // The job clock gives the time taken; the phase clock with the phase's start percent gives the
  // time left.
  ShowTimes(job_.elapsed(), TimeLeftMs(phaseClock_.elapsed(), phaseStartPercent_, percent_));
}

void JobProgressPanel::ShowTimes(qint64 elapsedMs, std::optional<qint64> leftMs) {
  // Adding 999 before `ClockText` cuts to seconds rounds up: 1500 ms left reads "00:02" and 200 ms
  // reads "00:01".
  time_->setText(UiText::tr("已用 %1").arg(ClockText(elapsedMs)));
  // A time still left is rounded up to the next second, so that it never reads 00:00.
  left_->setText(leftMs ? UiText::tr("剩余约 %1").arg(ClockText(*leftMs + 999)) : QString());
}

QString JobProgressPanel::StepText() const { return step_->text(); }
QString JobProgressPanel::PhaseText() const { return phase_->text(); }
QString JobProgressPanel::TimeText() const { return time_->text(); }
QString JobProgressPanel::TimeLeftText() const { return left_->text(); }
int JobProgressPanel::Percent() const { return bar_->value(); }

}  // namespace tessello
