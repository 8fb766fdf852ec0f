#pragma once
// How built paths look on a platform: the folder separator and the suffix of program files.
// Command texts are always built by plain concatenation; only these two pieces change.

#include <QString>

namespace tessello {

struct PlatformProfile {
  QString separator;      // "\\" on Windows, "/" on POSIX
  QString programSuffix;  // ".exe" on Windows, "" on POSIX

  static PlatformProfile Windows();
  static PlatformProfile Posix();
  // The profile of the machine this program runs on.
  static PlatformProfile Native();

  // The texts as built on Windows, where tools that name their files themselves write them beside
  // their source; elsewhere they are given a folder of the job's own (-out).
  bool IsWindows() const { return separator == QLatin1String("\\"); }

  // <folder><sep><name>
  QString Join(const QString& folder, const QString& name) const;
  // <app><sep>TOOLS
  QString ToolsFolder(const QString& app) const;
  // <app><sep>TOOLS<sep><tool><suffix>; tools that are always named without a suffix (xcopy)
  // are built with Join(ToolsFolder(app), name).
  QString ToolPath(const QString& app, const QString& tool) const;
};

// A double quote, the text, a double quote; backslashes at the end of the text are doubled so that
// they do not escape the closing quote (a name ending in "\\" reaches the tool whole). Quotes inside
// the text are not escaped: callers refuse paths holding a double quote beforehand (see PathCheck.h).
QString Quoted(const QString& text);

// A value (a tag text, say) as one argument under the Microsoft C runtime's rules: in double quotes,
// every quote inside preceded by a backslash and the backslashes before a quote (or before the
// closing quote) doubled. Whatever the value holds, the tool gets it back whole as one argument, so
// no value can end its quotes early and turn into options. A value without quotes or trailing
// backslashes comes out as Quoted gives it.
QString QuotedValue(const QString& text);

// The text as one POSIX sh word in single quotes: no character inside is interpreted.
QString ShellSingleQuoted(const QString& text);

}  // namespace tessello
