/*
 * Keeps one status line on a terminal stream up to date while a job runs: the watch's step-start
 * and progress signals update the step, program, phase and percent, and each update rewrites the
 * whole line in place.
 */
#include "cli/CliProgress.h"

#include "cli/CliText.h"
#include "operations/common/JobWatch.h"

#include <unistd.h>

namespace tessello {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

CliProgress::CliProgress(JobWatch& watch, QString label, std::FILE* terminal)
    : label_(std::move(label)), terminal_(terminal) {
  // A new step starts with no phase and percent -1, so the last step's figures never show beside
  // the new program's name.
  connect(&watch, &JobWatch::StepStarted, this, [this](int step, int count, const QString& name, const QString&) {
    step_ = step;
    count_ = count;
    program_ = name;
    phase_.clear();
    percent_ = -1;
    Show();
  });
  connect(&watch, &JobWatch::Progress, this, [this](int step, const QString& phase, int percent) {
    // Reports for any step but the latest started are dropped, e.g. a late one from step 2 after
    // step 3 began.
    if (step != step_) return;
    phase_ = phase;
    percent_ = percent;
    Show();
  });
}

CliProgress::~CliProgress() {
  // If no signal ever arrived, nothing was written and the line is left alone.
  if (!shown_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
}

void CliProgress::Show() {
  QString line = label_ + QLatin1String("  ");
  line += count_ > 0 ? CliText::tr("第 %1/%2 步").arg(step_).arg(count_) : CliText::tr("第 %1 步").arg(step_);
  if (!program_.isEmpty()) line += QLatin1Char(' ') + program_;
  if (!phase_.isEmpty()) line += QLatin1String(": ") + phase_;
  if (percent_ >= 0) line += QStringLiteral(" %1%").arg(percent_);
  std::fputs("\r\033[K", terminal_);
  std::fputs(line.toLocal8Bit().constData(), terminal_);
  std::fflush(terminal_);
  shown_ = true;
}

}  // namespace tessello
