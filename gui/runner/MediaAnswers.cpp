/*
 * Parses MediaInfo answers: a duration made only of digits, a run of single-digit track ids, and
 * the file the properties view reads.
 */
#include "runner/MediaAnswers.h"

std::optional<qint64> WholeMilliseconds(const QString& answer) {
  const QString digits = answer.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  // This loop refuses any sign or other character, so "-5" and "+5", which toLongLong alone would
  // take, give nothing.
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok);
  if (!ok) return std::nullopt;  // too long for 64 bits
  return value;
}

std::optional<QStringList> TrackIds(const QString& answer) {
  QStringList ids;
  for (const QChar c : answer) {
    if (c.isSpace()) continue;
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // Each digit is its own id, so "2 3\n" gives ["2","3"], and an empty answer gives an empty
    // list rather than nothing.
    ids.append(QString(c));
  }
  return ids;
}

QString PropertiesSource(const QString& currentSource, const QStringList& joinList) {
  // Entry -1 of the list reads as empty text, so "empty" behaves like "listed".
  const QString last = joinList.isEmpty() ? QString() : joinList.last();
  // With the list ["a","b"], a current source "a" or "" gives "b", while "c" stays "c".
  if (currentSource.isEmpty() || joinList.contains(currentSource)) return last;
  return currentSource;
}
