// Chapters read from MediaInfo's report: the pure function on captured reports of every layout, and the
// real mediainfo on MP4 files that ffmpeg makes with chapters.
#include "commands/ChapterReport.h"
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

// Reports as MediaInfo 23.04 prints them (29 spaces of padding), and the older 21-space layout.
QString Report(const QStringList& sections) { return sections.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n"); }
// The name follows the first ": " after the padding, so a name holding ": " itself, such as "Part:
// A=1", checks that only that separator is split off.
QString Chapter(const char* time, const QString& name, int spaces = 29) {
  return QString::fromLatin1(time) + QString(spaces, QLatin1Char(' ')) + QStringLiteral(": ") + name;
}
// The General and Video sections hold "key : value" lines but no chapter times; none of them may
// end up in the list.
const QString kGeneral = QStringLiteral(
    "General\nComplete name                            : /v/a.mp4\nFormat                                   : MPEG-4");
const QString kVideo = QStringLiteral(
    "Video\nID                                       : 1\nFormat                                   : AVC");

TEST(ChapterListFromReport, EveryLayoutTable) {
  // A menu section whose ID and Format lines come before its chapter lines.
  const QString track = QStringLiteral(
                            "Menu #1\nID                                       : 4\nFormat                             "
                            "      : Timed Text\n") +
                        Chapter("00:00:00.000", "Intro") + "\n" + Chapter("00:00:01.500", QStringLiteral("Part: A=1"));
  // A menu section of chapter lines only; one case renames its header to a plain "Menu".
  const QString nero = QStringLiteral("Menu #2\n") + Chapter("00:00:00.000", "Intro") + "\n" +
                       Chapter("00:00:01.500", QStringLiteral("Part: A=1"));
  // The expected list: a CR LF pair per chapter with names kept whole, ": " and "=" included, then
  // one empty CR LF line.
  const QByteArray two =
      "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\nCHAPTER02=00:00:01.500\r\n"
      "CHAPTER02NAME=Part: A=1\r\n\r\n";
  QStringList many = {QStringLiteral("Menu")};
  // Seconds run i % 60, so chapter 61 onwards starts again at 00:00:00; names run C1 to C70.
  for (int i = 0; i < 70; ++i)
    many << Chapter(QStringLiteral("00:00:%1.000").arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                    QStringLiteral("C%1").arg(i + 1));
  // The cases expect only the first menu holding chapter lines to be used, a "Menu 1" header to be
  // ignored, CR LF reports read like LF ones, the list written in the local 8-bit encoding, and a
  // bare "\r\n" when nothing is found.
  const struct {
    const char* name;
    QString report;
    QByteArray list;
  } cases[] = {
      {"chapter track only", Report({kGeneral, kVideo, track}), two},
      {"Nero chapters only", Report({kGeneral, kVideo, QString(nero).replace("Menu #2", "Menu")}), two},
      {"both sections: the first", Report({kGeneral, kVideo, track, nero}), two},
      {"old 21-space layout",
       Report({kGeneral, QStringLiteral("Menu\n") + Chapter("00:05:00.000", QStringLiteral("结尾"), 21)}),
       QStringLiteral("CHAPTER01=00:05:00.000\r\nCHAPTER01NAME=结尾\r\n\r\n").toLocal8Bit()},
      {"CR LF report", Report({kGeneral, track}).replace("\n", "\r\n"), two},
      {"no menu", Report({kGeneral, kVideo}), "\r\n"},
      {"a menu without chapter lines first", Report({QStringLiteral("Menu #1\nID : 3"), nero}), two},
      {"header with more text", Report({QStringLiteral("Menu 1\n") + Chapter("00:00:00.000", "X")}), "\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChapterListFromReport(c.report), c.list) << c.name;

  // With 70 chapters, the tenth is CHAPTER10 at 9 s, and the list ends after the 66th with its
  // closing empty line, so C67 never appears.
  const QByteArray list = ChapterListFromReport(Report({kGeneral, many.join(QLatin1Char('\n'))}));
  EXPECT_TRUE(list.contains("CHAPTER10=00:00:09.000\r\nCHAPTER10NAME=C10\r\n"));
  EXPECT_TRUE(list.contains("CHAPTER66NAME=C66\r\n\r\n"));
  EXPECT_FALSE(list.contains("C67"));
}

class RealChapters : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder's name holds a space, and mediainfo and sed found on PATH are linked into
    // its TOOLS folder as MediaInfo and sed.
    ASSERT_TRUE(QDir(root_.path()).mkpath("my app/TOOLS"));
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("mediainfo"), App() + "/TOOLS/MediaInfo"));
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("sed"), App() + "/TOOLS/sed"));
  }
  QString App() const { return root_.filePath("my app"); }

  // An MP4 of `seconds` with the chapters given as (start ms, title).
  QString Clip(const QString& name, int seconds, const QList<QPair<int, QString>>& chapters) {
    QByteArray meta = ";FFMETADATA1\n";
    for (int i = 0; i < chapters.size(); ++i) {
      // Each chapter ends where the next one starts; the last one ends at the clip's end, in
      // milliseconds.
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
    // ffmpeg makes a small test pattern at 5 frames per second and takes only the chapters from
    // the metadata file given as input 1.
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=64x48:rate=5:duration=%1").arg(seconds), "-i", metaFile.fileName(),
                  "-map", "0", "-map_chapters", "1", "-c:v", "libx264", "-preset", "ultrafast", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
  }

  // The chapter list of the source, as the jobs write it, read back.
  QByteArray Chapters(const QString& source) {
    const QString output = root_.filePath("out 1/0chapter.txt");
    QDir().mkpath(root_.filePath("out 1"));
    ProcessRunner runner(App(), PlatformProfile::Posix());
    EXPECT_TRUE(WriteChapterListOf(runner, source, output));
    QFile file(output);
    // An absent output yields "<missing>", so it fails the comparison instead of passing as an
    // empty list.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // A space and non-ASCII characters in the root test how paths are quoted and encoded.
  QTemporaryDir root_{QDir::tempPath() + "/chapters 章节 XXXXXX"};
};

TEST_F(RealChapters, ThreeChaptersBecomeThePairsAndAnEmptyLine) {
  // A quote, "$" and backticks in the source's name must reach mediainfo unchanged.
  const QString source = Clip("it's $a `b` clip.mp4", 3, {{0, "Intro"}, {1000, "Part A"}, {2500, "End"}});
  EXPECT_EQ(Chapters(source),
            "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Intro\r\n"
            "CHAPTER02=00:00:01.000\r\nCHAPTER02NAME=Part A\r\n"
            "CHAPTER03=00:00:02.500\r\nCHAPTER03NAME=End\r\n\r\n");
}

// Chapters 100 ms apart: the ninth starts at 800 ms, the tenth at 900 ms and the 66th at 6500 ms;
// 2 × 66 + 1 = 133 line ends are two per chapter plus the closing empty line.
TEST_F(RealChapters, TenthIsNumbered10AndThe67thIsDropped) {
  QList<QPair<int, QString>> chapters;
  for (int i = 0; i < 70; ++i) chapters.append({i * 100, QStringLiteral("C%1").arg(i + 1)});
  const QByteArray list = Chapters(Clip("many.mp4", 8, chapters));
  EXPECT_TRUE(list.contains("CHAPTER09=00:00:00.800\r\nCHAPTER09NAME=C9\r\n"));
  EXPECT_TRUE(list.contains("CHAPTER10=00:00:00.900\r\nCHAPTER10NAME=C10\r\n"));
  EXPECT_TRUE(list.contains("CHAPTER66=00:00:06.500\r\nCHAPTER66NAME=C66\r\n\r\n"));
  EXPECT_FALSE(list.contains("C67"));
  EXPECT_EQ(list.count("\r\n"), 2 * 66 + 1);
}

TEST_F(RealChapters, NoChaptersGiveOnlyTheEmptyLine) {
  EXPECT_EQ(Chapters(Clip("plain.mp4", 1, {})), "\r\n");
  // A missing source still gives a written file holding only the empty line, with
  // WriteChapterListOf reporting success.
  EXPECT_EQ(Chapters(root_.filePath("missing.mp4")), "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The Qt application object exists before any test starts and lasts the whole run.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
