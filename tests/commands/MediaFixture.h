#pragma once
// A program folder in a temporary directory, with TOOLS/MediaInfo linked to the
// system's mediainfo, and a real MP4 file made by ffmpeg: one H.264 video track
// (id 1, 25 fps, 160x120 shown as 16:9), two AAC audio tracks (ids 2 and 3), a
// mov_text subtitle track (id 4) and two chapters; 2 seconds long.

#include <QString>
#include <QTemporaryDir>

class MediaFixture {
 public:
  MediaFixture();
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }

  // The program folder; its name holds a space, as "Program Files" does.
  QString app() const { return dir_.filePath(QStringLiteral("Tessello app")); }
  // The sample file's path; its folder name holds spaces and CJK characters.
  QString media() const { return media_; }
  QString tempPath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QString media_;
  QString error_;
};
