#pragma once
// The split job: MP4Box cuts the source into pieces beside it (<stem>_*.mp4) by size, by duration,
// by chapter or as one range; the pieces this run made are then moved into the output folder as
// <n>FG*.mp4 under the first free split serial n.

#include "commands/Mp4BoxCommands.h"
#include "operations/common/TabJob.h"
#include "operations/split/SplitRecord.h"

#include <QList>
#include <QPair>

#include <optional>

namespace tessello {

// The -splitx ranges, in whole seconds, for the chapter choice: one chapter n ends where chapter
// n + 1 starts, the last one at the end of the file; "all" gives every chapter in order. A chapter
// that starts in the same second as the next one gives no range: its content goes with the next
// piece. Nothing when the choice names no chapter of the table.
std::optional<QList<QPair<qint64, qint64>>> ChapterRanges(const ChapterTable& table, const QString& choice,
                                                          qint64 durationSeconds);

class SplitJob final : public TabJob {
 public:
  explicit SplitJob(SplitRecord record);

  // Refuses, from the record alone, a job that could not cut what the user asked: no source or
  // folder, a quote in a path, a folder it cannot write, no mode, an empty or zero size, a time box
  // with other characters among its digits.
  QString Refusal(const JobContext& context) const override;
  // Asks MediaInfo for the duration first and refuses (JobRefused, before any tool that writes) a
  // duration it does not give as a number, a zero or too large value, a range whose end is not after
  // its start or lies beyond the file, a chapter not in the table; then cuts and moves the pieces.
  void RunSteps(JobRun& run) override;

  // <folder><sep><n>FG*.mp4, the pieces' names once RunSteps has chosen the serial.
  const QString& Destination() const { return destination_; }

 private:
  // One MP4Box line: the mode and its value (kilobytes, seconds or "<start>:<end>").
  struct Cut {
    SplitMode mode;
    QString value;
  };

  // The MP4Box lines for a file of that duration, or why there are none.
  struct Plan {
    QList<Cut> cuts;
    QString refusal;
  };
  Plan PlanCuts(qint64 durationMs) const;

  SplitRecord record_;
  QString destination_;
};

}  // namespace tessello
