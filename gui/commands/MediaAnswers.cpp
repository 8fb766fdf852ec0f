#include "commands/MediaAnswers.h"

#include <QRegularExpression>

namespace tessello {

namespace {

bool IsWholeNumber(const QString& value) {
  if (value.isEmpty()) return false;
  for (const QChar c : value)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

QStringList StreamValues(const QString& answer) {
  static const QRegularExpression kWhiteSpace(QStringLiteral("\\s+"));
  return answer.split(kWhiteSpace, Qt::SkipEmptyParts);
}

std::optional<qint64> WholeMilliseconds(const QString& answer) {
  const QStringList values = StreamValues(answer);
  if (values.isEmpty()) return std::nullopt;
  for (const QString& value : values)
    if (!IsWholeNumber(value)) return std::nullopt;  // "2 s 0 ms" is words, not two numbers
  bool ok = false;
  const qint64 value = values.first().toLongLong(&ok);
  if (!ok) return std::nullopt;  // too long for 64 bits
  return value;
}

std::optional<QList<int>> TrackIds(const QString& answer) {
  QList<int> ids;
  for (const QString& value : StreamValues(answer)) {
    bool ok = false;
    const int id = value.toInt(&ok);
    if (!IsWholeNumber(value) || !ok) return std::nullopt;
    ids.append(id);
  }
  return ids;
}

std::optional<QString> FirstDecimal(const QString& answer) {
  static const QRegularExpression kDecimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  const QStringList values = StreamValues(answer);
  if (values.isEmpty()) return std::nullopt;
  for (const QString& value : values)
    if (!kDecimal.match(value).hasMatch()) return std::nullopt;
  return values.first();
}

QString PropertiesSource(const QString& currentSource, const QStringList& joinList) {
  // Entry -1 of the list reads as empty text, so "empty" behaves like "listed".
  const QString last = joinList.isEmpty() ? QString() : joinList.last();
  if (currentSource.isEmpty() || joinList.contains(currentSource)) return last;
  return currentSource;
}

}  // namespace tessello
