/*
 * Builds command lines for the other helper tools the jobs call. Tool resolves a tool's path from
 * the stored profile and app folder, and each method appends that tool's flags and its quoted file
 * arguments. SubResync alone is put together by hand: the tools folder, a subfolder of the same
 * name and the profile's program suffix.
 */
#include "commands/ToolCommands.h"

#include <utility>

namespace tessello {

namespace {

// Any version other than kV1 maps to "2".
QString VersionDigit(TimecodeVersion version) {
  return version == TimecodeVersion::kV1 ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace

ToolCommands::ToolCommands(PlatformProfile profile, QString app) : profile_(std::move(profile)), app_(std::move(app)) {}

QString ToolCommands::Tool(const QString& name) const { return profile_.ToolPath(app_, name); }

// Example: kV2, "in.mp4", "out.txt" give <DtsEdit> -tv 2 "in.mp4" -o  "out.txt"; the double space
// after -o is part of the text.
QString ToolCommands::DtsEdit(TimecodeVersion version, const QString& source, const QString& output) const {
  return Tool(QStringLiteral("DtsEdit")) + QStringLiteral(" -tv ") + VersionDigit(version) + QLatin1Char(' ') +
         Quoted(source) + QStringLiteral(" -o  ") + Quoted(output);
}

QString ToolCommands::DTSRepair(TimecodeVersion version, const QString& mp4, const QString& timecodes,
                                const QString& output) const {
  // Unlike DtsEdit's digit, the version here picks the flag itself: -i1 for kV1, -i for any other
  // value.
  const QString flag = version == TimecodeVersion::kV1 ? QStringLiteral(" -i1 ") : QStringLiteral(" -i ");
  return Tool(QStringLiteral("DTSRepair")) + flag + Quoted(mp4) + QLatin1Char(' ') + Quoted(timecodes) +
         QLatin1Char(' ') + Quoted(output);
}

QString ToolCommands::Avc2Avi(const QString& fps, const QString& source, const QString& output) const {
  return Tool(QStringLiteral("avc2avi")) + QStringLiteral(" -f ") + fps + QStringLiteral(" -c X264 -i ") +
         Quoted(source) + QStringLiteral(" -o ") + Quoted(output);
}

QString ToolCommands::Mp4TagsSet(QChar letter, const QString& value, const QString& output) const {
  // The tag value goes through QuotedValue and the output file through Quoted. Letter 't' with
  // "Title" gives -t followed by the quoted title, then the quoted output.
  return Tool(QStringLiteral("mp4tags")) + QStringLiteral(" -") + letter + QLatin1Char(' ') + QuotedValue(value) +
         QLatin1Char(' ') + Quoted(output);
}

QString ToolCommands::Mp4TagsPicture(const QString& picture, const QString& output) const {
  return Tool(QStringLiteral("mp4tags")) + QStringLiteral(" -P ") + Quoted(picture) + QLatin1Char(' ') + Quoted(output);
}

QString ToolCommands::Mp4TagsErase(const QString& output) const {
  return Tool(QStringLiteral("mp4tags")) + QStringLiteral(" -r AabcdDgGPstTwy ") + Quoted(output);
}

QString ToolCommands::HorlexFrames(const QString& input, const QString& output, const QString& frames) const {
  return Tool(QStringLiteral("Horlex")) + QLatin1Char(' ') + Quoted(input) + QLatin1Char(' ') + Quoted(output) +
         QLatin1Char(' ') + frames;
}

QString ToolCommands::HorlexRate(const QString& input, const QString& output, const QString& fps,
                                 const QString& maxDiff) const {
  // Reuses HorlexFrames with the rate in the frames slot, then appends the tolerance: <Horlex>
  // "in" "out" 25 0.5.
  return HorlexFrames(input, output, fps) + QLatin1Char(' ') + maxDiff;
}

QString ToolCommands::SubResync() const {
  // Built with Join and separator rather than ToolPath: <tools
  // folder><sep>SubResync<sep>SubResync<suffix>.
  return profile_.Join(profile_.ToolsFolder(app_), QStringLiteral("SubResync")) + profile_.separator +
         QStringLiteral("SubResync") + profile_.programSuffix;
}

}  // namespace tessello
