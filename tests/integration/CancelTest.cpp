// Cancel with the real tools: a split, a join, a mux and a tags job stopped early, in the middle and at
// their last step leave the folders as they were, no tool running, and the same job runs again.

#include "EndToEnd.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobWatch.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/split/SplitSteps.h"
#include "operations/tags/TagsSteps.h"
#include "tool_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTimer>

#include <functional>
#include <memory>

std::string S(const QString& text);

namespace {

// Every file under a folder with its bytes' size and change time: what "as it was" means.
QMap<QString, QPair<qint64, QDateTime>> Snapshot(const QString& folder) {
  QMap<QString, QPair<qint64, QDateTime>> files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    files.insert(info.filePath(), {info.size(), info.lastModified()});
  }
  return files;
}

// The processes this test program has started and not yet reaped.
QStringList ChildProcesses() {
  QStringList children;
  QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (tasks.hasNext()) {
    QFile list(tasks.next() + QStringLiteral("/children"));
    if (list.open(QIODevice::ReadOnly)) children += QString::fromLatin1(list.readAll()).split(' ', Qt::SkipEmptyParts);
  }
  return children;
}

class Cancel : public EndToEnd {
 protected:
  // Runs the job and cancels it once step `at` has started (0: never).
  JobResult RunCancelledAt(TabJob& job, int at) {
    Session state;
    JobContext context(runner(), state);
    JobWatch watch;
    QObject::connect(&watch, &JobWatch::StepStarted, &watch, [&watch, at](int step) {
      // From the event loop the job waits in, as a click on Cancel comes.
      if (step == at) QTimer::singleShot(0, &watch, &JobWatch::Cancel);
    });
    return RunJob(job, context, &watch);
  }
};

TEST_F(Cancel, EarlyMiddleAndLastStepLeaveEverythingAsItWas) {
  SourceClip big;
  big.seconds = 20;
  big.gop = 10;
  const QString a = MakeSource(QStringLiteral("甲 a.mp4"), big);
  const QString b = MakeSource(QStringLiteral("b.mp4"), big);
  const QString c = MakeSource(QStringLiteral("c.mp4"), big);
  const QString video = In(OutDir(), QStringLiteral("video.h264"));
  tooltest::Ffmpeg({"-i", S(a), "-map", "0:v", "-c", "copy", "-f", "h264", S(video)});
  const QString audio = In(OutDir(), QStringLiteral("audio.m4a"));
  tooltest::Ffmpeg({"-i", S(a), "-map", "0:a", "-c", "copy", S(audio)});
  const QString output = In(OutDir(), QStringLiteral("result.mp4"));
  tooltest::WriteFile(S(output), "the user's older file");

  SplitRecord split;
  split.source = a;
  split.folder = OutDir();
  split.choice = SplitChoice::kSize;
  split.te3[0] = QStringLiteral("200");
  TagsRecord tags;
  tags.source = a;
  tags.output = output;
  tags.values[0] = QStringLiteral("2024");
  tags.values[5] = QStringLiteral("甲");
  tags.values[6] = QStringLiteral("注释");
  MuxRecord mux;
  mux.video = video;
  mux.audio = audio;
  mux.subtitles = {};
  mux.output = output;
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TabJob>()> make;
    int steps;  // the steps of a whole run
  } cases[] = {
      {"split", [&] { return std::make_unique<SplitJob>(split); }, 1},  // the pieces take their names with no step
      {"join",
       [&] {
         return std::make_unique<JoinJob>(JoinRecord{{a, b, c, a}, output, false});
       },
       1},  // one command joins the whole list
      {"mux", [&] { return std::make_unique<MuxJob>(mux); }, 1},
      {"tags", [&] { return std::make_unique<TagsJob>(tags); }, 4},
  };
  for (Case& c : cases) {
    // A whole run is undone before the cancelled ones.
    const auto before = Snapshot(OutDir());
    {
      const std::unique_ptr<TabJob> job = c.make();
      ASSERT_EQ(RunCancelledAt(*job, 0).outcome, JobOutcome::kDone) << c.name;
    }
    const int steps = c.steps;
    for (const QString& piece : Matching(OutDir(), QStringLiteral("*FG*.mp4"))) QFile::remove(In(OutDir(), piece));
    tooltest::WriteFile(S(output), "the user's older file");
    const auto start = Snapshot(OutDir());
    ASSERT_EQ(start.keys(), before.keys()) << c.name;

    for (const int at : {1, (steps + 1) / 2, steps}) {
      const std::unique_ptr<TabJob> job = c.make();
      const JobResult result = RunCancelledAt(*job, at);
      EXPECT_EQ(result.outcome, JobOutcome::kCancelled) << c.name << " at step " << at << ": " << S(result.message);
      EXPECT_TRUE(result.message.startsWith(QStringLiteral("已取消"))) << S(result.message);
      EXPECT_EQ(Snapshot(OutDir()), start) << c.name << " cancelled at step " << at;
      EXPECT_EQ(ChildProcesses(), QStringList()) << c.name << " left a tool running";
      EXPECT_EQ(QDir(App()).entryList({QStringLiteral("run-*")}, QDir::Dirs), QStringList()) << c.name;
    }
    // The page's next Start: the same job runs to its end.
    const std::unique_ptr<TabJob> again = c.make();
    EXPECT_EQ(RunCancelledAt(*again, 0).outcome, JobOutcome::kDone) << c.name;
    for (const QString& piece : Matching(OutDir(), QStringLiteral("*FG*.mp4"))) QFile::remove(In(OutDir(), piece));
    tooltest::WriteFile(S(output), "the user's older file");
  }
}

}  // namespace
