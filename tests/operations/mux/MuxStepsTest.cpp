// The mux job's command texts under the Windows profile, byte for byte, and what it refuses at Start.
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/mux/MuxSteps.h"
#include "runner/CommandTexts.h"
#include "runner/RecordingRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tessello;

namespace {

const QString kVideo = QStringLiteral(R"(D:\v\film.264)");
const QString kOut = QStringLiteral(R"(D:\o\film.mp4)");
// This is the exact MediaInfo query the job runs for the video's frame rate, with no space between
// the exe's closing quote and the option. Scripted answers are keyed on this text, so any byte of
// difference leaves the job with no answer.
const QString kRateQuery =
    QStringLiteral(R"("C:\app\TOOLS\MediaInfo.exe""--inform=Video;%FrameRate% " "D:\v\film.264")");

struct MuxCase {
  const char* name;
  MuxRecord record;
  // rateAnswer is what the runner returns for kRateQuery, including the trailing space and CRLF
  // that MediaInfo prints.
  const char* rateAnswer;
  std::vector<QString> commands;  // texts of Output, StartTool and CopyViaBatch, in order
};

class MuxTexts : public ::testing::TestWithParam<MuxCase> {};

TEST_P(MuxTexts, AreThePartsTextsInOrder) {
  const MuxCase& c = GetParam();
  Session state;
  RecordingRunner runner;  // C:\app, Windows profile
  runner.SetCapturedAnswer(kRateQuery, QString::fromUtf8(c.rateAnswer));
  JobContext context(runner, state);
  MuxJob job(c.record);
  // The record must pass Refusal before its steps run; otherwise the comparison below would be
  // checking texts of a record the job refuses.
  ASSERT_EQ(job.Refusal(context), "");
  JobRun run(context);
  job.RunSteps(run);
  const QStringList texts = runner.CommandTexts();
  // The count is checked first, and on a mismatch every recorded text is printed, so a missing or
  // extra step shows up at once.
  ASSERT_EQ(texts.size(), static_cast<qsizetype>(c.commands.size())) << texts.join('\n').toStdString();
  for (size_t i = 0; i < c.commands.size(); ++i) EXPECT_EQ(texts[i], c.commands[i]) << i;
}

// Starts from a record with kVideo and kOut set, then assigns each listed field through its member
// pointer. For example, {{&MuxRecord::video, ""}} empties the video; all fields not listed keep
// their default values.
MuxRecord Record(std::initializer_list<std::pair<QString MuxRecord::*, QString>> fields) {
  MuxRecord record;
  record.video = kVideo;
  record.output = kOut;
  for (const auto& [field, value] : fields) record.*field = value;
  return record;
}

// Traced cases: with no typed rate, "23.976 \r\n" becomes -fps 23.976. A typed 29.97 wins over the
// answer 25.000, yet the query still runs. The first audio rides with the video, while the second
// gets a -add of its own. A delay of 3 adds a General count query, then -delay 2=3000. Subtitles
// and chapters each get a separate command. A v1 header gives DTSRepair -i1 and a v2 header gives
// -i, and in both cases test.mp4 is then copied over the output.
INSTANTIATE_TEST_SUITE_P(
    Variants, MuxTexts,
    ::testing::Values(
        MuxCase{"VideoOnlyRateFromMediaInfo",
                Record({}),
                "23.976 \r\n",
                {kRateQuery, R"(C:\app\TOOLS\mp4box.exe -fps 23.976 -add "D:\v\film.264" "D:\o\film.mp4")"}},
        MuxCase{
            "TwoAudioAndADelay",
            Record({{&MuxRecord::audio, R"(D:\a\one.aac)"},
                    {&MuxRecord::audio2, R"(D:\a\two.mp3)"},
                    {&MuxRecord::delay, "3"},
                    {&MuxRecord::frameRate, "29.97"}}),
            "25.000 \r\n",
            {kRateQuery,
             R"(C:\app\TOOLS\mp4box.exe -fps 29.97 -add "D:\v\film.264" -add "D:\a\one.aac" "D:\o\film.mp4")",
             R"(C:\app\TOOLS\mp4box.exe -add "D:\a\two.mp3" "D:\o\film.mp4")",
             R"("C:\app\TOOLS\MediaInfo.exe""--inform=General;%VideoCount% %AudioCount% %TextCount% " "D:\v\film.264")",
             R"(C:\app\TOOLS\mp4box.exe -delay 2=3000 "D:\o\film.mp4")"}},
        MuxCase{"SubtitlesChaptersAndV1Timecodes",
                Record({{&MuxRecord::subtitles, R"(D:\s\film.srt)"},
                        {&MuxRecord::chapters, R"(D:\c\list.txt)"},
                        {&MuxRecord::timecodes, R"(D:\t\tc v1.txt)"},
                        {&MuxRecord::timecodeHeader, "# timecode format v1"}}),
                "25.000 \r\n",
                {kRateQuery, R"(C:\app\TOOLS\mp4box.exe -fps 25.000 -add "D:\v\film.264" "D:\o\film.mp4")",
                 R"(C:\app\TOOLS\mp4box.exe -add "D:\s\film.srt" "D:\o\film.mp4")",
                 R"(C:\app\TOOLS\mp4box.exe -chap "D:\c\list.txt" "D:\o\film.mp4")",
                 R"(C:\app\TOOLS\DTSRepair.exe -i1 "D:\o\film.mp4" "D:\t\tc v1.txt" "C:\app\test.mp4")",
                 R"(copy "C:\app\test.mp4" "D:\o\film.mp4")"}},
        MuxCase{
            "V2TimecodesTakeMinusI",
            Record({{&MuxRecord::timecodes, R"(D:\t\tc.txt)"}, {&MuxRecord::timecodeHeader, "# timecode format v2"}}),
            "25.000 \r\n",
            {kRateQuery, R"(C:\app\TOOLS\mp4box.exe -fps 25.000 -add "D:\v\film.264" "D:\o\film.mp4")",
             R"(C:\app\TOOLS\DTSRepair.exe -i "D:\o\film.mp4" "D:\t\tc.txt" "C:\app\test.mp4")",
             R"(copy "C:\app\test.mp4" "D:\o\film.mp4")"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case's text must contain its fragment, and no tool may be called. Rate 0 and 1001 and delay
// 1000001 are refused, while the closing check accepts delay 1000000 with rate 29.97, so that
// delay is the top value taken.
TEST(MuxRefusals, AtStartNothingRuns) {
  const struct {
    const char* name;
    MuxRecord record;
    const char* says;
  } cases[] = {
      {"no video", Record({{&MuxRecord::video, ""}}), "视频流路径为空"},
      {"rate words", Record({{&MuxRecord::frameRate, "25 -add x"}}), "帧率"},
      {"rate zero", Record({{&MuxRecord::frameRate, "0"}}), "帧率"},
      {"rate too high", Record({{&MuxRecord::frameRate, "1001"}}), "帧率"},
      {"delay letters", Record({{&MuxRecord::delay, "12a"}}), "音频延迟"},
      {"delay too long", Record({{&MuxRecord::delay, "1000001"}}), "音频延迟"},
      {"timecodes of no format",
       Record({{&MuxRecord::timecodes, R"(D:\t\x.txt)"}, {&MuxRecord::timecodeHeader, "# timecode format v2 extra"}}),
       "时间戳文件"},
      {"output is the audio", Record({{&MuxRecord::audio, kOut}}), "输出文件就是输入文件"},
      {"output is the scratch file", Record({{&MuxRecord::output, R"(C:\app\test.mp4)"}}), "临时文件"},
      {"quote in a path", Record({{&MuxRecord::subtitles, R"(D:\s\"x".srt)"}}), "双引号"},
  };
  for (const auto& c : cases) {
    // A fresh runner and session for each case keep Calls() limited to that case alone.
    Session state;
    RecordingRunner runner;
    const JobContext context(runner, state);
    const QString refusal = MuxJob(c.record).Refusal(context);
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.says))) << c.name << ": " << refusal.toStdString();
    EXPECT_TRUE(runner.Calls().isEmpty()) << c.name;
  }
  Session state;
  RecordingRunner runner;
  EXPECT_EQ(MuxJob(Record({{&MuxRecord::frameRate, "29.97"}, {&MuxRecord::delay, "1000000"}}))
                .Refusal(JobContext(runner, state)),
            "");
}

// With the box empty and no rate from the stream or MediaInfo, the job refuses before any tool runs:
// a guessed 25 would play the result too fast or too slow.
TEST(MuxRates, NoRateKnownRefusesInsteadOfGuessing) {
  // An empty answer, an error line and 0.000 each give kRefused with a message naming the video.
  // The query is the only command recorded, so the refusal comes after asking MediaInfo and before
  // any tool writes anything.
  for (const char* answer : {"", "File   or   command   not   found", "0.000"}) {
    Session state;
    RecordingRunner runner;
    runner.SetCapturedAnswer(kRateQuery, QString::fromUtf8(answer));
    JobContext context(runner, state);
    MuxJob job(Record({}));
    const JobResult result = RunJob(job, context);
    EXPECT_EQ(result.outcome, JobOutcome::kRefused) << answer;
    EXPECT_TRUE(result.message.contains(kVideo)) << result.message.toStdString();
    EXPECT_EQ(runner.CommandTexts(), QStringList{kRateQuery}) << answer;
  }
}

// The copy of DTSRepair's result fails: the job fails, and neither file.bat nor test.mp4 stays behind.
TEST(MuxScratch, AFailedCopyStepStillRemovesTheScratchFiles) {
  QTemporaryDir app;
  Session state;
  // The Posix profile and a real temporary folder make the scratch paths actual files that can be
  // checked after the run.
  RecordingRunner runner(app.path(), PlatformProfile::Posix());
  JobContext context(runner, state);
  const QString test = context.ScratchPath(QStringLiteral("test.mp4"));
  const QString batch = context.ScratchPath(QStringLiteral("file.bat"));
  MuxRecord record;
  record.video = QStringLiteral("/v/film.264");
  record.frameRate = QStringLiteral("25");
  record.timecodes = QStringLiteral("/t/tc.txt");
  record.timecodeHeader = QStringLiteral("# timecode format v2");
  record.output = app.filePath(QStringLiteral("out.mp4"));
  // Each start creates both scratch files, so their absence at the end shows the job removed them
  // even though a step failed.
  runner.SetStartHook([&](const QString&) {
    for (const QString& file : {test, batch}) {
      QFile made(file);
      ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
  });
  // BatchCopyLine builds the same copy line the job issues, so only the copy step exits with 1.
  runner.SetToolExit(BatchCopyLine(runner.Profile(), test, record.output), {1, QStringLiteral("cannot copy")});
  MuxJob job(record);
  EXPECT_EQ(RunJob(job, context).outcome, JobOutcome::kFailed);
  // Exactly one copy is attempted: the failure is neither retried nor reached twice.
  EXPECT_EQ(runner.Operations().count(QStringLiteral("CopyViaBatch")), 1);
  EXPECT_FALSE(QFile::exists(test));
  EXPECT_FALSE(QFile::exists(batch));
}

TEST(MuxRates, TypedRatesThatTheBoxTakes) {
  // Plain decimals from 0.5 up to 1000 are taken. Empty, zero, negative, exponent, trailing space,
  // comma, values above 1000 and letters are all rejected.
  for (const char* typed : {"23.98", "24", "1000", "0.5"}) EXPECT_TRUE(IsTypedFrameRate(typed)) << typed;
  for (const char* typed : {"", "0", "-5", "1e3", "25 ", "25,0", "1000.1", "abc"})
    EXPECT_FALSE(IsTypedFrameRate(typed)) << typed;
}

}  // namespace
