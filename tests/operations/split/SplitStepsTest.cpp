// The split job's command texts under the Windows profile, its refusals, and the times it reads from
// the boxes and the chapter table.
#include "commands/MediaAnswers.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "operations/split/SplitTimes.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// Windows-style paths. Every expected command line is built from these three.
const QString kSource = QStringLiteral(R"(C:\v\a.mp4)");
const QString kFolder = QStringLiteral(R"(C:\out)");
const QString kBox = QStringLiteral(R"(C:\app\TOOLS\mp4box.exe)");

// Converts to std::string so gtest failure messages print the text.
std::string S(const QString& text) { return text.toStdString(); }

// Fills only the start times. ChapterCount equals the number of starts given.
ChapterTable Chapters(const QStringList& starts) {
  ChapterTable table;
  for (qsizetype i = 0; i < starts.size(); ++i) table.ChapterStart[static_cast<size_t>(i)] = starts[i];
  table.ChapterCount = static_cast<int>(starts.size());
  return table;
}

// Boxes 1–9 that the caller left null get the page's placeholders cycling hh, mm, ss. For example,
// Record(kSize, {"10240"}) gives box 1 "hh", box 2 "mm", box 3 "ss", box 4 "hh", and so on; (i -
// 1) % 3 picks which one.
SplitRecord Record(SplitChoice choice, std::array<QString, 10> te3 = {}, QString chapter = {},
                   ChapterTable chapters = {}) {
  SplitRecord record;
  record.source = kSource;
  record.folder = kFolder;
  record.choice = choice;
  for (int i = 1; i < 10; ++i) {
    if (te3[static_cast<size_t>(i)].isNull()) te3[static_cast<size_t>(i)] = QStringList{"hh", "mm", "ss"}[(i - 1) % 3];
  }
  record.te3 = te3;
  record.chapterChoice = chapter;
  record.chapters = chapters;
  return record;
}

struct Fixture {
  RecordingRunner runner;
  Session state;
  JobContext context{runner, state};
  explicit Fixture(const QString& durationMs = QStringLiteral("360500")) {
    // By default MediaInfo answers 360500 ms for kSource, that is 360 whole seconds, which is why
    // each last piece in the mode cases ends at 360.
    runner.SetOutputAnswer(QString::fromLatin1(MediaQuery::kGeneralDuration), kSource, durationMs + "\r\n");
  }
  // The job as the frame runs it; returns the refusal (at Start or once the duration is known), and
  // gives the MP4Box lines the job started.
  QString Run(const SplitRecord& record, QStringList* boxLines, QString* destination = nullptr) {
    SplitJob job(record);
    const JobResult result = RunJob(job, context);
    if (destination) *destination = job.Destination();
    // Only StartTool calls count as MP4Box lines; the duration query is an Output call. Lines are
    // appended, so a reused list gathers the lines of several runs.
    for (const RunnerCall& call : runner.Calls()) {
      if (call.operation == QLatin1String("StartTool")) boxLines->append(call.text);
    }
    // An empty string means the job was not refused.
    return result.outcome == JobOutcome::kRefused ? result.message : QString();
  }
};

struct ModeCase {
  const char* name;
  SplitRecord record;
  QStringList lines;
};

// Lets gtest print a parameter by its case name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SplitCommands : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SplitCommands, EachModeRunsItsMp4BoxLines) {
  Fixture f;
  QStringList lines;
  ASSERT_EQ(S(f.Run(GetParam().record, &lines)), "");
  EXPECT_EQ(lines, GetParam().lines);
  // The duration is asked first, in every mode.
  ASSERT_FALSE(f.runner.Calls().isEmpty());
  EXPECT_EQ(f.runner.Calls().first().operation, QStringLiteral("Output"));
  EXPECT_EQ(f.runner.Calls().first().arguments.first(), QStringLiteral("--inform=General;%Duration%"));
}

// The starts in whole seconds are 0, 60, 125, 200 and 300. Chapter 3 runs from 125.9 cut to 125 up
// to chapter 4's start, which gives "-splitx 125:200".
const ChapterTable kFive = Chapters({"00:00:00.000", "00:01:00.500", "00:02:05.900", "00:03:20.000", "00:05:00.000"});
const ChapterTable kThree = Chapters({"00:00:00.000", "00:01:40.000", "00:03:20.000"});
// Chapter 2 starts in the same second as chapter 3.
const ChapterTable kSameSecond = Chapters({"00:00:00.000", "00:00:10.200", "00:00:10.800", "00:00:20.000"});

// An expected line: the tool path, the option, and the source in double quotes.
QString Line(const QString& option) { return kBox + " " + option + R"( "C:\v\a.mp4")"; }

// Worked values: Duration 0h10m0s gives 600. Range 00:01:30–00:02:00 gives 90:120. All of kThree
// gives 0:100, 100:200, and 200 up to the duration's 360.
INSTANTIATE_TEST_SUITE_P(
    Modes, SplitCommands,
    ::testing::Values(
        ModeCase{"Size", Record(SplitChoice::kSize, {"10240"}), {Line("-splits 10240")}},
        ModeCase{"Duration", Record(SplitChoice::kDuration, {"", "0", "10", "0"}), {Line("-split 600")}},
        ModeCase{
            "DurationWithHourPlaceholder", Record(SplitChoice::kDuration, {"", "hh", "10", "0"}), {Line("-split 600")}},
        ModeCase{"Range",
                 Record(SplitChoice::kRange, {"", "", "", "", "00", "01", "30", "00", "02", "00"}),
                 {Line("-splitx 90:120")}},
        ModeCase{"RangeFromZero",
                 Record(SplitChoice::kRange, {"", "", "", "", "00", "00", "00", "0", "0", "30"}),
                 {Line("-splitx 0:30")}},
        ModeCase{"ChapterThreeOfFive", Record(SplitChoice::kChapter, {}, "3", kFive), {Line("-splitx 125:200")}},
        ModeCase{"LastChapterEndsAtTheWholeSecondDuration",
                 Record(SplitChoice::kChapter, {}, "5", kFive),
                 {Line("-splitx 300:360")}},
        ModeCase{"AllOfThree",
                 Record(SplitChoice::kChapter, {}, "all", kThree),
                 {Line("-splitx 0:100"), Line("-splitx 100:200"), Line("-splitx 200:360")}},
        ModeCase{"AllSkipsAChapterOfLessThanASecond",
                 Record(SplitChoice::kChapter, {}, "all", kSameSecond),
                 {Line("-splitx 0:10"), Line("-splitx 10:20"), Line("-splitx 20:360")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each accepted job takes the next serial: the first destination pattern is "0FG*.mp4", the second
// "1FG*.mp4", and the counter ends at 2.
TEST(SplitJobSerial, TwoJobsInARowPromiseTheNextSerial) {
  Fixture f;
  QStringList lines;
  QString first, second;
  ASSERT_EQ(S(f.Run(Record(SplitChoice::kSize, {"10240"}), &lines, &first)), "");
  ASSERT_EQ(S(f.Run(Record(SplitChoice::kSize, {"10240"}), &lines, &second)), "");
  EXPECT_EQ(first, QStringLiteral(R"(C:\out\0FG*.mp4)"));
  EXPECT_EQ(second, QStringLiteral(R"(C:\out\1FG*.mp4)"));
  EXPECT_EQ(f.context.Serials().split, 2);
}

// Against a real folder: each new piece gets a name of its own under the first free serial; the user's
// files beside the source and in the output folder stay where and what they are.
TEST(SplitJobMove, NewPiecesOnlyEachUnderItsOwnName) {
  QTemporaryDir root;
  const QString app = root.filePath("app"), src = root.filePath("src.d"), out = root.filePath("out");
  for (const QString& folder : {app, src, out}) ASSERT_TRUE(QDir().mkpath(folder));
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write(src + "/clip.mp4", "source");
  write(src + "/clip_final edit.mp4", "the user's edit");
  write(out + "/0FG001.mp4", "the user's own");

  RecordingRunner runner(app, PlatformProfile::Posix());
  // Makes the runner carry out file operations on disk.
  runner.SetPerformFileOperations(true);
  // 12000 ms is 12 s, enough for a 5-second split.
  runner.SetOutputAnswer(QString::fromLatin1(MediaQuery::kGeneralDuration), src + "/clip.mp4", "12000");
  // Here the tool writes the pieces into the output folder (the run's stage there, when runs are isolated).
  const QString line = app + "/TOOLS/mp4box -split 5 \"" + src + "/clip.mp4\" -out \"" + out + "/p.mp4\"";
  // When the expected line starts, the runner writes two pieces into the output folder, as the
  // tool would.
  runner.CreateFileOnStart(line, out + "/p_001.mp4", "one");
  runner.CreateFileOnStart(line, out + "/p_002.mp4", "two");
  Session state;
  JobContext context(runner, state);
  // 0h0m5s gives "-split 5", which matches the line above.
  SplitRecord record = Record(SplitChoice::kDuration, {"", "0", "0", "5"});
  record.source = src + "/clip.mp4";
  record.folder = out;
  SplitJob job(record);
  // The order the frame uses: check for a refusal, run the steps, wait for whatever is still
  // running, then commit and check that no promise was broken.
  ASSERT_EQ(S(job.Refusal(context)), "");
  JobRun run(context);
  job.RunSteps(run);
  run.WaitForRemaining();
  run.Commit();
  EXPECT_EQ(S(run.BrokenPromise()), "");
  // The user's 0FG001.mp4 already holds serial 0, so the pieces are named under serial 1, and
  // p_001 and p_002 become 1FG001 and 1FG002.
  EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), (QStringList{"0FG001.mp4", "1FG001.mp4", "1FG002.mp4"}));
  EXPECT_EQ(QDir(src).entryList(QDir::Files, QDir::Name), (QStringList{"clip.mp4", "clip_final edit.mp4"}));
  QFile piece(out + "/1FG002.mp4"), users(out + "/0FG001.mp4");
  ASSERT_TRUE(piece.open(QIODevice::ReadOnly) && users.open(QIODevice::ReadOnly));
  EXPECT_EQ(piece.readAll(), QByteArray("two"));
  EXPECT_EQ(users.readAll(), QByteArray("the user's own"));
  // Serial 0 was skipped and serial 1 used, so the counter ends at 2.
  EXPECT_EQ(context.Serials().split, 2);
}

struct RefusalCase {
  const char* name;
  SplitRecord record;
  const char* duration;  // MediaInfo's answer in ms
  const char* says;      // a piece of the message
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SplitRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused job starts no tool and uses up no serial.
TEST_P(SplitRefusals, RefusedBeforeAnyToolStarts) {
  const RefusalCase& c = GetParam();
  Fixture f(QString::fromLatin1(c.duration));
  QStringList lines;
  const QString refusal = f.Run(c.record, &lines);
  EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.says))) << S(refusal);
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(f.context.Serials().split, 0);
}

SplitRecord WithSource(SplitRecord record, const QString& source) {
  record.source = source;
  return record;
}

// Duration values are MediaInfo answers in ms. "RangeBeyondTheFile" ends at 0:06:02, which is 362
// s, past the 360 whole seconds. "RangeEndAtStart" has 0:01:00 and 0:00:60, both 60 s. "Timeout"
// is an answer that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRefusals,
    ::testing::Values(
        RefusalCase{"NoMode", Record(SplitChoice::kNone), "360500", "分割方式"},
        RefusalCase{"EmptySize", Record(SplitChoice::kSize), "360500", "最大容量"},
        RefusalCase{"ZeroSize", Record(SplitChoice::kSize, {"0"}), "360500", "大于 0"},
        RefusalCase{"SizeBeyond64Bits", Record(SplitChoice::kSize, {"99999999999999999999"}), "360500", "太大"},
        RefusalCase{"ZeroDuration", Record(SplitChoice::kDuration), "360500", "时长"},
        RefusalCase{"HoursOverflow", Record(SplitChoice::kDuration, {"", "9999999999999999", "0", "0"}), "360500",
                    "太大"},
        RefusalCase{"DigitsAfterAPlaceholder", Record(SplitChoice::kDuration, {"", "hh", "mm10", "30"}), "360500",
                    "mm10"},
        RefusalCase{"RangeEndAtStart", Record(SplitChoice::kRange, {"", "", "", "", "0", "1", "0", "0", "0", "60"}),
                    "360500", "之后"},
        RefusalCase{"RangeEndBeforeStart", Record(SplitChoice::kRange, {"", "", "", "", "0", "2", "0", "0", "1", "0"}),
                    "360500", "之后"},
        RefusalCase{"RangeBeyondTheFile", Record(SplitChoice::kRange, {"", "", "", "", "0", "0", "0", "0", "6", "2"}),
                    "360500", "超出"},
        RefusalCase{"NoChapterChosen", Record(SplitChoice::kChapter, {}, "", kThree), "360500", "章节表"},
        RefusalCase{"ChapterNotInTheTable", Record(SplitChoice::kChapter, {}, "4", kThree), "360500", "第 4 章"},
        RefusalCase{"AllWithoutChapters", Record(SplitChoice::kChapter, {}, "all", {}), "360500", "没有可以截取"},
        RefusalCase{"ChapterOfLessThanASecond", Record(SplitChoice::kChapter, {}, "2", kSameSecond), "360500",
                    "不足一秒"},
        RefusalCase{"DurationNotANumber", Record(SplitChoice::kSize, {"100"}), "Timeout", "时长"},
        RefusalCase{"SourceWithAQuote", WithSource(Record(SplitChoice::kSize, {"100"}), R"(C:\v\a"b.mp4)"), "360500",
                    "\""}),
    [](const auto& info) { return std::string(info.param.name); });

// HmsToSeconds gives nullopt when the total overflows. For example, 596523 h × 3600 = 2147482800,
// plus 14 min 8 s = 2147483648, which is 2^31 and still exact.
TEST(SplitTimes, BoxesAndChapterStartsInWholeSeconds) {
  struct {
    const char *hh, *mm, *ss;
    std::optional<qint64> seconds;
  } cases[] = {
      {"0", "10", "0", 600},
      {"hh", "mm", "ss", 0},
      {"", "1", "30", 90},
      {"1", "x1", "5", 3605},               // a box that holds no number counts as 0
      {"596523", "14", "8", 2147483648LL},  // past the 32-bit range, still exact
      {"9999999999999999", "0", "0", std::nullopt},
      {"0", "0", "99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HmsToSeconds(c.hh, c.mm, c.ss), c.seconds) << c.hh << ":" << c.mm << ":" << c.ss;
  }
  // TZTHS drops the fraction of a start: 00:02:05.900 gives 125 and 01:00:00.999 gives 3600. An
  // empty start gives 0.
  const ChapterTable table = Chapters({"00:02:05.900", "01:00:00.999", ""});
  EXPECT_EQ(TZTHS(table, 0), 125);
  EXPECT_EQ(TZTHS(table, 1), 3600);
  EXPECT_EQ(TZTHS(table, 2), 0);
  // Indexes past the filled starts, 70 and 71, also give 0.
  EXPECT_EQ(TZTHS(table, 70), 0);
  EXPECT_EQ(TZTHS(table, 71), 0);
}

class ChapterTableFile : public ::testing::Test {
 protected:
  // Rewrites chapterB.txt in the fixture's own temporary folder and returns its path for
  // LoadChapterTable.
  QString Write(const QByteArray& text) {
    const QString path = dir_.filePath("chapterB.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(ChapterTableFile, ListFillsNumbersNamesAndStarts) {
  ChapterTable table;
  // The lower-case "chapter01" key is still read, and a name containing '=' keeps only the text
  // after the last '=': "a=b" becomes "b".
  LoadChapterTable(Write("chapter01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:05:00.000\r\n"
                         "CHAPTER02NAME=a=b\r\nCHAPTER03=00:10:30.500\r\nCHAPTER03NAME=End\r\n\r\n"),
                   table);
  ASSERT_EQ(table.ChapterCount, 3);
  EXPECT_EQ(table.ChapterNumber[0], QStringLiteral("1     "));
  EXPECT_EQ(table.ChapterName[0], QStringLiteral("Intro          "));
  EXPECT_EQ(table.ChapterName[1], QStringLiteral("b              "));
  EXPECT_EQ(table.ChapterStart[2], QStringLiteral("00:10:30.500"));
}

// The list of a file without chapters (or anything else) leaves no earlier file's chapters behind.
TEST_F(ChapterTableFile, AnythingButAListEmptiesTheTable) {
  for (const QByteArray& text :
       {QByteArray("\r\n"), QByteArray("CHAPTER01=0:00:00.000\r\nCHAPTER01NAME=x\r\n"), QByteArray()}) {
    ChapterTable table = kFive;
    LoadChapterTable(Write(text), table);
    EXPECT_EQ(table.ChapterCount, 0) << text.constData();
    // Emptying means clearing the old starts, not just resetting the count: kFive's fifth start is
    // gone.
    EXPECT_TRUE(table.ChapterStart[4].isEmpty());
  }
  ChapterTable table = kFive;
  // A file that does not exist also leaves an empty table.
  LoadChapterTable(dir_.filePath("missing.txt"), table);
  EXPECT_EQ(table.ChapterCount, 0);
}

}  // namespace
