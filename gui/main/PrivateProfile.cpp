#include "main/PrivateProfile.h"

#include "services/TextFiles.h"

#include <optional>
#include <vector>

namespace tessello {
namespace {

// One line of the file: its text and the line end it had ("\r\n", "\n", "\r" or
// none for a last line without one), so that untouched lines are written back as read.
struct Line {
  QByteArray text;
  QByteArray end;
};

const QByteArray kCrLf = "\r\n";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& bytes) {
  qsizetype first = 0;
  qsizetype last = bytes.size();
  while (first < last && isBlank(bytes[first])) ++first;
  while (last > first && isBlank(bytes[last - 1])) --last;
  return bytes.mid(first, last - first);
}

// CR LF, a lone LF and a lone CR each end a line: files saved by old Mac editors
// use CR alone, and read as one line they would lose every key.
std::vector<Line> splitLines(const QByteArray& content) {
  std::vector<Line> lines;
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < content.size()) {
    const char c = content[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    const qsizetype endSize = (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ? 2 : 1;
    lines.push_back({content.mid(start, i - start), content.mid(i, endSize)});
    i += endSize;
    start = i;
  }
  if (start < content.size()) lines.push_back({content.mid(start), {}});
  return lines;
}

// "[name]" gives the trimmed name; any other line gives nothing.
std::optional<QString> sectionName(const QByteArray& text) {
  const QByteArray trimmed = trimBlanks(text);
  if (!trimmed.startsWith('[')) return std::nullopt;
  qsizetype close = trimmed.indexOf(']');
  if (close < 0) close = trimmed.size();
  return QString::fromLocal8Bit(trimBlanks(trimmed.mid(1, close - 1)));
}

struct Entry {
  QString key;
  QByteArray value;  // raw bytes, blanks around it removed
};

// "key = value" gives both parts; a line without "=" is no entry.
std::optional<Entry> entryOf(const QByteArray& text) {
  const qsizetype equals = text.indexOf('=');
  if (equals < 0) return std::nullopt;
  return Entry{QString::fromLocal8Bit(trimBlanks(text.left(equals))), trimBlanks(text.mid(equals + 1))};
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a section and a key sit in the lines; -1 for what is not there.
struct Position {
  qsizetype section = -1;     // the header line
  qsizetype lastFilled = -1;  // the last non-blank line of the section (the header if none)
  qsizetype key = -1;
};

Position locate(const std::vector<Line>& lines, const QString& section, const QString& key) {
  Position at;
  bool inside = false;
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    const QByteArray& text = lines[size_t(i)].text;
    if (const auto name = sectionName(text)) {
      if (inside) break;  // only the first matching section counts
      inside = sameName(*name, section);
      if (inside) at.section = at.lastFilled = i;
      continue;
    }
    if (!inside) continue;
    if (!trimBlanks(text).isEmpty()) at.lastFilled = i;
    if (at.key < 0) {
      if (const auto entry = entryOf(text); entry && sameName(entry->key, key)) at.key = i;
    }
  }
  return at;
}

QByteArray withoutQuotes(const QByteArray& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

// The stored form of a value: one that the reader would change (blanks at its
// ends, or enclosing quotes of its own) is put in double quotes, which the
// reader takes off again.
QByteArray quotedIfNeeded(const QByteArray& value) {
  if (trimBlanks(value) != value || withoutQuotes(value) != value) return '"' + value + '"';
  return value;
}

// The whole file; nothing for one that is refused (see kProfileLimit and ReadOwnFile), empty for none.
std::optional<QByteArray> readAll(const QString& file) {
  OwnFile in = ReadOwnFile(file, kProfileLimit);
  if (in.status == OwnFile::Status::kRefused) return std::nullopt;
  return in.bytes;
}

}  // namespace

QString readProfileString(const QString& file, const QString& section, const QString& key) {
  const auto content = readAll(file);
  if (!content) return {};
  const std::vector<Line> lines = splitLines(*content);
  const Position at = locate(lines, section, key);
  if (at.key < 0) return {};
  const auto entry = entryOf(lines[size_t(at.key)].text);
  return QString::fromLocal8Bit(withoutQuotes(entry->value));
}

bool profileValueStorable(const QString& value) {
  return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) && !value.contains(QChar(0));
}

bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value) {
  if (!profileValueStorable(value)) return false;
  const auto content = readAll(file);
  if (!content) return false;

  std::vector<Line> lines = splitLines(*content);
  const Position at = locate(lines, section, key);
  const Line entry{key.toLocal8Bit() + '=' + quotedIfNeeded(value.toLocal8Bit()), kCrLf};
  // A rewritten line, or one that new lines follow, gets CR LF if it had no line end (the last line).
  const auto endLine = [&lines](qsizetype i) {
    if (lines[size_t(i)].end.isEmpty()) lines[size_t(i)].end = kCrLf;
  };

  if (at.key >= 0) {
    lines[size_t(at.key)].text = entry.text;
    endLine(at.key);
  } else if (at.section >= 0) {
    endLine(at.lastFilled);
    lines.insert(lines.begin() + at.lastFilled + 1, entry);
  } else {
    if (!lines.empty()) endLine(qsizetype(lines.size()) - 1);
    lines.push_back({'[' + section.toLocal8Bit() + ']', kCrLf});
    lines.push_back(entry);
  }

  QByteArray rewritten;
  for (const Line& line : lines) rewritten += line.text + line.end;
  return ReplaceOwnFile(file, rewritten);
}

}  // namespace tessello
