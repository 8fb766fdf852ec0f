/*
 * Builds a fresh temporary tree for each test: a program folder with the configured tools linked
 * into its tools folder, a source folder and an output folder, each name holding spaces or Chinese
 * characters. Source clips are written with ffmpeg and their bytes recorded through Remember, and
 * TearDown checks the source folder against those records. Run and DurationMs go through the
 * ProcessRunner made in SetUp, so SetUp must finish before any helper is used.
 */
#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>

std::string S(const QString& text) { return text.toStdString(); }

namespace {

// An unreadable or missing file gives an empty array, which Remember takes as a clip that was
// never made.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void EndToEnd::SetUp() {
  // QTemporaryDir swaps XXXXXX for random characters and removes the whole tree when root_ is
  // destroyed; the space in the name tests the quoting of every path below it.
  root_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/e2e run XXXXXX"));
  ASSERT_TRUE(root_->isValid());
  const QString root = root_->path();
  app_ = profile_.Join(root, QStringLiteral("Tessello app"));
  sourceDir_ = profile_.Join(root, QStringLiteral("源 文件 it's"));
  outDir_ = profile_.Join(root, QStringLiteral("输出 目录"));
  const QString tools = profile_.ToolsFolder(app_);
  for (const QString& folder : {tools, sourceDir_, outDir_}) ASSERT_TRUE(QDir().mkpath(folder)) << S(folder);

  // E2E_TOOLS: "<name>=<built program>|..." (the project's tools and the system's MediaInfo and sed).
  for (const QString& entry : QStringLiteral(E2E_TOOLS).split(QLatin1Char('|'))) {
    // An entry "mp4tags=/build/mp4tags" gives name "mp4tags" and that target; an entry ending in
    // '=' leaves the target empty and stops the setup.
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    const QString name = entry.left(equals), target = entry.mid(equals + 1);
    ASSERT_FALSE(target.isEmpty()) << S(name) << " was not found when the tests were configured";
    // A symbolic link, so the tool answers at the path the jobs build under the program folder.
    ASSERT_TRUE(QFile::link(target, profile_.Join(tools, name))) << S(name);
  }

  runner_ = std::make_unique<ProcessRunner>(app_, profile_);
  box_ = std::make_unique<Mp4BoxCommands>(profile_, app_);
  runner_->UpdateConsoleStyle(0);
}

void EndToEnd::TearDown() {
  // SetUp stopped before the tree existed, so there is nothing to check.
  if (!root_) return;
  // Nothing beside the sources but the sources, each exactly as it was made.
  const QStringList names = QDir(sourceDir_).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  // Both sides are sorted name lists, so any extra, missing or renamed file beside the sources
  // fails.
  EXPECT_EQ(names, QStringList(sources_.keys())) << "files beside the sources changed";
  for (auto it = sources_.cbegin(); it != sources_.cend(); ++it) {
    EXPECT_TRUE(Bytes(In(sourceDir_, it.key())) == it.value()) << S(it.key()) << " was changed";
  }
}

void EndToEnd::Remember(const QString& path) {
  const QByteArray bytes = Bytes(path);
  ASSERT_FALSE(bytes.isEmpty()) << S(path) << " was not made";
  // Keyed by file name alone: a second source with the same name replaces the first record.
  sources_.insert(QFileInfo(path).fileName(), bytes);
}

QString EndToEnd::MakeSource(const QString& name, const SourceClip& clip) {
  const QString path = In(sourceDir_, name);
  // With seconds 4 and fps 25 the video input reads "testsrc=size=160x120:rate=25:d=4".
  const std::string seconds = std::to_string(clip.seconds);
  std::vector<std::string> args = {"-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=" + std::to_string(clip.fps) + ":d=" + seconds};
  // Counts only the lavfi inputs; the subtitle file and the chapter metadata are added as inputs
  // after them.
  int inputs = 1;
  if (clip.audio) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:d=" + seconds});
    ++inputs;
  }
  if (clip.subtitles) {
    // The cue file lives outside the source folder: only the clip is a source.
    const QString cues = In(root_->path(), name + QStringLiteral(".cues.srt"));
    tooltest::WriteFile(S(cues),
                        "1\r\n00:00:00,500 --> 00:00:01,500\r\nHello\r\n\r\n"
                        "2\r\n00:00:02,000 --> 00:00:02,800\r\nWorld\r\n\r\n");
    args.insert(args.end(), {"-i", S(cues)});
  }
  if (!clip.chapters.isEmpty()) {
    std::string meta = ";FFMETADATA1\n";
    for (qsizetype i = 0; i < clip.chapters.size(); ++i) {
      // Each chapter ends where the next starts, and the last at the clip's end: marks 0, 1000 and
      // 2000 in a 3 s clip end at 1000, 2000 and 3000.
      const int end = i + 1 < clip.chapters.size() ? clip.chapters[i + 1].first : clip.seconds * 1000;
      meta += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + std::to_string(clip.chapters[i].first) +
              "\nEND=" + std::to_string(end) + "\ntitle=" + S(clip.chapters[i].second) + "\n";
    }
    const QString metaFile = In(root_->path(), name + QStringLiteral(".chapters.txt"));
    tooltest::WriteFile(S(metaFile), meta);
    args.insert(args.end(), {"-f", "ffmetadata", "-i", S(metaFile)});
  }
  // Maps every input except the chapter metadata: with audio and subtitles, inputs 0, 1 and 2 are
  // mapped and input 3 feeds -map_chapters.
  for (int i = 0; i < inputs + (clip.subtitles ? 1 : 0); ++i) args.insert(args.end(), {"-map", std::to_string(i)});
  if (!clip.chapters.isEmpty())
    args.insert(args.end(), {"-map_chapters", std::to_string(inputs + (clip.subtitles ? 1 : 0))});
  args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g",
                           std::to_string(clip.gop), "-bf", "0"});
  if (clip.audio) args.insert(args.end(), {"-c:a", "aac", "-b:a", "32k"});
  if (clip.subtitles) args.insert(args.end(), {"-c:s", "mov_text"});
  args.push_back(S(path));
  tooltest::Ffmpeg(args);
  // Recorded only after ffmpeg has finished, so the stored bytes are the final file.
  Remember(path);
  return path;
}

QString EndToEnd::MakeVariableRateSource(const QString& name, int firstFps, int secondFps) {
  const QString path = In(sourceDir_, name);
  tooltest::MakeVariableRateClip(S(path), firstFps, secondFps, 0);
  Remember(path);
  return path;
}

void EndToEnd::Run(const QString& commandText) {
  const qint64 pid = runner_->StartTool(commandText, runner_->ConsoleWindowStyle());
  // A pid of 0 means nothing started; the failed ASSERT returns from Run, so Shellabc is never
  // handed 0.
  ASSERT_NE(pid, 0) << S(commandText) << ": " << S(runner_->LastStartError());
  runner_->Shellabc(pid);
}

std::optional<qint64> EndToEnd::DurationMs(const QString& queryTemplate, const QString& file) {
  return WholeMilliseconds(runner_->Output(queryTemplate, file));
}

QStringList EndToEnd::Matching(const QString& folder, const QString& pattern) {
  // Only files are listed, never folders, sorted by name.
  return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}
