#pragma once
// Join list files (".sys"): one full path per line, every line ended by CR LF, in the system's
// 8-bit encoding; no header, no quoting. Lists written by other programs may carry a UTF-8 BOM,
// LF line ends or GBK/GB18030 text; those are read as well.

#include <QString>
#include <QStringList>

namespace tessello {

// The largest join list file that is read: a list of a thousand long paths is far below it, and
// /dev/zero or a film given by mistake is refused rather than read into memory.
inline constexpr qint64 kLargestJoinListBytes = 1024 * 1024;

struct JoinListText {
  QStringList lines;  // every line, empty ones included
  QString error;      // non-empty when the file could not be read; lines is then empty
};

// The lines of the text: CR LF or LF ends, a last line without an end counts, the end of the last
// line makes no extra empty line.
QStringList JoinListLines(const QString& text);

// The bytes as text: a UTF-8 BOM means UTF-8; otherwise the system's 8-bit encoding when it decodes
// without error, then UTF-8, then GB18030.
QString DecodeJoinList(const QByteArray& bytes);

// Reads the whole file before anything is taken from it.
JoinListText ReadJoinList(const QString& path);

// Writes the paths one per line with CR LF ends; empty when written, otherwise the message that
// says why not. A path the system's 8-bit encoding cannot hold is refused rather than mangled.
QString WriteJoinList(const QString& path, const QStringList& paths);

}  // namespace tessello
