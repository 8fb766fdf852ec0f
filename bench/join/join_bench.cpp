// Prints what a join of a long list costs with the real mp4box: for each list length, the seconds the
// whole job takes, per file, and the megabytes written per second. One command joins the whole list, so
// the bytes written are the output's once and the time grows with the length, not its square.
// Usage: join_bench [lengths... (10 40)] ; clips are 2 s of 320x240 H.264 + AAC.
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/Session.h"
#include "operations/join/JoinSteps.h"
#include "runner/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace tessello;

namespace {

// Generates a 2 s test clip with ffmpeg from a test pattern and a 440 Hz tone, H.264 at 25 fps
// with a keyframe every 25 frames, plus AAC; -y overwrites an earlier file.
bool MakeClip(const QString& path) {
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                          "error",
                                          "-y",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc=size=320x240:rate=25:d=2",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "sine=frequency=440:d=2",
                                          "-map",
                                          "0",
                                          "-map",
                                          "1",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "ultrafast",
                                          "-pix_fmt",
                                          "yuv420p",
                                          "-g",
                                          "25",
                                          "-c:a",
                                          "aac",
                                          path});
  // False on a timeout of 120 s, a failed start or a nonzero exit code.
  return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QList<int> lengths;
  // A non-numeric argument becomes 0 and is skipped in the loop below.
  for (int i = 1; i < argc; ++i) lengths << std::atoi(argv[i]);
  if (lengths.isEmpty()) lengths = {10, 40};

  QTemporaryDir root;
  const QString program = root.filePath(QStringLiteral("app"));
  QDir().mkpath(program + QStringLiteral("/TOOLS"));
  // The runner is given this temporary folder as the program folder, so the job finds the real
  // mp4box under TOOLS through the link.
  if (!QFile::link(QStringLiteral(MP4BOX_PROGRAM), program + QStringLiteral("/TOOLS/mp4box"))) return 1;
  // The join asks MediaInfo about every file before it starts.
  if (!QFile::link(QStringLiteral(MEDIAINFO_PROGRAM), program + QStringLiteral("/TOOLS/MediaInfo"))) return 1;
  const QString clip = root.filePath(QStringLiteral("clip.mp4"));
  if (!MakeClip(clip)) {
    std::fprintf(stderr, "ffmpeg could not make the clip\n");
    return 1;
  }
  // Decimal megabytes, used below to estimate the bytes written.
  const double clipMb = static_cast<double>(QFileInfo(clip).size()) / 1e6;

  ProcessRunner runner(program, PlatformProfile::Posix());
  for (const int length : lengths) {
    // Lengths below 2 are skipped, including the 0 from a non-numeric argument.
    if (length < 2) continue;
    QStringList files;
    for (int i = 0; i < length; ++i) {
      // Each entry is its own copy, and the space in "clip N.mp4" makes every path contain a
      // space.
      const QString copy = root.filePath(QStringLiteral("clip %1.mp4").arg(i));
      QFile::copy(clip, copy);
      files << copy;
    }
    const QString output = root.filePath(QStringLiteral("joined.mp4"));
    // Removes the previous length's joined file, so the size printed below is this run's.
    QFile::remove(output);
    // A fresh Session and JobContext for each length, so no state carries over between lengths.
    Session state;
    JobContext context(runner, state);
    JoinJob job({files, output, false});
    JobRun run(context);
    QElapsedTimer clock;
    clock.start();
    // A failed step ends the whole bench with exit status 1; lengths after it are not run.
    try {
      job.RunSteps(run);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "join of %d files failed: %s\n", length, error.what());
      return 1;
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // An estimate, not a measurement: the clip's size times the number of files, so 40 files of
    // 0.5 MB count as 20 MB.
    const double writtenMb = clipMb * length;
    // With 10 files and 4.0 s in all, the per-file time prints as 0.400 s.
    std::printf("%3d files of %.2f MB: %6.2f s in all, %.3f s per file, %.1f MB written (%.0f MB/s), output %.1f MB\n",
                length, clipMb, seconds, seconds / length, writtenMb, writtenMb / seconds,
                static_cast<double>(QFileInfo(output).size()) / 1e6);
    // Only the copies are removed; joined.mp4 stays until the next length or until the temporary
    // folder goes.
    for (const QString& file : files) QFile::remove(file);
  }
  return 0;
}
