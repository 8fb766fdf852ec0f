// The tags job under the recording runner: the exact Windows command texts, values that reach mp4tags
// as one argument whatever they hold, the refusals checked before anything runs, and what a failing
// step leaves behind.
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/tags/TagsSteps.h"
#include "runner/CommandLine.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// Windows paths; kCopy is the text of the first command every job runs, and kTool is the tool path
// these tests expect from a default RecordingRunner.
const QString kOut = QStringLiteral(R"(D:\o\tagged.mp4)");
const QString kSource = QStringLiteral(R"(D:\v\clip.mp4)");
const QString kCopy = QStringLiteral(R"(copy "D:\v\clip.mp4" "D:\o\tagged.mp4")");
const QString kTool = QStringLiteral(R"(C:\app\TOOLS\mp4tags.exe)");

// values holds one entry per box, in box order; expected lists the command texts after the copy
// line.
struct TextsCase {
  const char* name;
  std::array<const char*, kTagBoxes> values;
  const char* picture;
  bool erase;
  QStringList expected;  // after the copy line
};

// Lets gtest print a case by its name.
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class TagsTexts : public ::testing::TestWithParam<TextsCase> {};

TEST_P(TagsTexts, CopyThenOneRunPerFilledBoxCoverAndErase) {
  const TextsCase& c = GetParam();
  TagsRecord record;
  record.source = kSource;
  record.output = kOut;
  for (int i = 0; i < kTagBoxes; ++i) record.values[i] = QString::fromUtf8(c.values[i]);
  // picture and chosenPicture are set to the same path, so no converted cover is involved.
  record.picture = record.chosenPicture = QString::fromUtf8(c.picture);
  record.erase = c.erase;

  RecordingRunner runner;
  Session state;
  JobContext context(runner, state);
  TagsJob job(record);
  // Refusal is checked first: RunSteps is only meaningful for a record that is not refused.
  ASSERT_EQ(job.Refusal(context), "");
  JobRun run(context);
  job.RunSteps(run);
  EXPECT_EQ(runner.CommandTexts(), QStringList{kCopy} + c.expected);
  // One CopyViaBatch, then two recorded operations for each tool line.
  QStringList operations{"CopyViaBatch"};
  for (qsizetype i = 0; i < c.expected.size(); ++i)
    operations << "StartTool"
               << "Shellabc";
  EXPECT_EQ(runner.Operations(), operations);
}

// The expected order is the boxes as -y, -g, -w, -A, -G, -a, -c, then the cover with -P, then the
// erase with -r; empty boxes give no run, while a single space counts as a value.
INSTANTIATE_TEST_SUITE_P(
    Windows, TagsTexts,
    ::testing::Values(
        TextsCase{"YearAndArtist",
                  {"2009", "", "", "", "", "ABC", ""},
                  "",
                  false,
                  {kTool + R"( -y "2009" "D:\o\tagged.mp4")", kTool + R"( -a "ABC" "D:\o\tagged.mp4")"}},
        TextsCase{
            "AllBoxesInOrderThenCoverThenErase",
            {"2009", "流行", "作者", "专辑", "分组", "艺术家", "第一行\n第二行"},
            R"(E:\p\封面.jpg)",
            true,
            {kTool + R"( -y "2009" "D:\o\tagged.mp4")", kTool + R"( -g "流行" "D:\o\tagged.mp4")",
             kTool + R"( -w "作者" "D:\o\tagged.mp4")", kTool + R"( -A "专辑" "D:\o\tagged.mp4")",
             kTool + R"( -G "分组" "D:\o\tagged.mp4")", kTool + R"( -a "艺术家" "D:\o\tagged.mp4")",
             kTool + " -c \"第一行\n第二行\" \"D:\\o\\tagged.mp4\"", kTool + R"( -P "E:\p\封面.jpg" "D:\o\tagged.mp4")",
             kTool + R"( -r AabcdDgGPstTwy "D:\o\tagged.mp4")"}},
        TextsCase{
            "EraseOnly", {"", "", "", "", "", "", ""}, "", true, {kTool + R"( -r AabcdDgGPstTwy "D:\o\tagged.mp4")"}},
        TextsCase{"CoverOnly",
                  {"", "", "", "", "", "", ""},
                  R"(E:\p\c.png)",
                  false,
                  {kTool + R"( -P "E:\p\c.png" "D:\o\tagged.mp4")"}},
        TextsCase{
            "SpacesAreValues", {" ", "", "", "", "", "", ""}, "", false, {kTool + R"( -y " " "D:\o\tagged.mp4")"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a box holds, mp4tags gets exactly three arguments: the option, the value as typed, the output.
TEST(TagsValues, EachValueReachesTheToolAsOneArgument) {
  const QStringList values = {
      QStringLiteral(R"(The "Best" Band)"),
      QStringLiteral(R"(x" -r AabcdDgGPstTwy -y "1999)"),
      QStringLiteral(R"(C:\dir\)"),
      QStringLiteral(R"(ends with two \\)"),
      QStringLiteral(R"(back\"slash)"),
      QStringLiteral("line one\nline two\r\nthree"),
      QStringLiteral("-r"),
      QStringLiteral(R"(")"),
      QStringLiteral("tab\there  and  spaces "),
  };
  // Each of the nine values is tried in every box, each time with a fresh runner, so that exactly
  // two commands are recorded.
  for (int box = 0; box < kTagBoxes; ++box) {
    for (const QString& value : values) {
      TagsRecord record;
      record.source = kSource;
      record.output = kOut;
      record.values[box] = value;
      RecordingRunner runner;
      Session state;
      JobContext context(runner, state);
      JobRun run(context);
      TagsJob(record).RunSteps(run);
      const QStringList texts = runner.CommandTexts();
      ASSERT_EQ(texts.size(), 2);
      const SplitCommand split = SplitCommandText(texts[1], [](const QString&) { return false; });
      EXPECT_EQ(split.program, kTool);
      // The option is '-' followed by the box's letter from kTagLetters.
      const QStringList expected = {QStringLiteral("-") + QLatin1Char(kTagLetters[box]), value, kOut};
      EXPECT_EQ(split.arguments, expected) << texts[1].toStdString();
    }
  }
  // The value of the issue, as the text goes to the tool: the quotes escaped, nothing after it an option.
  TagsRecord record;
  record.source = kSource;
  record.output = kOut;
  record.values[3] = QStringLiteral(R"(x" -r AabcdDgGPstTwy -y "1999)");
  RecordingRunner runner;
  Session state;
  JobContext context(runner, state);
  JobRun run(context);
  TagsJob(record).RunSteps(run);
  // Inner double quotes become \" while the whole value stays inside one pair of quotes.
  EXPECT_EQ(runner.CommandTexts().at(1), kTool + R"( -A "x\" -r AabcdDgGPstTwy -y \"1999" "D:\o\tagged.mp4")");
}

// Refusals are decided before the copy: nothing is run and no file is touched.
class TagsRefusal : public ::testing::Test {
 protected:
  // Creates a source file and a small file to serve as the cover, both inside dir_.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    source_ = Make("source.mp4", "source bytes");
    picture_ = Make("cover.jpg", "\xFF\xD8\xFF picture");
  }
  QString Make(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  // Fills the year, so that a refusal comes from the case under test and not from there being
  // nothing to write.
  TagsRecord Record(const QString& output) const {
    TagsRecord record;
    record.source = source_;
    record.output = output;
    record.values[0] = QStringLiteral("2009");
    return record;
  }
  QString Refusal(const TagsRecord& record) {
    // The runner's folder is dir_, which is where the file.bat case below points.
    RecordingRunner runner(dir_.path(), PlatformProfile::Posix());
    Session state;
    return TagsJob(record).Refusal(JobContext(runner, state));
  }

  QTemporaryDir dir_;
  QString source_, picture_;
};

TEST_F(TagsRefusal, OutputsThatWouldLoseAFileOrBreakTheCommand) {
  // A fresh output in the same folder is accepted; it is the baseline for the cases below.
  EXPECT_EQ(Refusal(Record(dir_.filePath("out.mp4"))), "");

  struct Case {
    const char* name;
    QString output;
    QString expectedPart;
  } cases[] = {
      {"the source itself", source_, "输出文件就是输入文件"},
      {"the source by another spelling", dir_.path() + "/./source.mp4", "输出文件就是输入文件"},
      {"the cover", picture_, "输出文件就是输入文件"},
      {"the program's file.bat", dir_.filePath("file.bat"), "临时文件"},
      {"a double quote", dir_.filePath(R"(a"b.mp4)"), "双引号"},
  };
  for (const Case& c : cases) {
    TagsRecord record = Record(c.output);
    // Each case also sets the cover, so that an output equal to the cover is caught as well.
    record.picture = record.chosenPicture = picture_;
    const QString refusal = Refusal(record);
    EXPECT_TRUE(refusal.contains(c.expectedPart)) << c.name << ": " << refusal.toStdString();
  }
}

TEST_F(TagsRefusal, QuotedSourceOrCoverAndAProblemCover) {
  TagsRecord record = Record(dir_.filePath("out.mp4"));
  record.source = dir_.filePath(R"(a"b.mp4)");
  EXPECT_TRUE(Refusal(record).contains("双引号"));

  record = Record(dir_.filePath("out.mp4"));
  record.picture = record.chosenPicture = dir_.filePath(R"(c"d.jpg)");
  EXPECT_TRUE(Refusal(record).contains("双引号"));

  record = Record(dir_.filePath("out.mp4"));
  record.pictureProblem = QStringLiteral("封面图片无法转换");
  // A pictureProblem set on the record is returned exactly as the refusal text.
  EXPECT_EQ(Refusal(record), "封面图片无法转换");
}

TEST_F(TagsRefusal, NothingToWriteIsToldAndTheUsersFileStays) {
  const QString output = Make("mine.mp4", "the user's own file");
  TagsRecord record = Record(output);
  record.values[0].clear();
  const QString refusal = Refusal(record);
  EXPECT_TRUE(refusal.contains("没有要写入的内容")) << refusal.toStdString();
  // The refusal names the output, which is left as it was.
  EXPECT_TRUE(refusal.contains(output));
  // The erase alone, or a cover alone, is something to write.
  record.erase = true;
  EXPECT_EQ(Refusal(record), "");
  record.erase = false;
  record.picture = record.chosenPicture = picture_;
  EXPECT_EQ(Refusal(record), "");
}

// Runs against a real folder: the copy is made by the recording runner, the tools are recorded.
class TagsRunOnDisk : public TagsRefusal {
 protected:
  // Puts a file.bat in the runner's folder, so the test can see that the run removes it.
  void SetUp() override {
    TagsRefusal::SetUp();
    batch_ = Make("file.bat", "copy line");
  }
  QString batch_;
};

TEST_F(TagsRunOnDisk, SuccessKeepsThePromiseAndDeletesFileBat) {
  RecordingRunner runner(dir_.path(), PlatformProfile::Posix());
  runner.SetPerformFileOperations(true);
  Session state;
  JobContext context(runner, state);
  JobRun run(context);
  const QString output = dir_.filePath("out.mp4");
  TagsJob(Record(output)).RunSteps(run);
  // No broken promise, at least one promise made, the output written and file.bat removed.
  EXPECT_EQ(run.BrokenPromise(), "");
  EXPECT_TRUE(run.HasPromises());
  EXPECT_TRUE(QFile::exists(output));
  EXPECT_FALSE(QFile::exists(batch_));
}

// The copy is tagged under a temporary name: a failing tool leaves the user's file under the output name
// as it was, and neither the copy nor the run's scratch folder stays.
TEST_F(TagsRunOnDisk, AFailingToolLeavesTheUsersOutputAndNoCopy) {
  RecordingRunner runner(dir_.path(), PlatformProfile::Posix());
  runner.SetPerformFileOperations(true);
  // Each run is isolated, so the check below can show that no run-* scratch folder stays.
  runner.SetIsolatesRuns(true);
  const QString output = Make("out.mp4", "an older file the user chose to replace");
  TagsRecord record = Record(output);
  record.values[5] = QStringLiteral("ABC");
  // Only the -a run fails, with exit code 1 and that text, after the copy and the -y run have
  // worked.
  runner.SetToolExitWhenContains(QStringLiteral("/TOOLS/mp4tags -a \"ABC\""),
                                 {1, QStringLiteral("mp4tags: not an MP4 file")});
  Session state;
  JobContext context(runner, state);
  TagsJob job(record);
  const JobResult result = RunJob(job, context);
  EXPECT_EQ(result.outcome, JobOutcome::kFailed);
  EXPECT_TRUE(result.message.contains(QStringLiteral("第 3 步"))) << result.message.toStdString();  // copy, -y, -a
  EXPECT_TRUE(result.message.contains(QStringLiteral("mp4tags: not an MP4 file"))) << result.message.toStdString();
  QFile kept(output);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "an older file the user chose to replace");
  // Neither the hidden .~ts-* copy nor a run-* folder is left in dir_.
  EXPECT_EQ(
      QDir(dir_.path()).entryList({QStringLiteral(".~ts-*"), QStringLiteral("run-*")}, QDir::AllEntries | QDir::Hidden),
      QStringList());
  QFile source(source_);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  EXPECT_EQ(source.readAll(), "source bytes");
}

TEST_F(TagsRunOnDisk, AFailedCopyLeavesTheUsersFileAsItWas) {
  RecordingRunner runner(dir_.path(), PlatformProfile::Posix());
  runner.SetPerformFileOperations(true);
  const QString output = Make("out.mp4", "the user's file");
  TagsRecord record = Record(output);
  // A missing source makes the copy step throw StepFailed; no tool runs, and the existing output
  // keeps its bytes.
  record.source = dir_.filePath("missing.mp4");
  Session state;
  JobContext context(runner, state);
  JobRun run(context);
  EXPECT_THROW(TagsJob(record).RunSteps(run), StepFailed);
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "the user's file");
  EXPECT_EQ(runner.Operations(), QStringList{"CopyViaBatch"});
}

}  // namespace
