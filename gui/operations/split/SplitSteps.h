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

  // Refuses a job that could not cut what the user asked: no mode, an empty or zero value, a range
  // whose end is not after its start or that lies beyond the file, a chapter not in the table, a
  // duration MediaInfo does not give as a number. The duration query runs here, before anything
  // else, so that a refused job has started no tool.
  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

  // <folder><sep><n>FG*.mp4, the pieces' names once RunSteps has chosen the serial.
  const QString& Destination() const { return destination_; }

 private:
  // One MP4Box line: the mode and its value (kilobytes, seconds or "<start>:<end>").
  struct Cut {
    SplitMode mode;
    QString value;
  };

  SplitRecord record_;
  // Planned by Refusal, which needs the file's duration to check the request.
  mutable QList<Cut> cuts_;
  QString destination_;
};

}  // namespace tessello
