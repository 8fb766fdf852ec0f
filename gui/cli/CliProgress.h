#pragma once
// The progress line a terminal shows while a job runs: which job of the batch, the step (of how many,
// where the job knows), the tool's phase and percent, rewritten in place on standard error. Only when
// standard error is a terminal: a script or a log file gets no carriage returns.

#include <QObject>
#include <QString>

#include <cstdio>

namespace tessello {

class JobWatch;

class CliProgress : public QObject {
  Q_OBJECT

 public:
  // label: what the line begins with ("[2/3] clip.mp4").
  CliProgress(JobWatch& watch, QString label, std::FILE* terminal);
  // Clears the line, so that the job's message starts on a clean one.
  ~CliProgress() override;

 private:
  void Show();

  QString label_;
  std::FILE* terminal_;
  int step_ = 0;
  int count_ = 0;
  QString program_;
  QString phase_;
  int percent_ = -1;
  bool shown_ = false;
};

// True when the stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace tessello
