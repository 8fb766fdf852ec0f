// Split and join as their tabs run them: the MP4Box line, the wait, the pieces moved out of the source's
// folder by xcopy under the job's serial names, durations read back through the runner's Output.

#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "runner/TextHelpers.h"
#include "tool_test_support.h"

#include <QFileInfo>

namespace {

struct SplitCase {
  const char* name;
  SplitMode mode;
  const char* value;  // seconds or <start>:<end>; for -splits empty: a third of the source's size
  int pieces;         // expected number of pieces, 0 for "two or more"
  qint64 totalMs;     // expected sum of the pieces' durations
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitJob : public EndToEnd, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitJob, PiecesEndUpInTheOutputFolderUnderTheSerialName) {
  const SplitCase& c = GetParam();
  const QString source = MakeSource(QStringLiteral("片段 one's clip.mp4"), SourceClip{.seconds = 5});
  const std::optional<qint64> sourceMs = DurationMs(MediaQuery::kGeneralDuration, source);
  ASSERT_TRUE(sourceMs.has_value());
  EXPECT_NEAR(*sourceMs, 5000, 100);

  QString value = QString::fromLatin1(c.value);
  const qint64 limitBytes = QFileInfo(source).size() / 3 + 1024;
  if (value.isEmpty()) value = QString::number(limitBytes / 1024);
  Run(box().Split(c.mode, value, source));

  // The job's move: <stem>_*.mp4 beside the source into <output>/<serial>FG*.mp4.
  const QString stem = source.left(source.size() - LowerExtension(source).size() - 1);
  const int serial = 0;
  const QString destination = In(OutDir(), QString::number(serial) + QStringLiteral("FG*.mp4"));
  runner().MoveWithXcopy(destination, stem + QStringLiteral("_*.mp4"));

  const QStringList pieces = Matching(OutDir(), QStringLiteral("0FG*.mp4"));
  if (c.pieces > 0) {
    EXPECT_EQ(pieces.size(), c.pieces) << S(pieces.join(QLatin1Char(' ')));
  } else {
    EXPECT_GE(pieces.size(), 2) << S(pieces.join(QLatin1Char(' ')));
  }
  qint64 totalMs = 0;
  for (const QString& name : pieces) {
    const QString piece = In(OutDir(), name);
    EXPECT_EQ(tooltest::DecodeErrors(S(piece)), "") << S(name);
    const std::optional<qint64> ms = DurationMs(MediaQuery::kGeneralDuration, piece);
    ASSERT_TRUE(ms.has_value()) << S(name);
    totalMs += *ms;
    if (c.mode == SplitMode::kBySize) {
      EXPECT_LE(QFileInfo(piece).size(), limitBytes / 1024 * 1024) << S(name);
    }
  }
  EXPECT_NEAR(totalMs, c.totalMs, 150);
}

INSTANTIATE_TEST_SUITE_P(Modes, SplitJob,
                         ::testing::Values(SplitCase{"ByDuration", SplitMode::kByDuration, "2", 3, 5000},
                                           SplitCase{"BySize", SplitMode::kBySize, "", 0, 5000},
                                           SplitCase{"OneRange", SplitMode::kRange, "1:3", 1, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second job of the run uses the next serial: its pieces join the first job's without replacing them.
TEST_F(EndToEnd, SecondSplitOfTheRunKeepsTheFirstJobsPieces) {
  const QString source = MakeSource(QStringLiteral("第二 clip.mp4"), SourceClip{.seconds = 4, .audio = false});
  const QString stemPattern = source.left(source.size() - 4) + QStringLiteral("_*.mp4");
  int serial = 0;
  for (const QString& value : {QStringLiteral("2"), QStringLiteral("1")}) {
    Run(box().Split(SplitMode::kByDuration, value, source));
    runner().MoveWithXcopy(In(OutDir(), QString::number(serial) + QStringLiteral("FG*.mp4")), stemPattern);
    ++serial;
  }
  EXPECT_EQ(Matching(OutDir(), QStringLiteral("0FG*.mp4")).size(), 2);
  EXPECT_EQ(Matching(OutDir(), QStringLiteral("1FG*.mp4")).size(), 4);
}

class JoinJob : public EndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(JoinJob, OutputHoldsTheFirstFileFollowedByTheSecond) {
  const bool force = GetParam();
  const QString first = MakeSource(QStringLiteral("甲 a's.mp4"), SourceClip{.seconds = 2});
  const QString second = MakeSource(QStringLiteral("乙 b.mp4"), SourceClip{.seconds = 3});
  const QString output = In(OutDir(), QStringLiteral("合并 it's.mp4"));
  Run(box().Cat(force ? CatMode::kForced : CatMode::kPlain, {first, second}, output));

  ASSERT_TRUE(QFileInfo::exists(output));
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  const std::optional<qint64> ms = DurationMs(MediaQuery::kGeneralDuration, output);
  ASSERT_TRUE(ms.has_value());
  EXPECT_NEAR(*ms, 5000, 150);
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "125");
  // The join keeps one video and one audio track, with the ids the next job would query.
  EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kVideoId, output))), QList<int>{1});
  EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kAudioId, output))), QList<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Cat, JoinJob, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Forced") : std::string("Plain"); });

}  // namespace
