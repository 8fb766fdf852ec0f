// Runs one tab job through the real runner in a process of its own, as a window would, so that tests
// can start two at once on one program folder or kill one halfway:
//   job_driver <app> join <output> <file>...
//   job_driver <app> tags <source> <output> <artist>
//   job_driver <app> convert <source> <output>
//   job_driver <app> mux <video> <audio> <output>
//   job_driver <app> split <source> <folder> <kilobytes>
//   job_driver <app> start                 (what a starting window does with its scratch folder)
// Prints the job's message; exits 0 when done, 1 failed, 2 refused, 3 without output.

#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/split/SplitSteps.h"
#include "operations/tags/TagsSteps.h"
#include "runner/ProcessRunner.h"
#include "runner/RunFolder.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

using namespace tessello;

namespace {

std::unique_ptr<TabJob> MakeJob(const QString& kind, const QStringList& a) {
  if (kind == QLatin1String("join") && a.size() >= 3)
    return std::make_unique<JoinJob>(JoinRecord{a.mid(1), a[0], false});
  if (kind == QLatin1String("tags") && a.size() == 3) {
    TagsRecord record;
    record.source = a[0];
    record.output = a[1];
    record.values[5] = a[2];  // artist
    return std::make_unique<TagsJob>(record);
  }
  if (kind == QLatin1String("convert") && a.size() == 2) {
    ConvertRecord record;
    record.source = a[0];
    record.output = a[1];
    return std::make_unique<ConvertJob>(record);
  }
  if (kind == QLatin1String("mux") && a.size() == 3) {
    MuxRecord record;
    record.video = a[0];
    record.audio = a[1];
    record.output = a[2];
    return std::make_unique<MuxJob>(record);
  }
  if (kind == QLatin1String("split") && a.size() == 3) {
    SplitRecord record;
    record.source = a[0];
    record.folder = a[1];
    record.choice = SplitChoice::kSize;
    record.te3[0] = a[2];
    return std::make_unique<SplitJob>(record);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) return 64;
  const QString app = arguments[1];
  ProcessRunner runner(ProgramFolders::AllIn(app), PlatformProfile::Posix());
  if (arguments[2] == QLatin1String("start")) {
    std::printf("%d\n", RemoveOrphanedRunFolders(app).folders);
    return 0;
  }
  const std::unique_ptr<TabJob> job = MakeJob(arguments[2], arguments.mid(3));
  if (!job) return 64;
  Session state;
  JobContext context(runner, state);
  const JobResult result = RunJob(*job, context);
  std::printf("%s\n", result.message.toLocal8Bit().constData());
  switch (result.outcome) {
    case JobOutcome::kDone:
      return 0;
    case JobOutcome::kFailed:
      return 1;
    case JobOutcome::kRefused:
      return 2;
    case JobOutcome::kNoOutput:
      return 3;
    case JobOutcome::kCancelled:
      return 4;
  }
  return 1;
}
