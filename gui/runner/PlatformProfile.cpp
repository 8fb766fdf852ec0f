/*
 * Builds path and command texts for one platform by plain joining, and quotes texts as single
 * arguments for the C runtime or sh.
 */
#include "runner/PlatformProfile.h"

namespace tessello {

PlatformProfile PlatformProfile::Windows() { return {QStringLiteral("\\"), QStringLiteral(".exe")}; }

PlatformProfile PlatformProfile::Posix() { return {QStringLiteral("/"), QString()}; }

PlatformProfile PlatformProfile::Native() {
#ifdef Q_OS_WIN
  return Windows();
#else
  return Posix();
#endif
}

// Nothing is trimmed, so a folder that already ends in the separator gets it twice.
QString PlatformProfile::Join(const QString& folder, const QString& name) const { return folder + separator + name; }

QString PlatformProfile::ToolsFolder(const QString& app) const { return Join(app, QStringLiteral("TOOLS")); }

QString PlatformProfile::ToolPath(const QString& app, const QString& tool) const {
  // On Windows, ToolPath("C:\app", "MediaInfo") gives C:\app\TOOLS\MediaInfo.exe; on POSIX the
  // same call gives no suffix.
  return Join(ToolsFolder(app), tool + programSuffix);
}

QString Quoted(const QString& text) {
  // Backslashes right before the closing quote would escape it under the C runtime's rules; doubled,
  // they stay backslashes. Anywhere else a backslash is taken literally and is left alone.
  qsizetype trailing = 0;
  while (trailing < text.size() && text.at(text.size() - 1 - trailing) == QLatin1Char('\\')) ++trailing;
  return QLatin1Char('"') + text + QString(trailing, QLatin1Char('\\')) + QLatin1Char('"');
}

QString QuotedValue(const QString& text) {
  QString quoted(QLatin1Char('"'));
  qsizetype backslashes = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\\')) {
      ++backslashes;
      continue;
    }
    if (c == QLatin1Char('"')) {
      // For a\"b, one pending backslash becomes 2*1+1 = 3 backslashes before the quote, giving
      // "a\\\"b", which the runtime reads back as a\"b.
      quoted += QString(2 * backslashes + 1, QLatin1Char('\\'));
    } else {
      quoted += QString(backslashes, QLatin1Char('\\'));
    }
    backslashes = 0;
    quoted += c;
  }
  quoted += QString(2 * backslashes, QLatin1Char('\\'));
  return quoted + QLatin1Char('"');
}

QString ShellSingleQuoted(const QString& text) {
  QString word = text;
  // Each ' closes the quoting, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
  word.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + word + QLatin1Char('\'');
}

}  // namespace tessello
