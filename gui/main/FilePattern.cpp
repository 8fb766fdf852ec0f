/*
 * Answers whether any file matches a path whose last part may hold * and ? wildcards, by splitting
 * the folder from the name and scanning that folder's files.
 */
#include "main/FilePattern.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessello {

namespace {

// Escapes every character but * and ? and anchors the result, case-insensitive: a*.t?t becomes
// a.*\.t.t, which must match the whole name.
QRegularExpression wildcardExpression(const QString& name)
{
    QString expression;
    for (const QChar c : name) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

bool anyFileMatches(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    const QString path = QDir::fromNativeSeparators(pattern);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash the current folder is scanned; a slash at index 0, as in /x.txt, means the
    // root.
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QString name = path.mid(slash + 1);
    // A pattern ending in a slash names no file.
    if (name.isEmpty())
        return false;
    // A plain name is checked directly first; if it is not a regular file, the scan below still
    // runs and can find a match that differs only in case.
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
        const QFileInfo file(path);
        if (file.isFile())
            return true;
    }
    const QRegularExpression match = wildcardExpression(name);
    // Hidden and system files count; subfolders are not searched.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (match.match(it.fileName()).hasMatch())
            return true;
    }
    return false;
}

}  // namespace tessello
