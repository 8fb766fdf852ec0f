#include "runner/PlatformProfile.h"

PlatformProfile PlatformProfile::Windows() { return {QStringLiteral("\\"), QStringLiteral(".exe")}; }

PlatformProfile PlatformProfile::Posix() { return {QStringLiteral("/"), QString()}; }

PlatformProfile PlatformProfile::Native() {
#ifdef Q_OS_WIN
  return Windows();
#else
  return Posix();
#endif
}

QString PlatformProfile::Join(const QString& folder, const QString& name) const {
  return folder + separator + name;
}

QString PlatformProfile::ToolsFolder(const QString& app) const { return Join(app, QStringLiteral("TOOLS")); }

QString PlatformProfile::ToolPath(const QString& app, const QString& tool) const {
  return Join(ToolsFolder(app), tool + programSuffix);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString ShellSingleQuoted(const QString& text) {
  QString word = text;
  word.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + word + QLatin1Char('\'');
}
