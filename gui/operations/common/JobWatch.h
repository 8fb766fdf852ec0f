#pragma once
// What a window (or a terminal) sees of a job while it runs, and its way to stop it. The run tells
// each step as it starts and ends, the tools' progress and text as they come; Cancel stops the
// running tool at once and lets no further step start.

#include <QObject>
#include <QString>

namespace tessello {

class JobWatch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool CancelRequested() const { return cancelRequested_; }

 public slots:
  void Cancel() {
    if (cancelRequested_) return;
    cancelRequested_ = true;
    emit CancelAsked();
  }

 signals:
  // count is 0 where the job cannot tell beforehand how many steps it will run.
  void StepStarted(int step, int count, const QString& name, const QString& commandText);
  void Progress(int step, const QString& phase, int percent);
  // The tool's text as it printed it (progress records included), for a console.
  void ToolText(const QString& text);
  void StepEnded(int step, int exitCode, const QString& lastLine);
  void CancelAsked();

 private:
  bool cancelRequested_ = false;
};

}  // namespace tessello
