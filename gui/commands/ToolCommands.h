#pragma once
// The command texts of the tools other than MP4Box that the jobs and dialogs start, built by
// concatenation exactly as the tools expect them: the program path unquoted, file arguments in
// double quotes (callers refuse paths that hold a double quote), numbers inserted as given, and
// free text (a tag value) quoted by the C runtime's rules so that it always stays one argument.
// With PlatformProfile::Windows() the texts are the Windows program's, byte for byte.
//
// What each caller relies on afterwards:
//   DtsEdit -tv 1|2       the source's video timecodes written to the file after -o, format v1 or v2
//   DTSRepair -i|-i1      the third file: the MP4 retimed from a v2 (-i) or v1 (-i1) timecode file
//   avc2avi               the AVI after -o, wrapping the raw stream at that frame rate
//   mp4tags               the MP4 changed in place: one tag set, a cover added, or every tag erased
//   Horlex                the timecode file converted (started without waiting)
//   SubResync             only started; nothing is expected of it

#include "runner/PlatformProfile.h"

#include <QChar>
#include <QString>

namespace tessello {

// The two timecode file formats (v1: ranges, v2: one time per frame).
enum class TimecodeVersion { kV1 = 1, kV2 = 2 };

class ToolCommands {
 public:
  ToolCommands(PlatformProfile profile, QString app);

  // <app>\TOOLS\DtsEdit.exe -tv 1 "<src>" -o  "<out>"   (two spaces after -o)
  QString DtsEdit(TimecodeVersion version, const QString& source, const QString& output) const;
  // <app>\TOOLS\DTSRepair.exe -i "<mp4>" "<timecodes>" "<out>"   (-i1 for a v1 file)
  QString DTSRepair(TimecodeVersion version, const QString& mp4, const QString& timecodes, const QString& output) const;
  // <app>\TOOLS\avc2avi.exe -f <fps> -c X264 -i "<src>" -o "<out>"
  QString Avc2Avi(const QString& fps, const QString& source, const QString& output) const;
  // <app>\TOOLS\mp4tags.exe -<letter> "<value>" "<out>"
  QString Mp4TagsSet(QChar letter, const QString& value, const QString& output) const;
  // <app>\TOOLS\mp4tags.exe -P "<picture>" "<out>"
  QString Mp4TagsPicture(const QString& picture, const QString& output) const;
  // <app>\TOOLS\mp4tags.exe -r AabcdDgGPstTwy "<out>"
  QString Mp4TagsErase(const QString& output) const;
  // <app>\TOOLS\Horlex.exe "<in>" "<out>" <frames>            (a v1 input)
  QString HorlexFrames(const QString& input, const QString& output, const QString& frames) const;
  // <app>\TOOLS\Horlex.exe "<in>" "<out>" <fps> <maxdiff>     (a v2 input)
  QString HorlexRate(const QString& input, const QString& output, const QString& fps, const QString& maxDiff) const;
  // <app>\TOOLS\SubResync\SubResync.exe
  QString SubResync() const;

 private:
  QString Tool(const QString& name) const;

  PlatformProfile profile_;
  QString app_;
};

}  // namespace tessello
