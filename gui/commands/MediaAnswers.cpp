/*
 * Turns MediaInfo's answers into values. StreamValues splits a per-stream answer at white space.
 * WholeMilliseconds, TrackIds and FirstDecimal accept an answer only when every value has the
 * expected shape, so a runner message or a stray word yields nothing rather than part of a result.
 * ReadJoinFacts instead reads the multi-line join answer line by line, keyed on each line's
 * leading letter.
 */
#include "commands/MediaAnswers.h"

#include <QRegularExpression>

namespace tessello {

namespace {

// Only ASCII digits count, so signs, decimal points and other scripts' digits are rejected. Empty
// text is not a number.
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
  // Only the first stream's value is returned: "1200 10000 " gives 1200, and the later values were
  // only checked.
  const qint64 value = values.first().toLongLong(&ok);
  if (!ok) return std::nullopt;  // too long for 64 bits
  return value;
}

std::optional<QList<int>> TrackIds(const QString& answer) {
  QList<int> ids;
  // An empty answer gives an empty list, not nothing. "2 3 " gives {2, 3}. A value such as
  // "99999999999" fails toInt and voids the whole list.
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

std::optional<JoinFacts> ReadJoinFacts(const QString& answer) {
  std::optional<JoinFacts> facts;
  static const QRegularExpression kLineEnd(QStringLiteral("[\r\n]+"));
  for (const QString& line : answer.split(kLineEnd, Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char('|'));
    auto at = [&f](qsizetype i) { return i < f.size() ? f[i].trimmed() : QString(); };
    // Only the first G line starts the facts, so V and A lines before it and any later G line are
    // dropped. at returns empty text for a missing field, so a short line fills the facts with
    // empty strings. A text count that is not a number reads as 0.
    if (f.first() == QLatin1String("G") && !facts) {
      facts.emplace();
      facts->container = at(1);
      facts->textTracks = at(2).toInt();
    } else if (facts && f.first() == QLatin1String("V")) {
      facts->video.append({at(1), at(2), at(3), at(4), at(5), at(6)});
    } else if (facts && f.first() == QLatin1String("A")) {
      facts->audio.append({at(1), at(2), at(3), at(4)});
    }
  }
  return facts;
}

QString PropertiesSource(const QString& currentSource, const QStringList& joinList) {
  // Entry -1 of the list reads as empty text, so "empty" behaves like "listed".
  const QString last = joinList.isEmpty() ? QString() : joinList.last();
  // With the list {a, b}: "" gives b, "a" gives b, and "c" stays "c".
  if (currentSource.isEmpty() || joinList.contains(currentSource)) return last;
  return currentSource;
}

}  // namespace tessello
