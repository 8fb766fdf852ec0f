// The convert job's command texts under the Windows profile, case by case, byte for byte; the checks
// made at Start; the raw stream of the AVI route, which never survives a run and is never reused.
#include "commands/MediaAnswers.h"
#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertSteps.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

const QString kMp4Box = QStringLiteral(R"(C:\app\TOOLS\mp4box.exe)");

struct CommandCase {
  const char* name;
  ConvertRecord record;
  const char* rateAnswer;  // MediaInfo's frame rate answer, line end included
  const char* idAnswer;    // MediaInfo's video id answer
  QStringList expected;    // the started command texts, in order
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

ConvertRecord Record(const char* source, const char* output) {
  ConvertRecord record;
  record.source = QString::fromUtf8(source);
  record.output = QString::fromUtf8(output);
  return record;
}
ConvertRecord With(ConvertRecord record, const std::function<void(ConvertRecord&)>& change) {
  change(record);
  return record;
}

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, StartedTextsAreThePartsTexts) {
  const CommandCase& c = GetParam();
  Session state;
  RecordingRunner runner;
  runner.SetOutputAnswer(MediaQuery::kVideoFrameRate, c.record.source, c.rateAnswer);
  runner.SetOutputAnswer(MediaQuery::kVideoId, c.record.source, c.idAnswer);
  JobContext context(runner, state);
  ConvertJob job(c.record);
  ASSERT_EQ(job.Refusal(context), "");
  JobRun run(context);
  job.RunSteps(run);

  QStringList started;
  for (const RunnerCall& call : runner.Calls()) {
    if (call.operation == "StartTool") started << call.text;
  }
  EXPECT_EQ(started, c.expected);
  // The rate is asked first, whatever the conversion.
  ASSERT_FALSE(runner.Calls().isEmpty());
  EXPECT_EQ(runner.Calls().first().operation, "Output");
  EXPECT_EQ(runner.Calls().first().arguments.value(0), MediaQuery::kVideoFrameRate);
  EXPECT_TRUE(run.HasPromises());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Commands,
    ::testing::Values(
        CommandCase{"AviToMp4AtTheSourcesRate",
                    Record(R"(D:\v\a.avi)", R"(D:\o\b.mp4)"),
                    "25\r\n",
                    "",
                    {kMp4Box + R"( -aviraw video "D:\v\a.avi" -out "C:\app\video.h264")",
                     kMp4Box + R"( -fps 25 -add "C:\app\video_video.h264" "D:\o\b.mp4")"}},
        CommandCase{"AviToMp4AtTheTypedRate",
                    With(Record(R"(D:\v\a.avi)", R"(D:\o\b.mp4)"), [](auto& r) { r.frameRate = "23.976"; }),
                    "25.000 \r\n",
                    "",
                    {kMp4Box + R"( -aviraw video "D:\v\a.avi" -out "C:\app\video.h264")",
                     kMp4Box + R"( -fps 23.976 -add "C:\app\video_video.h264" "D:\o\b.mp4")"}},
        // Two video streams: the first one's rate, without the line end.
        CommandCase{"AviToMp4FirstOfTwoRates",
                    Record(R"(D:\v\A.AVI)", R"(D:\o\b.MP4)"),
                    "29.970 25.000 \n",
                    "",
                    {kMp4Box + R"( -aviraw video "D:\v\A.AVI" -out "C:\app\video.h264")",
                     kMp4Box + R"( -fps 29.970 -add "C:\app\video_video.h264" "D:\o\b.MP4")"}},
        CommandCase{"H264ToAviUpperCaseExtension",
                    Record(R"(D:\v\a.264.H264)", R"(D:\o\a.avi)"),
                    "25.000 \n",
                    "",
                    {R"(C:\app\TOOLS\avc2avi.exe -f 25.000 -c X264 -i "D:\v\a.264.H264" -o "D:\o\a.avi")"}},
        CommandCase{"PixelAspect",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"),
                         [](auto& r) {
                           r.sarWidth = "40";
                           r.sarHeight = "33";
                         }),
                    "25.000 \n",
                    "1 \n",
                    {kMp4Box + R"( "D:\v\a.mp4" -par 1=40:33 -out "D:\o\b.mp4")"}},
        // The pixel aspect wins over a hint option, and takes the first of two video tracks.
        CommandCase{"PixelAspectBeforeHintFirstOfTwoTracks",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"),
                         [](auto& r) {
                           r.sarWidth = "40";
                           r.sarHeight = "33";
                           r.removeHint = true;
                         }),
                    "25.000 \n",
                    "2 5 \n",
                    {kMp4Box + R"( "D:\v\a.mp4" -par 2=40:33 -out "D:\o\b.mp4")"}},
        CommandCase{"AddHint",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"), [](auto& r) { r.addHint = true; }),
                    "25.000 \n",
                    "",
                    {kMp4Box + R"( "D:\v\a.mp4" -hint -out "D:\o\b.mp4")"}},
        // One SAR box alone is no pixel aspect: the hint option decides.
        CommandCase{"RemoveHintWithOneSarBox",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"),
                         [](auto& r) {
                           r.sarWidth = "40";
                           r.removeHint = true;
                         }),
                    "25.000 \n",
                    "",
                    {kMp4Box + R"( "D:\v\a.mp4" -unhint -out "D:\o\b.mp4")"}},
        CommandCase{"ThreeGppAddsTheExtension",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\c)"), [](auto& r) { r.threeGpp = true; }),
                    "25.000 \n",
                    "",
                    {kMp4Box + R"( -3gp "D:\v\a.mp4" -out "D:\o\c.3gp")"}},
        CommandCase{"ThreeGppKeepsAnExtensionItHas",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\c.3GP)"), [](auto& r) { r.threeGpp = true; }),
                    "25.000 \n",
                    "",
                    {kMp4Box + R"( -3gp "D:\v\a.mp4" -out "D:\o\c.3GP")"}},
        // The 3GPP option wins over the MP4-to-MP4 conversions.
        CommandCase{"ThreeGppBeforeMp4ToMp4",
                    With(Record(R"(D:\v\a.mp4)", R"(D:\o\c.mp4)"),
                         [](auto& r) {
                           r.threeGpp = true;
                           r.sarWidth = "4";
                           r.sarHeight = "3";
                         }),
                    "25.000 \n",
                    "1 \n",
                    {kMp4Box + R"( -3gp "D:\v\a.mp4" -out "D:\o\c.mp4.3gp")"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  ConvertRecord record;
  const char* says;  // part of the message
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreRefusedAtStartWithAMessage) {
  const RefusalCase& c = GetParam();
  Session state;
  RecordingRunner runner;
  const QString text = ConvertJob(c.record).Refusal(JobContext(runner, state));
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
  EXPECT_TRUE(runner.Calls().isEmpty());
}

ConvertRecord Par(const char* width, const char* height) {
  return With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"), [&](auto& r) {
    r.sarWidth = width;
    r.sarHeight = height;
  });
}
ConvertRecord Rate(const char* rate) {
  return With(Record(R"(D:\v\a.avi)", R"(D:\o\b.mp4)"), [&](auto& r) { r.frameRate = rate; });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"Mp4ToAvi", Record(R"(D:\v\a.mp4)", R"(D:\o\b.avi)"), "不对应任何转换"},
        RefusalCase{"Mp4ToMp4WithoutOption", Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"), "不对应任何转换"},
        RefusalCase{"TimedTextTo3gp",
                    With(Record(R"(D:\v\a.ttxt)", R"(D:\o\b.3gp)"), [](auto& r) { r.threeGpp = true; }),
                    "不对应任何转换"},
        RefusalCase{"DotInFolderIsNoExtension", Record(R"(D:\v.avi\a)", R"(D:\o\b.mp4)"), "不对应任何转换"},
        RefusalCase{"RateTwoDots", Rate("1.2.3"), "重设帧率"}, RefusalCase{"RateZero", Rate("0.000"), "重设帧率"},
        RefusalCase{"RateDotOnly", Rate("."), "重设帧率"}, RefusalCase{"SarZero", Par("0", "33"), "65535"},
        RefusalCase{"SarTooLarge", Par("40", "65536"), "65535"}, RefusalCase{"SarDecimal", Par("1.5", "1"), "65535"},
        // A bad value is refused even where it would not be used.
        RefusalCase{"SarAloneStillChecked", With(Par("40", ""), [](auto& r) { r.sarWidth = "4.0"; }), "65535"},
        RefusalCase{"QuoteInSource", Record(R"(D:\v\a"b.avi)", R"(D:\o\b.mp4)"), "\""},
        RefusalCase{"QuoteInOutput", Record(R"(D:\v\a.avi)", R"(D:\o\b".mp4)"), "\""},
        RefusalCase{"OutputIsSource", With(Record(R"(D:\v\a.mp4)", R"(D:\v\a.mp4)"), [](auto& r) { r.addHint = true; }),
                    "输出文件就是输入文件"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertValues, FrameRatesAndSarSides) {
  for (const char* good : {"25", "23.976", "0.5", "120"}) EXPECT_TRUE(IsFrameRate(good)) << good;
  for (const char* bad : {"", "0", ".5", "25.", "2 5", "-25", "1e3"}) EXPECT_FALSE(IsFrameRate(bad)) << bad;
  for (const char* good : {"1", "40", "65535", "00033"}) EXPECT_TRUE(IsAspectSide(good)) << good;
  for (const char* bad : {"", "0", "65536", "100000", "4.0", "-1"}) EXPECT_FALSE(IsAspectSide(bad)) << bad;
}

// With the box empty and no rate from the stream, the container or MediaInfo, the two routes that need a
// rate refuse: the raw stream after the rate query and before any tool, the AVI once its extracted
// stream shows no timing either; the routes that need none go on.
TEST(ConvertRates, NoRateKnownRefusesOnlyWhereARateIsNeeded) {
  struct Case {
    ConvertRecord record;
    JobOutcome outcome;
    QStringList operations;  // of a refused job
  } cases[] = {
      {Record(R"(D:\v\a.avi)", R"(D:\o\b.mp4)"), JobOutcome::kRefused, {"Output", "StartTool", "Shellabc"}},
      {Record(R"(D:\v\a.h264)", R"(D:\o\a.avi)"), JobOutcome::kRefused, {"Output"}},
      {With(Record(R"(D:\v\a.mp4)", R"(D:\o\b.mp4)"), [](auto& r) { r.addHint = true; }), JobOutcome::kNoOutput, {}}};
  for (const Case& c : cases) {
    Session state;
    RecordingRunner runner;
    runner.SetOutputAnswer(MediaQuery::kVideoFrameRate, c.record.source, "\n");
    JobContext context(runner, state);
    ConvertJob job(c.record);
    const JobResult result = RunJob(job, context);
    EXPECT_EQ(result.outcome, c.outcome) << c.record.source.toStdString() << ": " << result.message.toStdString();
    if (c.outcome == JobOutcome::kRefused) {
      EXPECT_TRUE(result.message.contains(c.record.source)) << result.message.toStdString();
      EXPECT_EQ(runner.Operations(), c.operations);
    }
  }
}

// Every conversion's result must last as long as its source (a typed rate changes that by its ratio to
// the source's own rate): more than half a second apart is a failure naming the result and both lengths,
// and the result is not kept. A raw stream has no length of its own, and a source without one is not
// compared.
TEST(ConvertLengths, AResultOfAnotherLengthIsAFailure) {
  const struct {
    const char* name;
    const char* source;
    const char* output;
    std::function<void(ConvertRecord&)> options;
    const char* typed;
    const char* sourceMs;  // MediaInfo's answers, "" for none
    const char* outputMs;
    JobOutcome outcome;
    const char* says;  // part of the message
  } cases[] = {
      {"AVI at half its length", "a.avi", "b.mp4", {}, "", "8000", "4000", JobOutcome::kFailed, "8.000"},
      {"AVI 0.4 s apart", "a.avi", "b.mp4", {}, "", "8000", "8400", JobOutcome::kDone, ""},
      {"AVI 0.6 s apart", "a.avi", "b.mp4", {}, "", "8000", "7400", JobOutcome::kFailed, "7.400"},
      {"typed twice the rate: half the length", "a.avi", "b.mp4", {}, "50", "8000", "4000", JobOutcome::kDone, ""},
      {"typed twice the rate, length kept", "a.avi", "b.mp4", {}, "50", "8000", "8000", JobOutcome::kFailed, "4.000"},
      {"result without a length", "a.avi", "b.mp4", {}, "", "8000", "", JobOutcome::kFailed, "b.mp4"},
      {"source without a length", "a.avi", "b.mp4", {}, "", "", "4000", JobOutcome::kDone, ""},
      {"3GPP", "a.mp4", "c.3gp", [](ConvertRecord& r) { r.threeGpp = true; }, "", "8000", "2000", JobOutcome::kFailed,
       "2.000"},
      {"pixel aspect", "a.mp4", "b.mp4",
       [](ConvertRecord& r) {
         r.sarWidth = "4";
         r.sarHeight = "3";
       },
       "", "8000", "8100", JobOutcome::kDone, ""},
      {"hint tracks", "a.mp4", "b.mp4", [](ConvertRecord& r) { r.addHint = true; }, "", "8000", "1000",
       JobOutcome::kFailed, "1.000"},
      {"raw stream", "a.h264", "b.avi", {}, "", "6600", "8000", JobOutcome::kDone, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ConvertRecord record = Record(qPrintable(folder.filePath(c.source)), qPrintable(folder.filePath(c.output)));
    if (c.options) c.options(record);
    record.frameRate = QString::fromLatin1(c.typed);
    Session state;
    RecordingRunner runner(folder.path(), PlatformProfile::Posix());
    runner.SetOutputAnswer(MediaQuery::kVideoFrameRate, record.source, "25.000 \n");
    runner.SetOutputAnswer(MediaQuery::kVideoId, record.source, "1 \n");
    runner.SetOutputAnswer(MediaQuery::kGeneralDuration, record.source, QString::fromLatin1(c.sourceMs) + "\n");
    runner.SetOutputAnswer(MediaQuery::kGeneralDuration, record.output, QString::fromLatin1(c.outputMs) + "\n");
    // Each tool "writes" the result.
    runner.SetStartHook([&](const QString&) {
      QFile file(record.output);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    });
    JobContext context(runner, state);
    ConvertJob job(record);
    const JobResult result = RunJob(job, context);
    EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
    if (c.outcome == JobOutcome::kFailed) {
      EXPECT_TRUE(result.message.contains(record.output)) << result.message.toStdString();
      EXPECT_TRUE(result.message.contains(QString::fromLatin1(c.says))) << result.message.toStdString();
    }
  }
}

// The AVI route in a real program folder: a stream left by an earlier run is gone before -aviraw runs,
// and the stream of this run is gone afterwards, also when the mux step fails.
class AviRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.isValid());
    Touch(Stream(), "stream of an earlier run");
    runner_.SetOutputAnswer(MediaQuery::kVideoFrameRate, "/v/a.avi", "25\r\n");
    runner_.SetStartHook([this](const QString& text) {
      if (!text.contains("-aviraw")) return;
      staleSeenAtAviRaw_ = QFile::exists(Stream());
      Touch(Stream(), "this run's stream");  // as mp4box writes it
    });
  }
  static void Touch(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString Stream() const { return app_.filePath(kAviRawStreamName); }

  QTemporaryDir app_;
  Session state_;
  RecordingRunner runner_{app_.path(), PlatformProfile::Posix()};
  JobContext context_{runner_, state_};
  ConvertJob job_{Record("/v/a.avi", "/o/b.mp4")};
  bool staleSeenAtAviRaw_ = true;
};

TEST_F(AviRoute, OldStreamDeletedBeforeAndNewStreamAfter) {
  JobRun run(context_);
  job_.RunSteps(run);
  EXPECT_FALSE(staleSeenAtAviRaw_);
  EXPECT_FALSE(QFile::exists(Stream()));
  EXPECT_FALSE(QFile::exists(app_.filePath(kAviRawOutputName)));
}

TEST_F(AviRoute, StreamDeletedWhenTheMuxFails) {
  const Mp4BoxCommands box(PlatformProfile::Posix(), app_.path());
  runner_.SetToolExit(box.FpsAdd("25", Stream(), "", "/o/b.mp4"), {1, "mp4box: cannot write"});
  JobRun run(context_);
  EXPECT_THROW(job_.RunSteps(run), StepFailed);
  EXPECT_FALSE(QFile::exists(Stream()));
}

}  // namespace
