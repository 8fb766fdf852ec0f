/*
 * Small QString cutters built on index searches. FirstField reuses TrimSpaces, so only the space
 * character is trimmed from any field.
 */
#include "runner/TextHelpers.h"

namespace tessello {

QString LowerExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return name.mid(dot + 1).toLower();  // no dot: dot + 1 == 0, the whole name
}

QString TrimSpaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
  // A text of nothing but spaces makes begin meet end, and the result is empty.
  return text.mid(begin, end - begin);
}

QString FirstField(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  if (i < text.size() && text.at(i) == QLatin1Char('"')) {
    const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
    // A quote left open runs to the end, since mid with -1 takes the rest. For `  "a, b" ,x`,
    // close is 7 and mid(3, 4) gives "a, b".
    return TrimSpaces(text.mid(i + 1, close < 0 ? -1 : close - i - 1));
  }
  qsizetype end = i;
  while (end < text.size()) {
    const QChar c = text.at(end);
    if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) break;
    ++end;
  }
  return TrimSpaces(text.mid(i, end - i));
}

QString FileNameOf(const QString& path) {
  // An absent separator gives -1, so with neither present the cut starts at 0. For "C:\v/x\y.mp4"
  // the later backslash wins, giving "y.mp4".
  return path.mid(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

}  // namespace tessello
