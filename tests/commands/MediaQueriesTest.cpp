// Output and the properties view against the real mediainfo on a file made by
// ffmpeg, and the exact command texts with the Windows profile.
#include "MediaFixture.h"

#include "commands/MediaAnswers.h"
#include "commands/MediaProperties.h"
#include "runner/CommandTexts.h"
#include "runner/ProcessRunner.h"
#include "runner/RecordingRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// The runner's answer when the tool cannot be started; the wide spacing is part of the text and is
// compared exactly.
const QString kNotFound = QStringLiteral("File   or   command   not   found");

// A missing file yields a marker that no expected content equals, rather than an empty array.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// SetUp stops each test with the fixture's own message when building the sample failed.
class RealMediaInfo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(media_.ok()) << media_.error().toStdString(); }

  MediaFixture media_;
  // Members are initialised in declaration order, so media_ and its program folder exist before
  // runner_ is built from media_.app().
  ProcessRunner runner_{media_.app(), PlatformProfile::Posix()};
};

// Pins the raw text of each query: per-stream values are each followed by a space, and every
// answer ends with one newline.
TEST_F(RealMediaInfo, EveryTemplateAnswersOnOneLine) {
  const struct {
    const char* queryTemplate;
    const char* answer;
  } cases[] = {
      {MediaQuery::kGeneralDuration, "2000\n"},
      {MediaQuery::kGeneralDurationString1, "2 s 0 ms\n"},
      {MediaQuery::kVideoDuration, "2000 \n"},
      {MediaQuery::kAudioDuration, "2000 2000 \n"},  // one value per audio stream, each followed by a space
      {MediaQuery::kVideoId, "1 \n"},
      {MediaQuery::kAudioId, "2 3 \n"},
      {MediaQuery::kTextId, "4 \n"},
      {MediaQuery::kVideoFrameRate, "25.000 \n"},
      {MediaQuery::kVideoPixelAspectRatio, "1.333 \n"},
  };
  // The streamed template names the failing case.
  for (const auto& c : cases) EXPECT_EQ(runner_.Output(c.queryTemplate, media_.media()), c.answer) << c.queryTemplate;
}

// Track ids pass through the runner's Qkg step before TrackIds, as the callers do.
TEST_F(RealMediaInfo, AnswersConvertAsTheCallersNeed) {
  EXPECT_EQ(WholeMilliseconds(runner_.Output(MediaQuery::kGeneralDuration, media_.media())), 2000);
  EXPECT_EQ(WholeMilliseconds(runner_.Output(MediaQuery::kVideoDuration, media_.media())), 2000);
  EXPECT_EQ(TrackIds(runner_.Qkg(runner_.Output(MediaQuery::kVideoId, media_.media()))), QList<int>{1});
  EXPECT_EQ(TrackIds(runner_.Qkg(runner_.Output(MediaQuery::kAudioId, media_.media()))), (QList<int>{2, 3}));
  EXPECT_EQ(TrackIds(runner_.Qkg(runner_.Output(MediaQuery::kTextId, media_.media()))), QList<int>{4});
  EXPECT_EQ(FirstDecimal(runner_.Output(MediaQuery::kVideoFrameRate, media_.media())), QStringLiteral("25.000"));
}

// Eleven audio streams: the ids 2 to 12 and their durations come back one by one, where the answers
// without a separator ran together ("23456789101112").
TEST_F(RealMediaInfo, ManyStreamsGiveOneValueEach) {
  const QString many = media_.tempPath(QStringLiteral("eleven audio.mp4"));
  QStringList arguments = {"-v", "error", "-nostdin", "-y",
                           "-f", "lavfi", "-i",       "testsrc=size=64x48:rate=5:duration=1"};
  // Eleven tone inputs last 0.5, 0.55, up to 0.5 + 0.05 * 10 = 1.0 seconds, so each audio stream's
  // duration grows with its id.
  for (int i = 0; i < 11; ++i)
    arguments << "-f"
              << "lavfi"
              << "-i" << QStringLiteral("sine=duration=%1").arg(0.5 + 0.05 * i);
  // Mapping inputs 0 to 11 in order gives the video id 1 and the audio streams ids 2 to 12.
  for (int i = 0; i < 12; ++i) arguments << "-map" << QString::number(i);
  arguments << "-c:v"
            << "libx264"
            << "-preset"
            << "ultrafast"
            << "-c:a"
            << "aac"
            << "-b:a"
            << "16k" << many;
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
  // Standard error is shown on failure because the channels are not merged here.
  ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();

  EXPECT_EQ(TrackIds(runner_.Qkg(runner_.Output(MediaQuery::kAudioId, many))),
            (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  const QStringList durations = StreamValues(runner_.Output(MediaQuery::kAudioDuration, many));
  ASSERT_EQ(durations.size(), 11);
  // WholeMilliseconds keeps only the first stream's value, so it must equal the first of the
  // eleven; the last stream is the longest.
  EXPECT_EQ(WholeMilliseconds(runner_.Output(MediaQuery::kAudioDuration, many)), durations.first().toLongLong());
  EXPECT_LT(durations.first().toLongLong(), durations.last().toLongLong());
}

// An empty name still starts mediainfo: the answer is not the runner's not-found text, only blank.
TEST_F(RealMediaInfo, AnEmptyFileNameStillRunsTheTool) {
  const QString answer = runner_.Output(MediaQuery::kGeneralDuration, QString());
  EXPECT_NE(answer, kNotFound);
  EXPECT_EQ(answer.trimmed(), "");
  EXPECT_EQ(WholeMilliseconds(answer), std::nullopt);
}

// The report is also saved as Info.txt in the program folder, in local 8-bit encoding with each LF
// made CRLF and one more CRLF appended: "a\nb\n" is saved as "a\r\nb\r\n\r\n".
TEST_F(RealMediaInfo, PropertiesReportIsShownAndSavedWithCrLf) {
  const QString report = ShowFileProperties(runner_, media_.media());
  EXPECT_TRUE(report.startsWith("General")) << report.left(200).toStdString();
  EXPECT_TRUE(report.contains("AVC"));
  EXPECT_TRUE(report.contains("AAC"));
  EXPECT_TRUE(report.contains("Menu"));  // the chapters
  QByteArray expected = report.toLocal8Bit();
  expected.replace("\n", "\r\n");
  EXPECT_EQ(ReadBytes(media_.app() + "/Info.txt"), expected + "\r\n");
}

// With no current file and an empty join list the source stays empty and the report is whatever
// the tool prints for no file, which is blank.
TEST_F(RealMediaInfo, PropertiesOfNoFileShowWhatTheToolPrints) {
  QString currentSource;
  const QString report = ShowCurrentSourceProperties(runner_, currentSource, {});
  EXPECT_EQ(currentSource, "");
  EXPECT_NE(report, kNotFound);
  EXPECT_EQ(report.trimmed(), "");
}

TEST_F(RealMediaInfo, AFileNameThatLooksLikeAnOptionIsReadAsAFile) {
  // Passed bare, mediainfo would take the name for one of its options and report nothing.
  ASSERT_TRUE(QDir::setCurrent(QFileInfo(media_.media()).absolutePath()));
  // The copy is made in the current directory, so the name reaches the report command as a
  // relative name starting with two dashes.
  const QString trap = "--LogFile=written.txt";
  ASSERT_TRUE(QFile::copy(media_.media(), trap));
  const QString report = ShowFileProperties(runner_, trap);
  EXPECT_TRUE(report.contains("AVC"));
  EXPECT_FALSE(QFile::exists("written.txt"));
}

// With TOOLS present but empty, queries and the report all return the not-found text, conversions
// give no value, and the text is still saved to Info.txt with CRLF.
TEST(MissingMediaInfo, QueriesAndReportGiveTheRunnersMessage) {
  QTemporaryDir app;
  ASSERT_TRUE(QDir(app.path()).mkdir("TOOLS"));
  ProcessRunner runner(app.path(), PlatformProfile::Posix());
  const QString answer = runner.Output(MediaQuery::kAudioId, "/nowhere/a.mp4");
  EXPECT_EQ(answer, kNotFound);
  EXPECT_EQ(WholeMilliseconds(answer), std::nullopt);
  EXPECT_EQ(TrackIds(runner.Qkg(answer)), std::nullopt);
  EXPECT_EQ(ShowFileProperties(runner, "/nowhere/a.mp4"), kNotFound);
  EXPECT_EQ(ReadBytes(app.filePath("Info.txt")), kNotFound.toLocal8Bit() + "\r\n");
}

// The texts the Windows program ran, byte for byte.
TEST(MediaCommandTexts, WindowsProfileGivesTheOriginalTexts) {
  // Each expected text is pinned byte for byte, quoting included; a name starting with a dash gets
  // a ".\" prefix.
  const PlatformProfile windows = PlatformProfile::Windows();
  EXPECT_EQ(MediaInfoQueryCommand(windows, "C:\\app", MediaQuery::kVideoId, "D:\\v\\a b.mp4"),
            "\"C:\\app\\TOOLS\\MediaInfo.exe\"\"--inform=Video;%ID% \" \"D:\\v\\a b.mp4\"");
  EXPECT_EQ(MediaInfoQueryCommand(windows, "C:\\app", MediaQuery::kGeneralDuration, ""),
            "\"C:\\app\\TOOLS\\MediaInfo.exe\"\"--inform=General;%Duration%\" \"\"");
  EXPECT_EQ(MediaInfoReportCommand(windows, "C:\\my app", "D:\\v\\a b.mp4"),
            "C:\\my app\\TOOLS\\MediaInfo.exe \"D:\\v\\a b.mp4");
  EXPECT_EQ(MediaInfoReportCommand(windows, "C:\\app", ""), "C:\\app\\TOOLS\\MediaInfo.exe \"");
  EXPECT_EQ(MediaInfoReportCommand(windows, "C:\\app", "-x.mp4"), "C:\\app\\TOOLS\\MediaInfo.exe \".\\-x.mp4");
  EXPECT_EQ(InfoTextPath(windows, "C:\\app"), "C:\\app\\Info.txt");
}

// Which file the properties view asks about, seen through the recording runner.
class PropertiesSourceChoice : public ::testing::Test {
 protected:
  // value() gives an empty string when nothing was recorded, so a test with no command compares
  // against an empty text.
  QString LastCommand() const { return runner_.CommandTexts().value(runner_.CommandTexts().size() - 1); }
  // The expected text is built with the runner's own profile and program folder, so it matches
  // whatever the runner records.
  QString ReportCommand(const QString& file) const {
    return MediaInfoReportCommand(runner_.Profile(), runner_.AppDir(), file);
  }

  QTemporaryDir app_;
  RecordingRunner runner_{app_.path(), PlatformProfile::Posix()};
  const QStringList join_{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};
};

// Every call returns the default answer; a source found in the join list is replaced by the last
// entry, and the returned report is saved with CRLF plus a final CRLF.
TEST_F(PropertiesSourceChoice, ButtonReportsOnTheSubstitutedSource) {
  runner_.SetDefaultAnswer("report\nline 2\n");
  QString currentSource = "/m/a.mp4";
  EXPECT_EQ(ShowCurrentSourceProperties(runner_, currentSource, join_), "report\nline 2\n");
  EXPECT_EQ(currentSource, "/m/c.mp4");
  EXPECT_EQ(LastCommand(), ReportCommand("/m/c.mp4"));
  EXPECT_EQ(runner_.Calls().last().value, 256);
  EXPECT_EQ(ReadBytes(app_.filePath("Info.txt")), "report\r\nline 2\r\n\r\n");

  // A source not in the list is kept as it is.
  currentSource = "/elsewhere/x.mp4";
  ShowCurrentSourceProperties(runner_, currentSource, join_);
  EXPECT_EQ(LastCommand(), ReportCommand("/elsewhere/x.mp4"));
}

// Row 1 picks the second join entry; row 7 lies beyond the three entries and empties the source,
// and the report still runs on the empty name.
TEST_F(PropertiesSourceChoice, WjsxReportsOnTheClickedRow) {
  QString currentSource = "/elsewhere/x.mp4";
  WJSX(runner_, currentSource, join_, 1);
  EXPECT_EQ(currentSource, "/m/b.mp4");
  EXPECT_EQ(LastCommand(), ReportCommand("/m/b.mp4"));
  WJSX(runner_, currentSource, join_, 7);
  EXPECT_EQ(currentSource, "");
  EXPECT_EQ(LastCommand(), ReportCommand(""));
}

// No command is recorded; the returned report names the source, and that report is still saved to
// Info.txt.
TEST_F(PropertiesSourceChoice, ANameWithADoubleQuoteIsNotPassedOn) {
  QString currentSource = "/m/a\" --LogFile=/tmp/x.mp4";
  const QString report = ShowCurrentSourceProperties(runner_, currentSource, join_);
  EXPECT_TRUE(runner_.CommandTexts().isEmpty());
  EXPECT_TRUE(report.contains(currentSource));
  EXPECT_EQ(ReadBytes(app_.filePath("Info.txt")), report.toLocal8Bit() + "\r\n");
}

}  // namespace
