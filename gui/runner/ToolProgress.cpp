/*
 * Splits a tool's output into events. Feed cuts the bytes kept in pending_ at every CR or LF and
 * passes each piece to Take. Take makes a piece a progress record when ParseProgressRecord accepts
 * it, and a trimmed line otherwise. Finish flushes the unfinished rest once the tool has ended.
 * LastNonEmptyLine applies the same record test to a whole standard error, so records never count
 * as the error message.
 */
#include "runner/ToolProgress.h"

#include <QRegularExpression>
#include <QStringList>

namespace tessello {

std::optional<ToolProgress> ParseProgressRecord(const QString& text) {
  static const QRegularExpression kRecord(QStringLiteral(R"(^\s*([^:|]{1,40}): \|[^|]*\| \((\d{1,3})/100\)\s*$)"));
  const QRegularExpressionMatch match = kRecord.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const int percent = match.captured(2).toInt();
  // Three digits let "(250/100)" through the pattern; it is refused here, not clamped.
  if (percent > 100) return std::nullopt;
  return ToolProgress{match.captured(1).trimmed(), percent};
}

QString LastNonEmptyLine(const QByteArray& text) {
  // A carriage return ends a line too (progress updates), and a progress record is no message.
  static const QRegularExpression kLineEnd(QStringLiteral("[\r\n]"));
  const QStringList lines = QString::fromLocal8Bit(text).split(kLineEnd);
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    const QString line = it->trimmed();
    if (!line.isEmpty() && !ParseProgressRecord(line)) return line;
  }
  return {};
}

void ToolOutputReader::Take(const QByteArray& piece, QList<Event>& events) const {
  const QString text = QString::fromLocal8Bit(piece);
  // The empty piece between the CR and LF of a CR LF, or a blank line, gives no event.
  if (text.trimmed().isEmpty()) return;
  if (std::optional<ToolProgress> progress = ParseProgressRecord(text)) {
    events.append({std::move(progress), {}});
  } else {
    events.append({std::nullopt, text.trimmed()});
  }
}

QList<ToolOutputReader::Event> ToolOutputReader::Feed(const QByteArray& text) {
  QList<Event> events;
  pending_.append(text);
  qsizetype start = 0;
  for (qsizetype i = 0; i < pending_.size(); ++i) {
    const char c = pending_.at(i);
    if (c != '\r' && c != '\n') continue;
    Take(pending_.mid(start, i - start), events);
    start = i + 1;
  }
  // Only the tail after the last line end stays, for a later Feed to complete.
  pending_.remove(0, start);
  // A tool that never ends its line must not make the reader keep everything.
  if (pending_.size() > 65536) {
    // The overlong piece goes out as it is, and the rest of its line later arrives as a piece of
    // its own.
    Take(pending_, events);
    pending_.clear();
  }
  return events;
}

QList<ToolOutputReader::Event> ToolOutputReader::Finish() {
  QList<Event> events;
  Take(pending_, events);
  pending_.clear();
  return events;
}

}  // namespace tessello
