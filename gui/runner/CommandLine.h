#pragma once
// Turns a command text written for the Windows command line into a program and an argument vector,
// with the Windows rules, so that it can be started directly (never through a shell):
//  - the program name as CreateProcess finds it: a quoted name runs to its closing quote and loses
//    trailing spaces and dots; an unquoted name is the shortest space-separated prefix of the text
//    that names a program file (so the program folder may contain spaces), else the first word;
//  - the arguments as the Microsoft C runtime splits the rest (2n backslashes + quote give n
//    backslashes and toggle quoting, 2n+1 give n backslashes and a literal quote, "" inside quotes
//    gives a literal quote);
//  - for scripts (.cmd, .bat) an unquoted " > file" sends the script's standard output to that file,
//    as the command interpreter does. For other programs ">" is an ordinary argument.

#include <QString>
#include <QStringList>

#include <functional>

namespace tessello {

struct SplitCommand {
  QString program;             // empty when the text holds no program name
  QStringList arguments;       // argv[1..]
  QString standardOutputFile;  // from " > file"; empty when not redirected
  bool isScript = false;       // .cmd or .bat: runs under /bin/sh here
};

using FileExists = std::function<bool(const QString& path)>;

// isFile decides which unquoted prefixes name a program; by default an executable regular file or a
// script (.cmd, .bat). An unquoted text that begins with one of knownFolders (each ending in its
// separator: the tools folder, the scratch folders) names the program in that folder whose name runs
// to the next blank, whatever else exists: no shorter prefix is tried, so a file planted beside a
// program folder whose path holds a space never runs in place of the tool.
SplitCommand SplitCommandText(const QString& text, const FileExists& isFile = {}, const QStringList& knownFolders = {});

// Only the C runtime's splitting of an argument text (argv[1..]).
QStringList SplitArguments(const QString& text);

}  // namespace tessello
