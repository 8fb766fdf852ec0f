#pragma once
// Raw H.264 streams and small MP4 files made by ffmpeg with libx264 for the frame rate tests: 160x120
// (so the stream crops 128 coded lines to 120), one second of testsrc at the given rate.

#include <QString>
#include <QStringList>

// Writes `path` with the given encoder arguments ("-pix_fmt", "yuv420p", "-bf", "0", ...); a name
// ending in ".h264" gets a raw Annex B stream. Gives ffmpeg's complaint, or empty text on success.
QString MakeH264Video(const QString& path, const QString& rate, const QStringList& encoderArguments);
