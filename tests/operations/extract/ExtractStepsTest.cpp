// The extract job's steps through the recording runner: the command texts under the Windows profile,
// the serial as it moves on, steps skipped when the source has no track of the kind, the raw streams
// this run made moved out from beside the source, and the refusals at Start.
#include "commands/MediaProperties.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/Session.h"
#include "operations/extract/ExtractSteps.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace tessello;

namespace {

// Both paths are in Windows form, and the expected command texts below repeat them character for
// character, so changing either one means changing every expectation that uses the default.
const QString kSource = QStringLiteral(R"(D:\v\clip.mp4)");
const QString kFolder = QStringLiteral(R"(E:\out)");

// The record is aggregate-initialised as source, folder, remove choice and an empty extract array,
// so every option starts unticked. Each ticked option then sets the slot at its enum value, and
// ticking one twice is harmless.
ExtractRecord Options(RemoveChoice remove, std::initializer_list<ExtractOption> ticked, const QString& source = kSource,
                      const QString& folder = kFolder) {
  ExtractRecord record{source, folder, remove, {}};
  for (const ExtractOption option : ticked) record.extract[static_cast<size_t>(option)] = true;
  return record;
}

// Keeps only the tool launches, in the order they were made. The MediaInfo queries and other
// recorded operations are dropped, so the cases compare just the commands a user would see run.
QStringList Started(const RecordingRunner& runner) {
  QStringList texts;
  for (const RunnerCall& call : runner.Calls())
    if (call.operation == QLatin1String("StartTool")) texts.append(call.text);
  return texts;
}

// One extract run: the options, the answers the three MediaInfo stream queries give, the extract
// serial before the run, the launches expected in order, and the serial the run must leave behind.
struct TextCase {
  const char* name;
  ExtractRecord record;
  // Each answer is a list of stream ids, each followed by a space; an empty string stands for a
  // source with no stream of that kind.
  const char* videoIds;  // MediaInfo's per-stream answers
  const char* audioIds;
  const char* textIds;
  int serialBefore;
  QStringList started;
  int serialAfter;
};

// Lets googletest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ExtractTexts : public ::testing::TestWithParam<TextCase> {
 protected:
  // The chapter script is written under <app>, which is no real folder here: keep it out of the
  // working folder of the test run.
  void SetUp() override {
    // The old folder is saved before the switch so that TearDown can restore it. scratch_ is built
    // with the fixture and removed when the fixture is destroyed, which happens after TearDown.
    previous_ = QDir::currentPath();
    QDir::setCurrent(scratch_.path());
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  QTemporaryDir scratch_;
  QString previous_;
};

// Each answer is keyed by the exact query text, trailing space included, and by the source. A
// query that differs by a single character would not match its answer.
TEST_P(ExtractTexts, StartsTheToolsWithTheseTexts) {
  const TextCase& c = GetParam();
  RecordingRunner runner;
  runner.SetOutputAnswer("--inform=Video;%ID% ", kSource, c.videoIds);
  runner.SetOutputAnswer("--inform=Audio;%ID% ", kSource, c.audioIds);
  runner.SetOutputAnswer("--inform=Text;%ID% ", kSource, c.textIds);
  Session state;
  JobContext context(runner, state);
  // The job reads the serial from the shared context and moves it on; the final check reads the
  // same counter back.
  context.Serials().extract = c.serialBefore;
  JobRun run(context);
  ExtractJob(c.record).RunSteps(run);
  EXPECT_EQ(Started(runner), c.started);
  EXPECT_EQ(context.Serials().extract, c.serialAfter);
  // Every case gives ids for each kind its chosen steps need, so no step may be skipped. On
  // failure, the skipped lines are printed.
  EXPECT_TRUE(run.Skipped().isEmpty()) << run.Skipped().join('\n').toStdString();
}

// These are tool paths as the default-constructed runner renders them. Expectations are exact
// text, including the two spaces after each mp4box switch and the one after DtsEdit's -o.
const QString kBox = QStringLiteral(R"(C:\app\TOOLS\mp4box.exe)");
const QString kDts = QStringLiteral(R"(C:\app\TOOLS\DtsEdit.exe)");

// Some serial traces taken from the expectations: for text tracks 3 and 4 starting at serial 5,
// track 3 gets 6 for both its formats, track 4 gets 7, and 8 is left. For a video removal at
// serial 0, the output is 0Audio.mp4 and 1 is left. When nothing is chosen, the serial still moves
// from 4 to 5. Only the first video id, 12, is used when video ids 12 and 13 are given.
INSTANTIATE_TEST_SUITE_P(
    Windows, ExtractTexts,
    ::testing::Values(
        TextCase{"NothingChosenOnlyMovesTheSerial", Options(RemoveChoice::kNone, {}), "", "", "", 4, {}, 5},
        TextCase{"RemoveVideo",
                 Options(RemoveChoice::kVideo, {}),
                 "1 ",
                 "2 ",
                 "",
                 0,
                 {kBox + R"( -rem  1 "D:\v\clip.mp4" -out "E:\out\0Audio.mp4")"},
                 1},
        TextCase{"RemoveEveryVideoTrackTwoDigitIds",
                 Options(RemoveChoice::kVideo, {}),
                 "1 12 ",
                 "",
                 "",
                 0,
                 {kBox + R"( -rem  1 -rem  12 "D:\v\clip.mp4" -out "E:\out\0Audio.mp4")"},
                 1},
        // The audio loop still takes a number per track, without a command.
        TextCase{"RemoveEveryAudioTrack",
                 Options(RemoveChoice::kAudio, {}),
                 "",
                 "2 3 ",
                 "",
                 0,
                 {kBox + R"( -rem  2 -rem  3 "D:\v\clip.mp4" -out "E:\out\0Video.mp4")"},
                 3},
        TextCase{"TimecodesBothFormatsOneNumber",
                 Options(RemoveChoice::kNone, {kTimecodes}),
                 "1 ",
                 "",
                 "",
                 9,
                 {kDts + R"( -tv 1 "D:\v\clip.mp4" -o  "E:\out\10tcv1.txt")",
                  kDts + R"( -tv 2 "D:\v\clip.mp4" -o  "E:\out\10tcv2.txt")"},
                 11},
        // SRT and TTXT of one track share one number.
        TextCase{"TextTracksThreeAndFourFromSerialFive",
                 Options(RemoveChoice::kNone, {kTextSrt, kTextTtxt}),
                 "",
                 "",
                 "3 4 ",
                 5,
                 {kBox + R"( -srt  3 "D:\v\clip.mp4" -out "E:\out\6.srt")",
                  kBox + R"( -ttxt  3 "D:\v\clip.mp4" -out "E:\out\6.ttxt")",
                  kBox + R"( -srt  4 "D:\v\clip.mp4" -out "E:\out\7.srt")",
                  kBox + R"( -ttxt  4 "D:\v\clip.mp4" -out "E:\out\7.ttxt")"},
                 8},
        TextCase{"TextTracksTwoDigitIds",
                 Options(RemoveChoice::kNone, {kTextTtxt}),
                 "",
                 "",
                 "10 11 ",
                 0,
                 {kBox + R"( -ttxt  10 "D:\v\clip.mp4" -out "E:\out\1.ttxt")",
                  kBox + R"( -ttxt  11 "D:\v\clip.mp4" -out "E:\out\2.ttxt")"},
                 3},
        TextCase{"AudioTracksAsMp4AndRaw",
                 Options(RemoveChoice::kNone, {kAudioMp4, kAudioRaw}),
                 "",
                 "2 10 ",
                 "",
                 0,
                 {kBox + R"( -single  2 "D:\v\clip.mp4" -out "E:\out\1dumpA")", kBox + R"( -raw  2 "D:\v\clip.mp4")",
                  kBox + R"( -single  10 "D:\v\clip.mp4" -out "E:\out\2dumpA")", kBox + R"( -raw  10 "D:\v\clip.mp4")"},
                 3},
        TextCase{"VideoAsMp4AviAndRawFirstTrackOnly",
                 Options(RemoveChoice::kNone, {kVideoMp4, kVideoAvi, kVideoRaw}),
                 "12 13 ",
                 "",
                 "",
                 0,
                 {kBox + R"( -single  12 "D:\v\clip.mp4" -out "E:\out\1dumpV")",
                  kBox + R"( -avi  12 "D:\v\clip.mp4" -out "E:\out\2dumpV")", kBox + R"( -raw  12 "D:\v\clip.mp4")"},
                 4},
        // The source without its audio, then the video track alone under the next number.
        TextCase{"RemoveAudioThenVideoAsMp4",
                 Options(RemoveChoice::kAudio, {kVideoMp4}),
                 "1 ",
                 "2 ",
                 "",
                 0,
                 {kBox + R"( -rem  2 "D:\v\clip.mp4" -out "E:\out\0Video.mp4")",
                  kBox + R"( -single  1 "D:\v\clip.mp4" -out "E:\out\2dumpV")"},
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The first runner has no answers set, so this test checks only which queries are made and their
// text. The executable and the query are each quoted, with no space between them.
TEST(ExtractQueries, AskMediaInfoPerStreamOnlyForTheKindsNeeded) {
  RecordingRunner runner;
  Session state;
  JobContext context(runner, state);
  JobRun run(context);
  ExtractJob(Options(RemoveChoice::kVideo, {kTextSrt, kAudioMp4})).RunSteps(run);
  QStringList queries;
  for (const RunnerCall& call : runner.Calls())
    if (call.operation == QLatin1String("Output")) queries.append(call.text);
  EXPECT_EQ(queries, (QStringList{R"("C:\app\TOOLS\MediaInfo.exe""--inform=Video;%ID% " "D:\v\clip.mp4")",
                                  R"("C:\app\TOOLS\MediaInfo.exe""--inform=Audio;%ID% " "D:\v\clip.mp4")",
                                  R"("C:\app\TOOLS\MediaInfo.exe""--inform=Text;%ID% " "D:\v\clip.mp4")"}));

  // With no removal and no option ticked, the job makes no call at all, not even a MediaInfo
  // query. Both contexts share the same Session.
  RecordingRunner quiet;
  JobContext nothing(quiet, state);
  JobRun none(nothing);
  ExtractJob(Options(RemoveChoice::kNone, {})).RunSteps(none);
  EXPECT_TRUE(quiet.Calls().isEmpty());
}

// A job in a real folder: the recording runner makes the files the tools would.
class ExtractInFolder : public ::testing::Test {
 protected:
  // The runner's app folder, a source folder and an output folder are all real folders under one
  // temporary directory. The source name contains a space, which tests the quoting.
  void SetUp() override {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("app/TOOLS"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("src.d"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
    Touch(source_, "source");
    // With file operations turned on, the runner acts on the disk, so the moves and existence
    // checks below see real files.
    runner_.SetPerformFileOperations(true);
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Because this is a static void helper, a failed ASSERT ends only the helper and not the test.
  // The file is closed when it goes out of scope.
  static void Touch(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // Every answer in this fixture is keyed to source_, so answers for any other path are never
  // matched.
  void Answer(const char* query, const char* ids) { runner_.SetOutputAnswer(query, source_, ids); }
  // Under the Posix profile, mp4box has no extension and its path is not quoted, unlike the
  // Windows texts in ExtractTexts.
  QString Box(const QString& rest) const { return Path("app/TOOLS/mp4box ") + rest; }

  // Members are initialised in declaration order. Path() needs dir_, runner_ needs Path(),
  // context_ needs runner_ and state_, and run_ needs context_, so moving any of these lines would
  // use a member before it is built.
  QTemporaryDir dir_;
  QString source_ = Path("src.d/my clip.mp4");
  QString out_ = Path("out");
  RecordingRunner runner_{Path("app"), PlatformProfile::Posix()};
  Session state_;
  JobContext context_{runner_, state_};
  JobRun run_{context_};
};

// Nothing is written beside the source (a user's <stem>_track* there stays as it is): mp4box writes the raw
// stream into the output folder, and it takes the serial name with its id and extension.
TEST_F(ExtractInFolder, TheRawStreamIsWrittenIntoTheOutputFolderNotBesideTheSource) {
  // The name matches the <stem>_track pattern of a raw stream, but this run did not make the file,
  // so it must stay where it is.
  Touch(Path("src.d/my clip_track9 notes.txt"), "user's");
  Touch(Path("out/1dumpA.mp4"), "user's");  // takes number 1: the audio goes to 2
  Answer("--inform=Audio;%ID% ", "2 ");
  // Unlike the Windows texts, here -raw carries an -out into the output folder. The tool writes
  // the stream named after that -out, with _track<id> and the stream's extension added.
  const QString raw = Box("-raw  2 " + Quoted(source_) + " -out " + Quoted(Path("out/r.raw")));
  // This plays the part of mp4box: when this exact command starts, the runner creates the file the
  // tool would have written.
  runner_.CreateFileOnStart(raw, Path("out/r_track2.aac"), "aac");
  ExtractJob(Options(RemoveChoice::kNone, {kAudioRaw}, source_, out_)).RunSteps(run_);
  // The move of the raw stream to its serial name is checked after Commit. Before Commit, only the
  // command is known to have run.
  run_.Commit();
  EXPECT_EQ(Started(runner_), QStringList{raw});
  // The name is made from serial 2, the letter and id of the raw audio stream (R2), and the
  // extension the tool chose.
  EXPECT_TRUE(QFile::exists(Path("out/2dumpR2.aac")));
  EXPECT_FALSE(QFile::exists(Path("out/r_track2.aac")));
  EXPECT_EQ(QDir(Path("src.d")).entryList(QDir::Files, QDir::Name),
            (QStringList{QFileInfo(source_).fileName(), "my clip_track9 notes.txt"}));
  // An empty broken promise means every output this run announced exists on disk.
  EXPECT_EQ(run_.BrokenPromise(), "");
  // Serial 1 was skipped because that name was taken and 2 was used, so 3 is left.
  EXPECT_EQ(context_.Serials().extract, 3);
}

// No track of the kind: no tool gets an empty id, and the end message names each skipped step.
TEST_F(ExtractInFolder, StepsWithoutTracksAreSkippedAndNamed) {
  // Empty answers mean no streams of that kind. "Timeout" is not an id, and its text must reach
  // the end message as well as the five step names.
  Answer("--inform=Video;%ID% ", "");
  Answer("--inform=Text;%ID% ", "");
  Answer("--inform=Audio;%ID% ", "Timeout");
  ExtractJob(Options(RemoveChoice::kVideo, {kTextSrt, kAudioMp4, kTimecodes, kVideoAvi}, source_, out_)).RunSteps(run_);
  EXPECT_EQ(Started(runner_), QStringList{});
  const QString skipped = run_.Skipped().join('\n');
  for (const char* step : {"移除视频流", "抽取时间戳", "抽取字幕流", "抽取音频流", "抽取视频流（AVI）", "Timeout"})
    EXPECT_TRUE(skipped.contains(QString::fromUtf8(step))) << step << "\n" << skipped.toStdString();
  // Skipped steps leave no outputs promised, so Commit would have nothing to check.
  EXPECT_FALSE(run_.HasPromises());
}

// Chapters come from MediaInfo's report, read in the program: a source with chapters gets its list, one
// without gets no file and is named at the end.
TEST_F(ExtractInFolder, ChaptersAreReadFromTheReport) {
  // The report comes from a captured MediaInfo call rather than a tool launch. Its Menu section
  // holds one "time : name" line per chapter, and everything after the first colon is the name,
  // including '=' and non-ASCII text.
  const QString report = MediaInfoReportCommand(runner_.Profile(), runner_.AppDir(), source_);
  runner_.SetCapturedAnswer(report, QStringLiteral("General\n\nMenu\n00:00:00.000                             : Intro\n"
                                                   "00:00:02.000                             : 结尾 A=1\n\n"));
  ExtractJob(Options(RemoveChoice::kNone, {kChapters}, source_, out_)).RunSteps(run_);
  EXPECT_EQ(Started(runner_), QStringList{});
  EXPECT_TRUE(runner_.CommandTexts().contains(report));
  QFile list(Path("out/1chapter.txt"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  // Chapters are numbered from 01, and each one gets a time line and a NAME line. Every line ends
  // in CRLF, and one empty line closes the list. The file is written in the local 8-bit encoding.
  EXPECT_EQ(list.readAll(), QStringLiteral("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:00:02.000\r\n"
                                           "CHAPTER02NAME=结尾 A=1\r\n\r\n")
                                .toLocal8Bit());
  EXPECT_TRUE(run_.Skipped().isEmpty());
}

// No report answer is set, so the report lists no chapters. The one skipped line names the output
// that was not made.
TEST_F(ExtractInFolder, ChaptersOfAFileWithoutChaptersLeaveNoFile) {
  const QString output = Path("out/1chapter.txt");
  ExtractJob(Options(RemoveChoice::kNone, {kChapters}, source_, out_)).RunSteps(run_);
  EXPECT_EQ(Started(runner_), QStringList{});
  EXPECT_FALSE(QFile::exists(output));
  ASSERT_EQ(run_.Skipped().size(), 1);
  EXPECT_TRUE(run_.Skipped().first().contains(output));
  EXPECT_FALSE(run_.HasPromises());  // the withdrawn promise is not reported a second time
}

// A job is checked only by Refusal, never run; raw decides whether a raw-stream option or an SRT
// option is ticked.
struct RefusalCase {
  const char* name;
  const char* source;  // in the test folder
  const char* folder;
  bool raw;
  const char* says;  // part of the refusal; empty: accepted
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ExtractRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ExtractRefusal, AtStart) {
  const RefusalCase& c = GetParam();
  QTemporaryDir dir;
  // The three files are created on disk so that only the case's own point can cause a refusal.
  // Each temporary QFile closes at the end of its statement.
  for (const char* name : {"a.mp4", "a*b.mp4", "say \"hi\".mp4"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  QDir(dir.path()).mkpath("out");
  RecordingRunner runner;
  Session state;
  // Refusal is called on const objects, so it can only inspect the context and the record.
  const JobContext context(runner, state);
  const ExtractJob job(
      Options(RemoveChoice::kNone,
              c.raw ? std::initializer_list<ExtractOption>{kVideoRaw} : std::initializer_list<ExtractOption>{kTextSrt},
              dir.filePath(c.source), dir.filePath(c.folder)));
  const QString refusal = job.Refusal(context);
  // An empty expectation means the job must be accepted, with no text at all.
  if (*c.says == '\0') {
    EXPECT_EQ(refusal, "");
  } else {
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.says))) << refusal.toStdString();
  }
  // Refusal makes no runner calls, whatever its outcome.
  EXPECT_TRUE(runner.Calls().isEmpty());
}

// A quote in either path is refused. A '*' in the source is refused only when raw streams are
// collected and accepted otherwise. A missing output folder and a missing source are each refused,
// with the folder's "does not exist" or the source's "source file not found" text.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractRefusal,
                         ::testing::Values(RefusalCase{"Accepted", "a.mp4", "out", true, ""},
                                           RefusalCase{"QuoteInSource", "say \"hi\".mp4", "out", false, "\""},
                                           RefusalCase{"QuoteInFolder", "a.mp4", "o\"ut", false, "\""},
                                           RefusalCase{"WildcardWhenRawStreamsAreCollected", "a*b.mp4", "out", true,
                                                       "*"},
                                           RefusalCase{"WildcardWithoutPattern", "a*b.mp4", "out", false, ""},
                                           RefusalCase{"FolderMissing", "a.mp4", "gone", false, "不存在"},
                                           RefusalCase{"SourceMissing", "b.mp4", "out", false, "找不到源文件"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
