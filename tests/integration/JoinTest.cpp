// The join job as its tab runs it: the real MP4Box joins clips of its own making, in list order, through
// the scratch file in the program folder, with MediaInfo and ffmpeg reading the result back.

#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/join/JoinSteps.h"
#include "tool_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decoded picture of frame n, hashed: equal pictures mean the join copied the frame unchanged.
QByteArray FrameHash(const QString& file, int n) {
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-vf"),
                QStringLiteral("select=eq(n\\,%1)").arg(n), QStringLiteral("-fps_mode"), QStringLiteral("passthrough"),
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-")});
  if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
  const QByteArray picture = ffmpeg.readAllStandardOutput();
  return picture.isEmpty() ? QByteArray() : QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex();
}

class JoinEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    ASSERT_TRUE(mine_.isValid());
  }
  void TearDown() override {
    for (auto it = made_.cbegin(); it != made_.cend(); ++it)
      EXPECT_TRUE(Bytes(it.key()) == it.value()) << S(it.key()) << " was changed";
    EndToEnd::TearDown();
  }

  // A clip from one of ffmpeg's test pictures, so that every clip begins with a picture of its own.
  QString Clip(const QString& name, const char* picture, const char* size, int seconds) {
    const QString path = mine_.filePath(name);
    const std::string d = std::to_string(seconds);
    tooltest::Ffmpeg({"-f",       "lavfi",   "-i",      std::string(picture) + "=size=" + size + ":rate=25:d=" + d,
                      "-f",       "lavfi",   "-i",      "sine=frequency=440:d=" + d,
                      "-map",     "0",       "-map",    "1",
                      "-c:v",     "libx264", "-preset", "ultrafast",
                      "-pix_fmt", "yuv420p", "-g",      "25",
                      "-bf",      "0",       "-c:a",    "aac",
                      "-b:a",     "32k",     S(path)});
    made_.insert(path, Bytes(path));
    return path;
  }

  // Runs the join as the job frame would; empty text on success, else the failure's message.
  QString Join(const QStringList& files, const QString& output, bool force) {
    JobContext context(runner(), state_);
    JoinJob job({files, output, force});
    if (QString refusal = job.Refusal(context); !refusal.isEmpty()) return refusal;
    return RunJobSteps(job, context).message;
  }

  QString Scratch() const { return In(App(), QStringLiteral("add.mp4")); }

  // The joined file keeps one video and one audio track, with the ids the next job would query.
  void ExpectOneVideoAndOneAudioTrack(const QString& output) {
    EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kVideoId, output))), QList<int>{1});
    EXPECT_EQ(TrackIds(runner().Qkg(runner().Output(MediaQuery::kAudioId, output))), QList<int>{2});
  }

  QTemporaryDir mine_{QDir::tempPath() + QStringLiteral("/合并 源 XXXXXX")};
  QMap<QString, QByteArray> made_;
  Session state_;
};

TEST_F(JoinEndToEnd, ThreeClipsFollowOneAnotherInListOrder) {
  const QString a = Clip(QStringLiteral("第一 段.mp4"), "testsrc", "160x120", 2);
  const QString b = Clip(QStringLiteral("second part.mp4"), "testsrc2", "160x120", 2);
  const QString c = Clip(QStringLiteral("三 c's.mp4"), "smptebars", "160x120", 2);
  const QString output = In(OutDir(), QStringLiteral("合并 结果 it's.mp4"));

  ASSERT_EQ(Join({a, b, c}, output, false), QString());
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "150");
  const std::optional<qint64> ms = DurationMs(MediaQuery::kGeneralDuration, output);
  ASSERT_TRUE(ms.has_value());
  EXPECT_NEAR(*ms, 6000, 100);
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  // The first picture after each seam is the next clip's first picture.
  ASSERT_FALSE(FrameHash(a, 0).isEmpty());
  EXPECT_EQ(FrameHash(output, 0), FrameHash(a, 0));
  EXPECT_EQ(FrameHash(output, 50), FrameHash(b, 0));
  EXPECT_EQ(FrameHash(output, 100), FrameHash(c, 0));
  EXPECT_NE(FrameHash(b, 0), FrameHash(c, 0));
  ExpectOneVideoAndOneAudioTrack(output);
  EXPECT_FALSE(QFile::exists(Scratch()));
}

// One command joins all three; the third clip goes back to the first one's size.
TEST_F(JoinEndToEnd, ForcedJoinTakesClipsOfDifferentSizes) {
  const QString a = Clip(QStringLiteral("小 a.mp4"), "testsrc", "160x120", 2);
  const QString b = Clip(QStringLiteral("大 b.mp4"), "testsrc2", "176x144", 1);
  const QString c = Clip(QStringLiteral("小 c.mp4"), "smptebars", "160x120", 1);
  const QString output = In(OutDir(), QStringLiteral("forced.mp4"));

  ASSERT_EQ(Join({a, b, c}, output, true), QString());
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "100");
  // Every picture at its own size, in list order.
  const std::vector<std::string> widths = tooltest::Lines(tooltest::Probe("frame=width", S(output), "v"));
  std::vector<std::string> expected(50, "160");
  expected.resize(75, "176");
  expected.resize(100, "160");
  EXPECT_EQ(widths, expected);
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  ExpectOneVideoAndOneAudioTrack(output);
  EXPECT_FALSE(QFile::exists(Scratch()));
}

// Plain joining refuses a third clip of another size before any tool runs: the job names it, a scratch file
// that an older version left in the program folder plays no part, and no output stays, nor does the run's
// own scratch folder.
TEST_F(JoinEndToEnd, RefusedThirdClipLeavesNeitherOutputNorScratchFile) {
  const QString a = Clip(QStringLiteral("a.mp4"), "testsrc", "160x120", 1);
  const QString b = Clip(QStringLiteral("b.mp4"), "testsrc2", "160x120", 1);
  const QString c = Clip(QStringLiteral("其他 c.mp4"), "smptebars", "176x144", 1);
  QFile stale(Scratch());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("an earlier run's scratch file");
  stale.close();
  const QString output = In(OutDir(), QStringLiteral("out.mp4"));

  const QString message = Join({a, b, c}, output, false);
  EXPECT_TRUE(message.contains(c)) << S(message);
  EXPECT_FALSE(QFile::exists(output));
  EXPECT_EQ(QDir(OutDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QDir(App()).entryList({QStringLiteral("run-*")}, QDir::Dirs), QStringList());
}

}  // namespace
