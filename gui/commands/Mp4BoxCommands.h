#pragma once
// The MP4Box calls the jobs make: "<app>\TOOLS\mp4box.exe" (unquoted) followed by the option texts.
// File arguments are always in double quotes; numbers and ids are inserted as given. Spacing is
// exact, including the two spaces after the track options of the extract job.
//
// What each caller relies on afterwards:
//   -splits/-split/-splitx     pieces beside the source named <stem>_*.mp4 (<out stem>_*.mp4 given -out)
//   -cat / -force-cat -add     <out> holds <a> followed by <b>
//   -rem                       <out>: the source without that track
//   -single / -avi             that track alone in <base>.mp4 / <base>.avi
//   -raw                       <stem>_track<id> plus an extension beside the source (<out stem>_track<id>
//                              given -out)
//   -srt / -ttxt               the text track written to the given file
//   -aviraw video              the raw stream written as <out stem>_video.h264
//   -fps .. -add, -add         <out> created, or streams added to an existing <out>
//   -delay 2=<ms>, -chap       track 2 delayed / chapters added, in <out>
//   -par, -hint, -unhint, -3gp <out> with the change applied

#include "runner/PlatformProfile.h"

#include <QString>
#include <QStringList>

namespace tessello {

// -splits <kilobytes>, -split <seconds>, -splitx <start>:<end>
enum class SplitMode { kBySize, kByDuration, kRange };
// -cat <a> -cat <b>, or for files whose parameters differ -force-cat -add <a> -cat <b>
enum class CatMode { kPlain, kForced };
// The per-track options of the extract job: -rem -srt -ttxt -single -avi -raw
enum class TrackOption { kRemove, kSrt, kTtxt, kSingle, kAvi, kRaw };
// -hint adds hint tracks, -unhint removes them all
enum class HintMode { kAdd, kRemove };

class Mp4BoxCommands {
 public:
  Mp4BoxCommands(PlatformProfile profile, QString app);

  // <app>\TOOLS\mp4box.exe
  QString Program() const;

  // <mp4box> <mode> <value> "<src>"[ -out "<out>"]; value is the kilobytes, the seconds or "<start>:<end>".
  // Without out the pieces are written beside the source, named <stem>_...; with it, <out stem>_...
  QString Split(SplitMode mode, const QString& value, const QString& source, const QString& output = {}) const;
  // <mp4box> -cat "<a>" -cat "<b>" ... "<out>"  or, forced,  <mp4box> -force-cat -add "<a>" -cat "<b>" ... "<out>"
  QString Cat(CatMode mode, const QStringList& files, const QString& output) const;
  // <mp4box> <option>  <id> "<src>"[ -out "<out>"]; no -out part when output is empty
  QString Track(TrackOption option, const QString& id, const QString& source, const QString& output) const;
  // <mp4box> -aviraw video "<src>" -out "<out>"
  QString AviRaw(const QString& source, const QString& output) const;
  // <mp4box> -fps <rate> -add "<video>"[ -add "<audio>"] "<out>"   (no audio part when audio is empty)
  QString FpsAdd(const QString& rate, const QString& video, const QString& audio, const QString& output) const;
  // <mp4box> -add "<file>" "<out>"
  QString Add(const QString& file, const QString& output) const;
  // <mp4box> -delay <track>=<ms> "<out>"   (the mux job's audio is track 2 after a raw video stream)
  QString Delay(int track, const QString& milliseconds, const QString& output) const;
  // <mp4box> -chap "<chapters>" "<out>"
  QString Chap(const QString& chapters, const QString& output) const;
  // <mp4box> "<src>" -par <id>=<w>:<h> -out "<out>"
  QString Par(const QString& source, const QString& id, const QString& width, const QString& height,
              const QString& output) const;
  // <mp4box> "<src>" -hint -out "<out>"  or  ... -unhint ...
  QString Hint(HintMode mode, const QString& source, const QString& output) const;
  // <mp4box> -3gp "<src>" -out "<out>"
  QString ThreeGp(const QString& source, const QString& output) const;

 private:
  PlatformProfile profile_;
  QString app_;
};

}  // namespace tessello
