// The join's command texts under the Windows profile (one command, or parts of a list too long for one,
// with the scratch file standing in for what MP4Box writes); its failures; and what it refuses before anything runs.

#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/Session.h"
#include "operations/join/JoinSteps.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

const QString kApp = QStringLiteral("C:\\app");
const QString kScratch = QStringLiteral("C:\\app\\add.mp4");
const QString kOutput = QStringLiteral("D:\\out\\joined.mp4");
const QStringList kFiles = {QStringLiteral("C:\\v\\a.mp4"), QStringLiteral("C:\\v\\b c.mp4"),
                            QStringLiteral("C:\\v\\片段 c.mp4"), QStringLiteral("E:\\d.mp4"),
                            QStringLiteral("E:\\e.mp4")};

// The Windows paths are plain file names on this machine: the test runs in a folder of its own, where the
// recording runner makes "C:\app\add.mp4" and the job renames it to "D:\out\joined.mp4".
class JoinSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  // Runs the job; true when it ended without an exception. message gets the failure's text.
  bool Run(const JoinRecord& record, QString* message = nullptr) {
    JobContext context(runner_, state_);
    JobRun run(context);
    JoinJob job(record);
    try {
      job.RunSteps(run);
      return true;
    } catch (const StepFailed& failed) {
      if (message) *message = StepFailureMessage(failed.Failure());
    } catch (const std::exception& error) {
      if (message) *message = QString::fromLocal8Bit(error.what());
    }
    return false;
  }

  QTemporaryDir folder_;
  QString previous_;
  RecordingRunner runner_;
  Session state_;
};

struct TextCase {
  int files;
  bool force;
  QString text;
};

class JoinTexts : public JoinSteps, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JoinTexts, OneCommandJoinsTheWholeList) {
  const TextCase& c = GetParam();
  runner_.CreateFileOnStart(c.text, kOutput, "joined");
  ASSERT_TRUE(Run({kFiles.mid(0, c.files), kOutput, c.force}));
  EXPECT_EQ(runner_.CommandTexts(), QStringList{c.text});
  EXPECT_EQ(runner_.Operations(), (QStringList{QStringLiteral("StartTool"), QStringLiteral("Shellabc")}));
  EXPECT_EQ(runner_.Calls().first().value, runner_.ConsoleWindowStyle());
  EXPECT_EQ(Bytes(kOutput), QByteArray("joined"));
  EXPECT_FALSE(QFile::exists(kScratch));
}

const QString kBox = QStringLiteral("C:\\app\\TOOLS\\mp4box.exe ");

INSTANTIATE_TEST_SUITE_P(
    Windows, JoinTexts,
    ::testing::Values(
        TextCase{2, false, kBox + R"(-cat "C:\v\a.mp4" -cat "C:\v\b c.mp4" "D:\out\joined.mp4")"},
        TextCase{2, true, kBox + R"(-force-cat -add "C:\v\a.mp4" -cat "C:\v\b c.mp4" "D:\out\joined.mp4")"},
        TextCase{
            3, false,
            kBox +
                QStringLiteral(R"(-cat "C:\v\a.mp4" -cat "C:\v\b c.mp4" -cat "C:\v\片段 c.mp4" "D:\out\joined.mp4")")},
        TextCase{5, true,
                 kBox + QStringLiteral(R"(-force-cat -add "C:\v\a.mp4" -cat "C:\v\b c.mp4" -cat "C:\v\片段 c.mp4" )") +
                     R"(-cat "E:\d.mp4" -cat "E:\e.mp4" "D:\out\joined.mp4")"}),
    [](const auto& info) { return std::to_string(info.param.files) + (info.param.force ? "Forced" : "Plain"); });

// A list whose one command would pass the longest command line Windows starts (32767 characters): 250
// files with 300-character paths.
QStringList LongList() {
  QStringList files;
  for (int i = 0; i < 250; ++i)
    files << QStringLiteral("C:\\v\\%1%2.mp4").arg(QString(290, QLatin1Char('x'))).arg(i, 3, 10, QLatin1Char('0'));
  return files;
}

// Every command writes what it names last: the output, or the scratch file.
void WriteWhatEachCommandNames(RecordingRunner& runner) {
  runner.SetStartHook([](const QString& text) {
    Write(text.endsWith(QStringLiteral("\"C:\\app\\add.mp4\"")) ? kScratch : kOutput, text.right(60).toUtf8());
  });
}

TEST_F(JoinSteps, ALongListIsJoinedInPartsThatEachFitACommandLine) {
  const QStringList files = LongList();
  WriteWhatEachCommandNames(runner_);
  ASSERT_TRUE(Run({files, kOutput, true}));
  const QStringList texts = runner_.CommandTexts();
  ASSERT_GE(texts.size(), 3);
  // Each file once, in order; every part after the first goes onto the output so far.
  QStringList joined;
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_LE(texts[i].size(), 32767);
    const QString head = kBox + (i == 0 ? QStringLiteral("-force-cat -add \"")
                                        : QStringLiteral(R"(-force-cat -add "D:\out\joined.mp4" -cat ")"));
    ASSERT_TRUE(texts[i].startsWith(head)) << texts[i].left(120).toStdString();
    EXPECT_TRUE(
        texts[i].endsWith(i == 0 ? QStringLiteral(R"("D:\out\joined.mp4")") : QStringLiteral(R"("C:\app\add.mp4")")));
    QString inputs = texts[i].mid(head.size() - 1);
    inputs.chop(i == 0 ? 20 : 17);
    for (const QString& quoted : inputs.split(QStringLiteral(" -cat "))) joined << quoted.mid(1, quoted.size() - 2);
  }
  EXPECT_EQ(joined, files);
  EXPECT_EQ(Bytes(kOutput), texts.last().right(60).toUtf8());
  EXPECT_FALSE(QFile::exists(kScratch));
}

// MP4Box ends well but writes no add.mp4, while one from an earlier run still lies there: the stale file
// never becomes the output and the job stops naming the file. (What a failed run leaves is the run's
// own business: see the end-to-end tests, where each run has a scratch folder of its own.)
TEST_F(JoinSteps, StaleScratchFileNeverBecomesTheOutput) {
  Write(kScratch, "stale from an earlier run");
  runner_.SetStartHook([](const QString& text) {
    if (!text.endsWith(QStringLiteral("\"C:\\app\\add.mp4\""))) Write(kOutput, "first part");
  });
  QString message;
  EXPECT_FALSE(Run({LongList(), kOutput, false}, &message));
  EXPECT_TRUE(message.contains(QStringLiteral("add.mp4"))) << message.toStdString();
  EXPECT_EQ(runner_.CommandTexts().size(), 2);
  EXPECT_EQ(Bytes(kOutput), QByteArray("first part"));
  EXPECT_FALSE(QFile::exists(kScratch));
}

// A tool that fails in the second of three parts: the job stops there (the third is never joined) and
// passes on the tool's words.
TEST_F(JoinSteps, FailedStepStopsTheJoinAndLeavesNoHalfJoinedOutput) {
  WriteWhatEachCommandNames(runner_);
  runner_.SetToolExitWhenContains(QStringLiteral("add.mp4"), {1, QStringLiteral("Error appending samples")});
  QString message;
  EXPECT_FALSE(Run({LongList(), kOutput, true}, &message));
  EXPECT_TRUE(message.contains(QStringLiteral("Error appending samples"))) << message.toStdString();
  EXPECT_EQ(runner_.CommandTexts().size(), 2);
}

// A first step that never starts has written nothing: the file the user chose as output stays as it was.
TEST_F(JoinSteps, OutputUntouchedByTheRunIsKeptWhenTheFirstStepFails) {
  Write(kOutput, "the user's older file");
  const QString first = kBox + R"(-cat "C:\v\a.mp4" -cat "C:\v\b c.mp4" "D:\out\joined.mp4")";
  runner_.SetStartFailure(first, QStringLiteral("no such program"));
  EXPECT_FALSE(Run({kFiles.mid(0, 2), kOutput, false}));
  EXPECT_EQ(Bytes(kOutput), QByteArray("the user's older file"));
}

// What Start refuses, with real files in a program folder of this machine.
struct RefusalCase {
  const char* name;
  QStringList files;     // names in the source folder; "<app>/..." in the program folder; "" an empty row
  const char* output;    // a name in the source folder, or "<app>/add.mp4"
  const char* expected;  // a piece of the refusal; empty: no refusal
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class JoinRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JoinRefusal, RefusesBeforeAnythingRuns) {
  const RefusalCase& c = GetParam();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString app = root.filePath(QStringLiteral("app"));
  const QString sources = root.filePath(QStringLiteral("源 文件"));
  ASSERT_TRUE(QDir().mkpath(app) && QDir().mkpath(sources));
  const auto place = [&](const QString& name) {
    if (name.startsWith(QStringLiteral("<app>/"))) return app + name.mid(5);
    return name.isEmpty() ? name : sources + QLatin1Char('/') + name;
  };
  for (const QString& name : {QStringLiteral("a.mp4"), QStringLiteral("b.mp4"), QStringLiteral("<app>/add.mp4")})
    Write(place(name), "clip");
  QStringList files;
  for (const QString& name : c.files) files << place(name);

  RecordingRunner runner(app, PlatformProfile::Posix());
  Session state;
  const JobContext context(runner, state);
  const QString refusal = JoinJob({files, place(QString::fromUtf8(c.output)), true}).Refusal(context);
  if (*c.expected == '\0') {
    EXPECT_EQ(refusal, QString());
  } else {
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.expected))) << refusal.toStdString();
  }
  EXPECT_TRUE(runner.Calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRefusal,
    ::testing::Values(
        RefusalCase{"TwoFiles", {"a.mp4", "b.mp4"}, "out.mp4", ""},
        RefusalCase{"SameFileTwice", {"a.mp4", "a.mp4"}, "out.mp4", ""},
        RefusalCase{"OneFile", {"a.mp4"}, "out.mp4", "至少需要两个文件"},
        RefusalCase{"NoFile", {}, "out.mp4", "至少需要两个文件"},
        RefusalCase{"EmptyRow", {"a.mp4", "", "b.mp4"}, "out.mp4", "第 2 行是空行"},
        RefusalCase{"MissingFile", {"a.mp4", "b.mp4", "gone.mp4"}, "out.mp4", "第 3 行的文件不存在"},
        RefusalCase{"QuoteInPath", {"a.mp4", "b\".mp4"}, "out.mp4", "第 2 行"},
        RefusalCase{"OutputIsAnInput", {"a.mp4", "b.mp4"}, "b.mp4", "输出文件就是输入文件"},
        RefusalCase{"OutputIsTheScratchFile", {"a.mp4", "b.mp4"}, "<app>/add.mp4", "临时文件"},
        RefusalCase{"InputIsTheScratchFile", {"a.mp4", "<app>/add.mp4"}, "out.mp4", "第 2 行是程序自己的临时文件"},
        RefusalCase{"NoOutput", {"a.mp4", "b.mp4"}, "", "输出文件"},
        RefusalCase{"WildcardOutput", {"a.mp4", "b.mp4"}, "out*.mp4", "通配符"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
