#include "commands/ChapterList.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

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

namespace {

// Whether valid UTF-8 text reads as real writing. Chinese in UTF-8 takes three bytes a character, while short
// GB18030 names often pass as two-byte UTF-8 sequences ("片头" is C6 AC CD B7, "Ƭͷ" in UTF-8), which land in a
// jumble of Latin, Greek and other blocks. Two-byte text is taken as written when all of it stays in one
// script: Latin (with Latin-1 and Latin Extended-A), Greek, Cyrillic, Hebrew or Arabic.
bool PlausibleUtf8(const QString& text) {
  struct Block {
    char16_t first, last;
  };
  static constexpr Block kScripts[] = {{0x80, 0x17F}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x590, 0x5FF}, {0x600, 0x6FF}};
  const Block* script = nullptr;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c < 0x80) continue;
    if (c >= 0x800) return true;  // a three- or four-byte sequence: no GB18030 text looks like that by chance
    if (script && c >= script->first && c <= script->last) continue;
    if (script) return false;
    for (const Block& block : kScripts)
      if (c >= block.first && c <= block.last) script = &block;
    if (!script) return false;
  }
  return true;
}

}  // namespace

QString DecodeListText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString asUtf8 = utf8.decode(bytes);
  const bool validUtf8 = !utf8.hasError();
  // A local encoding other than UTF-8 (a Chinese Windows system's) is what the other lists are written in.
  const bool localIsUtf8 = QString::fromLocal8Bit("\xE7\x89\x87") == QString::fromUtf8("\xE7\x89\x87");
  if (!localIsUtf8) return validUtf8 ? asUtf8 : QString::fromLocal8Bit(bytes);
  if (validUtf8 && PlausibleUtf8(asUtf8)) return asUtf8;
  QStringDecoder gb18030("GB18030");
  if (gb18030.isValid()) {
    const QString asGb = gb18030.decode(bytes);
    if (!gb18030.hasError()) return asGb;
  }
  return asUtf8;
}

QString ChapterNameOf(const QString& line) {
  static const QRegularExpression kNameKey(QStringLiteral("^CHAPTER\\d+NAME="),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch key = kNameKey.match(line);
  return key.hasMatch() ? line.mid(key.capturedLength()) : line.mid(LastEqualsPos(line));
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
