/*
 * Builds the sample described in the header inside a fresh temporary directory: it finds mediainfo
 * and ffmpeg on the search path, makes the program folder with TOOLS/MediaInfo linked to the
 * system's mediainfo, writes a chapter metadata file and an SRT subtitle, then has ffmpeg mux them
 * with generated video and two tones into one MP4. A failing step before the ffmpeg run stores its
 * message in error_ and returns; a failed ffmpeg run stores ffmpeg's output. Callers check ok()
 * before using app() or media().
 */
#include "MediaFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A short write counts as failure, as does a failed open.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two chapters in milliseconds (TIMEBASE 1/1000), 0 to 1000 and 1000 to 2000, which together span
// the 2-second clip.
const QByteArray kChapters =
    ";FFMETADATA1\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n";

// One subtitle cue, shown from 0 to 1.5 seconds.
const QByteArray kSubtitles = "1\n00:00:00,000 --> 00:00:01,500\nHello\n\n";

}  // namespace

MediaFixture::MediaFixture() {
  const QString mediainfo = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (mediainfo.isEmpty() || ffmpeg.isEmpty()) {
    error_ = QStringLiteral("mediainfo and ffmpeg must be installed");
    return;
  }
  QDir root(dir_.path());
  // mkpath also creates missing parent folders, so both nested paths can be made in one call each.
  if (!root.mkpath(QStringLiteral("Tessello app/TOOLS")) || !root.mkpath(QStringLiteral("media files 媒体")) ||
      !QFile::link(mediainfo, app() + QStringLiteral("/TOOLS/MediaInfo"))) {
    error_ = QStringLiteral("cannot lay out the program folder");
    return;
  }
  const QString chapters = tempPath(QStringLiteral("chapters.txt"));
  const QString subtitles = tempPath(QStringLiteral("sub.srt"));
  if (!WriteFile(chapters, kChapters) || !WriteFile(subtitles, kSubtitles)) {
    error_ = QStringLiteral("cannot write the ffmpeg inputs");
    return;
  }
  // The output sits in the folder whose name holds spaces and CJK characters, so every command
  // built from it must carry such a path intact.
  media_ = tempPath(QStringLiteral("media files 媒体/sample clip.mp4"));
  QProcess ffmpegRun;
  // Merged channels let the failure message below carry ffmpeg's error output as well as anything
  // on standard output.
  ffmpegRun.setProcessChannelMode(QProcess::MergedChannels);
  // Inputs are numbered 0 to 4: video, two tones, subtitles, chapters. Mapping 0 to 3 in that
  // order yields track ids 1 to 4; input 4 gives only metadata and chapters. Setting 16:9 on
  // 160x120 makes the pixel aspect ratio (16/9)/(160/120) = 1.333.
  ffmpegRun.start(ffmpeg, {"-v",
                           "error",
                           "-nostdin",
                           "-y",
                           "-f",
                           "lavfi",
                           "-i",
                           "testsrc=size=160x120:rate=25:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=440:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=660:duration=2",
                           "-i",
                           subtitles,
                           "-i",
                           chapters,
                           "-map",
                           "0",
                           "-map",
                           "1",
                           "-map",
                           "2",
                           "-map",
                           "3",
                           "-map_metadata",
                           "4",
                           "-map_chapters",
                           "4",
                           "-c:v",
                           "libx264",
                           "-preset",
                           "ultrafast",
                           "-aspect",
                           "16:9",
                           "-c:a",
                           "aac",
                           "-b:a",
                           "32k",
                           "-c:s",
                           "mov_text",
                           media_});
  // A timeout, a non-zero exit code or a missing output file each count as failure.
  if (!ffmpegRun.waitForFinished(30000) || ffmpegRun.exitCode() != 0 || !QFile::exists(media_))
    error_ = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpegRun.readAll());
}
