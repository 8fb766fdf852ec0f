// The split tab's job end to end: chapters read by the chapter script into the chapter table, then each
// mode run by the real mp4box into one output folder, one job after another in one run, as a user would.

#include "EndToEnd.h"

#include "commands/ChapterReport.h"
#include "commands/MediaAnswers.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/extract/ExtractSteps.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

struct TabCase {
  const char* name;
  SplitChoice choice;
  std::array<QString, 10> te3;
  QString chapter;
  QList<qint64> pieceMs;  // the durations asked for, one per piece; empty: two or more, by size
  qint64 totalMs;         // the pieces' durations together; 0: not checked
  int serial;             // the job's serial, in front of its pieces' names
};

TEST_F(EndToEnd, SplitTabCutsByEachModeIntoTheOutputFolder) {
  const SourceClip clip{.seconds = 12,
                        .chapters = {{0, QStringLiteral("开场 one")},
                                     {4000, QStringLiteral("Part B")},
                                     {4500, QStringLiteral("Mid")},  // starts in the same second as Part B
                                     {8000, QStringLiteral("End")}}};
  const QString source = MakeSource(QStringLiteral("章节 片段 a.mp4"), clip);
  const std::optional<qint64> sourceMs = DurationMs(MediaQuery::kGeneralDuration, source);
  ASSERT_TRUE(sourceMs.has_value());
  EXPECT_NEAR(*sourceMs, 12000, 100);

  // A file of the user's that looks like a piece of the second job: it is neither moved nor replaced, and
  // that job takes the next free serial.
  const QString users = In(OutDir(), QStringLiteral("1FG001.mp4"));
  tooltest::WriteFile(S(users), "the user's own");

  // The chapters, as choosing the source reads them.
  const QString list = In(App(), QStringLiteral("chapterB.txt"));
  ASSERT_TRUE(WriteChapterListOf(runner(), source, list));
  ChapterTable chapters;
  LoadChapterTable(list, chapters);
  ASSERT_EQ(chapters.ChapterCount, 4);
  EXPECT_EQ(chapters.ChapterStart[2], QStringLiteral("00:00:04.500"));

  const qint64 third = QFileInfo(source).size() / 3 / 1024 + 1;
  const TabCase cases[] = {
      {"duration", SplitChoice::kDuration, {"", "hh", "0", "5"}, {}, {5000, 5000, 2000}, 12000, 0},
      {"size", SplitChoice::kSize, {QString::number(third)}, {}, {}, 12000, 2},  // 1 is the user's
      {"range", SplitChoice::kRange, {"", "", "", "", "00", "00", "02", "00", "00", "07"}, {}, {5000}, 5000, 3},
      {"chapter 3", SplitChoice::kChapter, {}, QStringLiteral("3"), {4000}, 0, 4},
      {"all chapters", SplitChoice::kChapter, {}, QStringLiteral("all"), {4000, 4000, 4000}, 0, 5},
  };
  Session session;
  JobContext context(runner(), session);
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    SplitRecord record;
    record.source = source;
    record.folder = OutDir();
    record.choice = c.choice;
    record.te3 = c.te3;
    record.chapterChoice = c.chapter;
    record.chapters = chapters;
    SplitJob job(record);
    const JobResult result = RunJob(job, context);
    ASSERT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
    EXPECT_EQ(job.Destination(), In(OutDir(), QString::number(c.serial) + QStringLiteral("FG*.mp4")));

    const QStringList pieces = Matching(OutDir(), QString::number(c.serial) + QStringLiteral("FG*.mp4"));
    if (c.pieceMs.isEmpty()) {
      EXPECT_GE(pieces.size(), 2);
    } else {
      ASSERT_EQ(pieces.size(), c.pieceMs.size()) << S(pieces.join(QLatin1Char(' ')));
    }
    qint64 totalMs = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      const QString piece = In(OutDir(), pieces[i]);
      EXPECT_EQ(tooltest::DecodeErrors(S(piece)), "") << S(pieces[i]);
      const std::optional<qint64> ms = DurationMs(MediaQuery::kGeneralDuration, piece);
      ASSERT_TRUE(ms.has_value()) << S(pieces[i]);
      totalMs += *ms;
      // Cuts fall on keyframes, one a second here: each piece within one GOP of what was asked.
      if (!c.pieceMs.isEmpty()) {
        EXPECT_NEAR(*ms, c.pieceMs[i], 1000) << S(pieces[i]);
      }
      if (c.choice == SplitChoice::kSize) {
        EXPECT_LE(QFileInfo(piece).size(), third * 1024) << S(pieces[i]);
      }
    }
    if (c.totalMs > 0) {
      EXPECT_NEAR(totalMs, c.totalMs, 150);
    }
  }
  // Every job kept the pieces of the jobs before it, and the user's file.
  EXPECT_EQ(context.Serials().split, 6);
  EXPECT_EQ(Matching(OutDir(), QStringLiteral("0FG*.mp4")).size(), 3);
  EXPECT_EQ(Matching(OutDir(), QStringLiteral("1FG*.mp4")), QStringList{QStringLiteral("1FG001.mp4")});
  QFile kept(users);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the user's own"));
}

// Makes a folder read-only for everyone, root too (a card mounted read-only): a read-only bind mount, else the
// immutable flag. False when neither can be had here.
bool MakeReadOnly(const QString& folder) {
  auto run = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  };
  if (run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, folder})) {
    if (run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), folder})) return true;
    run(QStringLiteral("umount"), {folder});
  }
  return run(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
}

void MakeWritable(const QString& folder) {
  QProcess::execute(QStringLiteral("umount"), {folder});
  QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
}

// The tools write the pieces and raw streams straight into the output folder: a source in a folder nobody may
// write splits all the same, and a source whose name is near the file system's limit of 255 bytes too.
TEST_F(EndToEnd, NothingIsWrittenBesideTheSource) {
  // 81 characters of three bytes, "abcd" and ".mp4": 251 bytes.
  const QString longName = QString(81, QChar(0x7247)) + QStringLiteral("abcd.mp4");
  ASSERT_EQ(longName.toUtf8().size(), 251);
  const QString longSource = MakeSource(longName, SourceClip{.seconds = 4});
  const QString card = In(QFileInfo(OutDir()).path(), QStringLiteral("card"));
  ASSERT_TRUE(QDir().mkpath(card));
  const QString onCard = In(card, QStringLiteral("clip.mp4"));
  ASSERT_TRUE(QFile::copy(longSource, onCard));
  const bool readOnly = MakeReadOnly(card);

  Session session;
  JobContext context(runner(), session);
  for (const QString& source : {longSource, onCard}) {
    SCOPED_TRACE(S(source));
    const QString out = In(OutDir(), QFileInfo(source).fileName().left(8));
    ASSERT_TRUE(QDir().mkpath(out));
    SplitRecord split;
    split.source = source;
    split.folder = out;
    split.choice = SplitChoice::kDuration;
    split.te3 = {"", "0", "0", "2"};
    SplitJob splitJob(split);
    JobResult result = RunJob(splitJob, context);
    EXPECT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
    EXPECT_EQ(Matching(out, QStringLiteral("*FG*.mp4")).size(), 2);

    ExtractRecord extract{source, out, RemoveChoice::kNone, {}};
    extract.extract[kAudioRaw] = true;
    extract.extract[kVideoRaw] = true;
    ExtractJob extractJob(extract);
    result = RunJob(extractJob, context);
    EXPECT_EQ(result.outcome, JobOutcome::kDone) << S(result.message);
    EXPECT_EQ(Matching(out, QStringLiteral("*dumpR*")).size(), 2);
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
  }
  EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("clip.mp4")});
  if (readOnly) MakeWritable(card);
  if (!readOnly) GTEST_SKIP() << "no read-only folder could be made here; the long name was tried";
}

}  // namespace
