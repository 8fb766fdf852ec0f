#include "runner/CommandLine.h"

#include <QFileInfo>

#include <algorithm>

namespace tessello {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool IsScriptName(const QString& program) {
  return program.endsWith(QLatin1String(".cmd"), Qt::CaseInsensitive) ||
         program.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

// Windows only takes a prefix that names a program (it tries "<prefix>.exe"); the counterpart here
// is an executable regular file, or a script, which runs under /bin/sh. A document that merely
// shares its name with the first words of the program folder does not stop the search.
bool IsProgramFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && (info.isExecutable() || IsScriptName(path));
}

// Windows drops trailing spaces and dots of a path component.
QString TrimTrailingSpacesAndDots(QString name) {
  while (!name.isEmpty() && (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))) name.chop(1);
  return name;
}

// Takes an unquoted " > file" out of a script's argument text, as the command interpreter does.
QString TakeRedirection(QString& rest) {
  bool quoted = false;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QChar c = rest.at(i);
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (c == QLatin1Char('>') && !quoted) {
      qsizetype j = i + 1;
      while (j < rest.size() && IsBlank(rest.at(j))) ++j;
      QString target;
      if (j < rest.size() && rest.at(j) == QLatin1Char('"')) {
        const qsizetype close = rest.indexOf(QLatin1Char('"'), j + 1);
        target = rest.mid(j + 1, close < 0 ? -1 : close - j - 1);
        j = close < 0 ? rest.size() : close + 1;
      } else {
        const qsizetype start = j;
        while (j < rest.size() && !IsBlank(rest.at(j))) ++j;
        target = rest.mid(start, j - start);
      }
      rest.remove(i, j - i);
      return target;
    }
  }
  return {};
}

}  // namespace

QStringList SplitArguments(const QString& text) {
  QStringList arguments;
  qsizetype i = 0;
  const qsizetype n = text.size();
  for (;;) {
    while (i < n && IsBlank(text.at(i))) ++i;
    if (i >= n) break;
    QString argument;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(text.at(i)))) {
      qsizetype backslashes = 0;
      while (i < n && text.at(i) == QLatin1Char('\\')) {
        ++backslashes;
        ++i;
      }
      if (i < n && text.at(i) == QLatin1Char('"')) {
        argument += QString(backslashes / 2, QLatin1Char('\\'));
        if (backslashes % 2 == 1) {
          argument += QLatin1Char('"');
          ++i;
        } else if (quoted && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
          argument += QLatin1Char('"');  // "" inside quotes: a literal quote, still quoted
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += QString(backslashes, QLatin1Char('\\'));
        if (i < n && (quoted || !IsBlank(text.at(i)))) {
          argument += text.at(i);
          ++i;
        }
      }
    }
    arguments << argument;
  }
  return arguments;
}

SplitCommand SplitCommandText(const QString& text, const FileExists& isFile, const QStringList& knownFolders) {
  const FileExists exists = isFile ? isFile : FileExists(IsProgramFile);
  SplitCommand command;
  qsizetype start = 0;
  while (start < text.size() && IsBlank(text.at(start))) ++start;
  QString rest;
  if (start < text.size() && text.at(start) == QLatin1Char('"')) {
    const qsizetype close = text.indexOf(QLatin1Char('"'), start + 1);
    const qsizetype nameEnd = close < 0 ? text.size() : close;
    command.program = TrimTrailingSpacesAndDots(text.mid(start + 1, nameEnd - start - 1));
    rest = close < 0 ? QString() : text.mid(close + 1);
  } else if (const auto known = std::find_if(
                 knownFolders.cbegin(), knownFolders.cend(),
                 [&](const QString& folder) { return !folder.isEmpty() && text.mid(start).startsWith(folder); });
             known != knownFolders.cend()) {
    qsizetype end = start + known->size();
    while (end < text.size() && !IsBlank(text.at(end))) ++end;
    command.program = text.mid(start, end - start);
    rest = text.mid(end);
  } else {
    // The shortest prefix ending before a blank that names a file; else the first word.
    qsizetype firstWordEnd = -1;
    qsizetype chosenEnd = -1;
    for (qsizetype i = start; i <= text.size(); ++i) {
      if (i < text.size() && !IsBlank(text.at(i))) continue;
      if (i == start || IsBlank(text.at(i - 1))) continue;  // runs of blanks: test once
      if (firstWordEnd < 0) firstWordEnd = i;
      if (exists(text.mid(start, i - start))) {
        chosenEnd = i;
        break;
      }
    }
    if (chosenEnd < 0) chosenEnd = firstWordEnd;
    if (chosenEnd < 0) return command;  // blank text
    command.program = text.mid(start, chosenEnd - start);
    rest = text.mid(chosenEnd);
  }
  command.isScript = IsScriptName(command.program);
  if (command.isScript) command.standardOutputFile = TakeRedirection(rest);
  command.arguments = SplitArguments(rest);
  return command;
}

}  // namespace tessello
