/*
 * Lists the files a wildcard pattern names: the pattern splits at its last slash into folder and
 * name, and the folder's entries are matched against an anchored, case-insensitive expression
 * built from the name.
 */
#include "services/FilePattern.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessello {

namespace {

// Example: "a?.MP4" becomes a.\.MP4, so "A1.mp4" matches but "a12.mp4" does not.
QRegularExpression wildcardExpression(const QString& name) {
  QString expression;
  for (const QChar c : name) {
    if (c == QLatin1Char('*'))
      expression += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      expression += QLatin1Char('.');
    else
      expression += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(expression), QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

bool AnyFileMatches(const QString& pattern) { return !FilesMatching(pattern).isEmpty(); }

QStringList FilesMatching(const QString& pattern) {
  if (pattern.isEmpty()) return {};
  const QString path = QDir::fromNativeSeparators(pattern);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // With no slash the folder is ".", so the paths found read "./name".
  const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
  const QString name = path.mid(slash + 1);
  if (name.isEmpty()) return {};
  // A name without wildcards that is no file still goes through the scan, so it can match a file
  // whose name differs only in case.
  if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
    if (QFileInfo(path).isFile()) return {path};
  }
  const QRegularExpression match = wildcardExpression(name);
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    it.next();
    if (match.match(it.fileName()).hasMatch())
      files.append(folder == QStringLiteral("/") ? QLatin1Char('/') + it.fileName()
                                                 : folder + QLatin1Char('/') + it.fileName());
  }
  files.sort();
  return files;
}

}  // namespace tessello
