#include "commands/ChapterList.h"

#include <QFile>
#include <QRegularExpression>

namespace tessello {

int LastEqualsPos(const QString& text) { return static_cast<int>(text.lastIndexOf(QLatin1Char('='))) + 1; }

QString PadRight(const QString& text, int width) {
  return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

bool IsChapterList(const QString& firstLine) {
  const qsizetype n = firstLine.size() - LastEqualsPos(firstLine) - 3;
  return n >= 0 && firstLine.left(n).toUpper() == QLatin1String("CHAPTER01");
}

QString ChapterKey(int number) { return number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number); }

QByteArray ChapterListText(const QList<Chapter>& chapters) {
  QByteArray text;
  for (int i = 0; i < chapters.size(); ++i) {
    const QString key = QStringLiteral("CHAPTER") + ChapterKey(i + 1);
    text += (key + QLatin1Char('=') + chapters[i].time).toLocal8Bit() + "\r\n";
    text += (key + QStringLiteral("NAME=") + chapters[i].name).toLocal8Bit() + "\r\n";
  }
  return text;
}

std::optional<QList<Chapter>> ReadChapterList(const QByteArray& text) {
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  QString decoded = QString::fromLocal8Bit(text);
  if (decoded.startsWith(QChar(0xFEFF))) decoded.remove(0, 1);
  const QStringList lines = decoded.split(kLineEnd);
  if (lines.isEmpty() || !IsChapterList(lines.first())) return std::nullopt;
  QList<Chapter> chapters;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i].isEmpty()) break;  // the empty line that ends a script's list
    chapters.append({lines[i].mid(LastEqualsPos(lines[i])), lines[i + 1].mid(LastEqualsPos(lines[i + 1]))});
  }
  return chapters;
}

QString FirstLineOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray line = file.readLine(64 * 1024);
  if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  const qsizetype cr = line.indexOf('\r');  // a file whose lines end in CR alone
  if (cr >= 0) line.truncate(cr);
  return QString::fromLocal8Bit(line);
}

}  // namespace tessello
