#include "runner/CommandTexts.h"

namespace tessello {

QString XcopyCommand(const PlatformProfile& profile, const QString& app, const QString& source,
                     const QString& destination) {
  return profile.Join(profile.ToolsFolder(app), QStringLiteral("xcopy ")) + Quoted(source) + QLatin1Char(' ') +
         Quoted(destination);
}

QString BatchFilePath(const PlatformProfile& profile, const QString& scratch) {
  return profile.Join(scratch, QStringLiteral("file.bat"));
}

QString BatchCopyLine(const PlatformProfile& profile, const QString& source, const QString& destination) {
  if (profile.separator == QLatin1String("\\")) {
    return QStringLiteral("copy ") + Quoted(source) + QLatin1Char(' ') + Quoted(destination);
  }
  // cp into "<destination>.tessello-copy" and rename, so that a full disk leaves no truncated destination
  // that a caller would take for a finished copy. The closing "#" turns the CR of the CR LF line
  // end into a comment instead of a character of the last word.
  const QString from = ShellSingleQuoted(source);
  const QString to = ShellSingleQuoted(destination);
  const QString part = ShellSingleQuoted(destination + QStringLiteral(".tessello-copy"));
  return QStringLiteral("cp -- %1 %2 && mv -f -- %2 %3 || { rm -f -- %2; exit 1; } #").arg(from, part, to);
}

QString MediaInfoQueryCommand(const PlatformProfile& profile, const QString& app, const QString& queryTemplate,
                              const QString& file) {
  return QLatin1Char('"') + profile.ToolPath(app, QStringLiteral("MediaInfo")) + QStringLiteral("\"\"") +
         queryTemplate + QLatin1Char('"') + QLatin1Char(' ') + Quoted(file);
}

QString RawTextPath(const PlatformProfile& profile, const QString& scratch) {
  return profile.Join(scratch, QStringLiteral("raw.txt"));
}

}  // namespace tessello
