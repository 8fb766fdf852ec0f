/*
 * Builds MP4Box command lines as text; nothing is run here and no argument is checked. Each method
 * starts from Program(), the tool path derived from the stored profile and app folder. It then
 * appends its option words with exact spacing, passes file arguments through Quoted, and inserts
 * numbers and ids unchanged. The two switch helpers turn the enums into option text.
 */
#include "commands/Mp4BoxCommands.h"

#include <utility>

namespace tessello {

namespace {

// A value outside the three enumerators falls out of the switch and gives empty text.
QString SplitOption(SplitMode mode) {
  switch (mode) {
    case SplitMode::kBySize:
      return QStringLiteral("-splits");
    case SplitMode::kByDuration:
      return QStringLiteral("-split");
    case SplitMode::kRange:
      return QStringLiteral("-splitx");
  }
  return {};
}

// Each TrackOption maps to its MP4Box flag; any other value gives empty text.
QString TrackOptionText(TrackOption option) {
  switch (option) {
    case TrackOption::kRemove:
      return QStringLiteral("-rem");
    case TrackOption::kSrt:
      return QStringLiteral("-srt");
    case TrackOption::kTtxt:
      return QStringLiteral("-ttxt");
    case TrackOption::kSingle:
      return QStringLiteral("-single");
    case TrackOption::kAvi:
      return QStringLiteral("-avi");
    case TrackOption::kRaw:
      return QStringLiteral("-raw");
  }
  return {};
}

}  // namespace

// Profile and app folder are moved in and kept, so every command built later uses the same tool
// path.
Mp4BoxCommands::Mp4BoxCommands(PlatformProfile profile, QString app)
    : profile_(std::move(profile)), app_(std::move(app)) {}

QString Mp4BoxCommands::Program() const { return profile_.ToolPath(app_, QStringLiteral("mp4box")); }

QString Mp4BoxCommands::Split(SplitMode mode, const QString& value, const QString& source,
                              const QString& output) const {
  // Example: kBySize, "1000", "a.mp4" and no output give <mp4box> -splits 1000 "a.mp4".
  QString text =
      Program() + QLatin1Char(' ') + SplitOption(mode) + QLatin1Char(' ') + value + QLatin1Char(' ') + Quoted(source);
  if (!output.isEmpty()) text += QStringLiteral(" -out ") + Quoted(output);
  return text;
}

// Forced mode puts -add before the first file, plain mode puts -cat there, and every later file
// gets -cat. For {a, b, c}, plain mode gives -cat "a" -cat "b" -cat "c" "out". An empty list
// leaves only the option word, then the output.
QString Mp4BoxCommands::Cat(CatMode mode, const QStringList& files, const QString& output) const {
  QString text =
      Program() + (mode == CatMode::kForced ? QStringLiteral(" -force-cat -add ") : QStringLiteral(" -cat "));
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (i > 0) text += QStringLiteral(" -cat ");
    text += Quoted(files[i]);
  }
  return text + QLatin1Char(' ') + Quoted(output);
}

QString Mp4BoxCommands::Track(TrackOption option, const QString& id, const QString& source,
                              const QString& output) const {
  // Example: kRaw, "2", "a.mp4" and empty output give <mp4box> -raw  2 "a.mp4". The id is inserted
  // unquoted, exactly as given.
  QString text = Program() + QLatin1Char(' ') + TrackOptionText(option) + QStringLiteral("  ") + id + QLatin1Char(' ') +
                 Quoted(source);
  if (!output.isEmpty()) text += QStringLiteral(" -out ") + Quoted(output);
  return text;
}

QString Mp4BoxCommands::AviRaw(const QString& source, const QString& output) const {
  return Program() + QStringLiteral(" -aviraw video ") + Quoted(source) + QStringLiteral(" -out ") + Quoted(output);
}

QString Mp4BoxCommands::FpsAdd(const QString& rate, const QString& video, const QString& audio,
                               const QString& output) const {
  // Example: "25", "v.h264", "a.aac", "o.mp4" give <mp4box> -fps 25 -add "v.h264" -add "a.aac"
  // "o.mp4". An empty audio drops only the second -add part.
  QString text = Program() + QStringLiteral(" -fps ") + rate + QStringLiteral(" -add ") + Quoted(video);
  if (!audio.isEmpty()) text += QStringLiteral(" -add ") + Quoted(audio);
  return text + QLatin1Char(' ') + Quoted(output);
}

QString Mp4BoxCommands::Add(const QString& file, const QString& output) const {
  return Program() + QStringLiteral(" -add ") + Quoted(file) + QLatin1Char(' ') + Quoted(output);
}

QString Mp4BoxCommands::Delay(int track, const QString& milliseconds, const QString& output) const {
  // arg fills in only the track number; milliseconds is appended after "=" as given. So track 2
  // with "-300" gives -delay 2=-300.
  return Program() + QStringLiteral(" -delay %1=").arg(track) + milliseconds + QLatin1Char(' ') + Quoted(output);
}

QString Mp4BoxCommands::Chap(const QString& chapters, const QString& output) const {
  return Program() + QStringLiteral(" -chap ") + Quoted(chapters) + QLatin1Char(' ') + Quoted(output);
}

QString Mp4BoxCommands::Par(const QString& source, const QString& id, const QString& width, const QString& height,
                            const QString& output) const {
  // Here the source comes before the option, unlike in Split or Track. Example: <mp4box> "src"
  // -par 1=4:3 -out "out", with id, width and height unquoted.
  return Program() + QLatin1Char(' ') + Quoted(source) + QStringLiteral(" -par ") + id + QLatin1Char('=') + width +
         QLatin1Char(':') + height + QStringLiteral(" -out ") + Quoted(output);
}

QString Mp4BoxCommands::Hint(HintMode mode, const QString& source, const QString& output) const {
  // The mode picks only the flag. Source and output keep their places in both forms.
  return Program() + QLatin1Char(' ') + Quoted(source) +
         (mode == HintMode::kAdd ? QStringLiteral(" -hint -out ") : QStringLiteral(" -unhint -out ")) + Quoted(output);
}

QString Mp4BoxCommands::ThreeGp(const QString& source, const QString& output) const {
  return Program() + QStringLiteral(" -3gp ") + Quoted(source) + QStringLiteral(" -out ") + Quoted(output);
}

}  // namespace tessello
