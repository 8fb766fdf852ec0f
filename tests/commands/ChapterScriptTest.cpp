// The chapter script run for real: mediainfo's report through sed into a chapter list, from MP4 files that
// ffmpeg makes with chapters.
#include "commands/ChapterScript.h"
#include "runner/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// Each test gets a fresh temporary root whose app folder "my app" links the installed mediainfo
// and sed into TOOLS as MediaInfo and sed; SetUp ends the test if any of these steps fails.
class ChapterScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(root_.path()).mkpath("my app/TOOLS"));
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("mediainfo"), App() + "/TOOLS/MediaInfo"));
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("sed"), App() + "/TOOLS/sed"));
  }
  QString App() const { return root_.filePath("my app"); }

  // An MP4 of `seconds` with the chapters given as (start ms, title).
  QString Clip(const QString& name, int seconds, const QList<QPair<int, QString>>& chapters) {
    // An ffmetadata file with TIMEBASE 1/1000, so START and END are milliseconds; each chapter
    // ends where the next begins and the last at the clip's end, so {0 Intro, 1000 Part A, 2500
    // End} over 3 s end at 1000, 2500 and 3000.
    QByteArray meta = ";FFMETADATA1\n";
    for (int i = 0; i < chapters.size(); ++i) {
      const int end = i + 1 < chapters.size() ? chapters[i + 1].first : seconds * 1000;
      meta += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(chapters[i].first) +
              "\nEND=" + QByteArray::number(end) + "\ntitle=" + chapters[i].second.toUtf8() + "\n";
    }
    QFile metaFile(root_.filePath("meta.txt"));
    EXPECT_TRUE(metaFile.open(QIODevice::WriteOnly));
    metaFile.write(meta);
    metaFile.close();
    const QString path = root_.filePath(name);
    QProcess ffmpeg;
    // Input 0 is the lavfi test picture and input 1 the metadata file, whose chapters
    // -map_chapters 1 takes; a tiny 5 fps picture with the ultrafast preset keeps encoding quick.
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=64x48:rate=5:duration=%1").arg(seconds), "-i", metaFile.fileName(),
                  "-map", "0", "-map_chapters", "1", "-c:v", "libx264", "-preset", "ultrafast", path});
    // An EXPECT, since ASSERT cannot return from a function that gives a value; ffmpeg's stderr
    // explains a failure or a timeout.
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
  }

  // Writes chap_extract.cmd for the source, runs it as the jobs do and returns what it printed.
  QByteArray Chapters(const QString& source) {
    // The script goes into TOOLS; ChapterScriptCommand then builds the text that ProcessRunner
    // starts, with the source and the output path.
    const PlatformProfile posix = PlatformProfile::Posix();
    EXPECT_TRUE(WriteChapterScript(posix, App(), source, App() + "/TOOLS/chap_extract.cmd"));
    const QString output = root_.filePath("out 1/0chapter.txt");
    QDir().mkpath(root_.filePath("out 1"));
    ProcessRunner runner(App(), posix);
    const qint64 pid =
        runner.StartTool(ChapterScriptCommand(posix, App(), "chap_extract.cmd", source, output), kWindowHidden);
    EXPECT_NE(pid, 0) << runner.LastStartError().toStdString();
    EXPECT_EQ(runner.Shellabc(pid).exitCode, 0);
    QFile file(output);
    // "<missing>" keeps an absent output from passing as the lone empty line or as any other list.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir root_{QDir::tempPath() + "/chapters 章节 XXXXXX"};
};

TEST_F(ChapterScript, ThreeChaptersBecomeThePairsAndAnEmptyLine) {
  // The name holds an apostrophe, a dollar sign and backticks that must reach mediainfo untouched;
  // the list gives each chapter a CRLF-ended time line and name line, then one empty line.
  const QString source = Clip("it's $a `b` clip.mp4", 3, {{0, "Intro"}, {1000, "Part A"}, {2500, "End"}});
  EXPECT_EQ(Chapters(source),
            "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\n"
            "CHAPTER02=00:00:01.000\r\nCHAPTER02NAME=Part A\r\n"
            "CHAPTER03=00:00:02.500\r\nCHAPTER03NAME=End\r\n\r\n");
}

TEST_F(ChapterScript, TenthIsNumbered10AndThe67thIsDropped) {
  QList<QPair<int, QString>> chapters;
  // Chapter i+1 starts at i*100 ms, so C10 is at 900 ms (00:00:00.900) and C66 at 6500 ms, well
  // inside the 8-second clip.
  for (int i = 0; i < 70; ++i) chapters.append({i * 100, QStringLiteral("C%1").arg(i + 1)});
  const QByteArray list = Chapters(Clip("many.mp4", 8, chapters));
  EXPECT_TRUE(list.contains("CHAPTER09=00:00:00.800\r\nCHAPTER09NAME=C9\r\n"));
  EXPECT_TRUE(list.contains("CHAPTER10=00:00:00.900\r\nCHAPTER10NAME=C10\r\n"));
  EXPECT_TRUE(list.contains("CHAPTER66=00:00:06.500\r\nCHAPTER66NAME=C66\r\n\r\n"));
  EXPECT_FALSE(list.contains("C67"));
  // Two lines for each of the 66 chapters kept, plus the closing empty line: 2*66+1 = 133.
  EXPECT_EQ(list.count("\r\n"), 2 * 66 + 1);
}

TEST_F(ChapterScript, NoChaptersGiveOnlyTheEmptyLine) {
  EXPECT_EQ(Chapters(Clip("plain.mp4", 1, {})), "\r\n");
  EXPECT_EQ(Chapters(root_.filePath("missing.mp4")), "\r\n");
}

TEST(ChapterScriptCommand, QuotesAsTheJobsSendIt) {
  EXPECT_EQ(ChapterScriptCommand(PlatformProfile::Windows(), R"(C:\app)", "chap_extract.cmd", R"(D:\v\a.mp4)",
                                 R"(E:\o\3chapter.txt)"),
            R"("C:\app\TOOLS\chap_extract.cmd " "D:\v\a.mp4" > "E:\o\3chapter.txt")");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
