/*
 * Encodes one second of a 160x120 ffmpeg testsrc at the given rate with libx264 and the caller's
 * encoder arguments, forcing the raw h264 format for .h264 names, and returns an error text, or
 * empty text on success.
 */
#include "H264Streams.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString MakeH264Video(const QString& path, const QString& rate, const QStringList& encoderArguments) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) return QStringLiteral("ffmpeg must be installed");
  QStringList arguments = {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i"};
  arguments << QStringLiteral("testsrc=size=160x120:rate=%1:duration=1").arg(rate) << "-c:v"
            << "libx264" << encoderArguments;
  if (path.endsWith(QLatin1String(".h264")))
    arguments << "-f"
              << "h264";
  arguments << path;
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(ffmpeg, arguments);
  // A run that times out, exits non-zero or leaves no file counts as a failure, with ffmpeg's
  // merged output as the reason.
  if (!run.waitForFinished(60000) || run.exitCode() != 0 || !QFile::exists(path))
    return QStringLiteral("ffmpeg failed for %1: %2").arg(path, QString::fromLocal8Bit(run.readAll()));
  return {};
}
