/*
 * Reads and writes join list files. Reading refuses special or oversized files, reads the whole
 * file, decodes it by trying encodings in a fixed order, then splits it into lines. Writing
 * encodes each path in the system's 8-bit encoding and saves through QSaveFile. Every failure
 * comes back as a translated message, and a failed read leaves the caller's list unchanged.
 */
#include "operations/join/JoinListFile.h"

#include "runner/PathCheck.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace tessello {

namespace {

// The text, or nothing when the bytes are not valid in that encoding.
std::optional<QString> DecodeStrictly(const QByteArray& bytes, QStringDecoder decoder) {
  // An encoding the decoder does not know counts as a failure, so the caller moves on to the next
  // one.
  if (!decoder.isValid()) return std::nullopt;
  QString text = decoder.decode(bytes);
  // The error flag is checked after decoding, because a bad byte does not stop the decode.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

QStringList JoinListLines(const QString& text) {
  // Example: "a\r\nb\n" splits into a\r, b and an empty last part. The empty part is dropped and
  // the CR is chopped, giving a and b.
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
  for (QString& line : lines) {
    // Only one trailing CR is removed, so "a\r\r\n" keeps "a\r".
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

QString DecodeJoinList(const QByteArray& bytes) {
  static const QByteArray kBom("\xEF\xBB\xBF");
  if (bytes.startsWith(kBom)) return QString::fromUtf8(bytes.mid(kBom.size()));
  // The system encoding comes first, so a list written by WriteJoinList reads back as written.
  // UTF-8 is tried only when the system decoder reports an error.
  if (std::optional<QString> text = DecodeStrictly(bytes, QStringDecoder(QStringDecoder::System))) return *text;
  if (std::optional<QString> text = DecodeStrictly(bytes, QStringDecoder(QStringDecoder::Utf8))) return *text;
  if (std::optional<QString> text = DecodeStrictly(bytes, QStringDecoder("GB18030"))) return *text;
  // When all three decoders fail, the local 8-bit decode is used with its replacement characters
  // rather than giving up.
  return QString::fromLocal8Bit(bytes);
}

JoinListText ReadJoinList(const QString& path) {
  // A list is a few hundred bytes a file: a FIFO, a device or a huge file is no list, and is not read.
  if (IsSpecialFile(path)) return {{}, SpecialFileError(path) + UiText::tr("列表保持不变。")};
  // QFileInfo reports size 0 for a missing file, so that case passes here and the open below
  // reports it.
  if (QFileInfo(path).size() > kLargestJoinListBytes)
    return {{}, UiText::tr("“%1”太大，不是合并列表。列表保持不变。").arg(path)};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {{}, UiText::tr("无法读取列表文件“%1”：%2。列表保持不变。").arg(path, file.errorString())};
  const QByteArray bytes = file.readAll();
  // A read error after a successful open still gives no lines, rather than a partial list.
  if (file.error() != QFileDevice::NoError)
    return {{}, UiText::tr("读取列表文件“%1”时出错：%2。列表保持不变。").arg(path, file.errorString())};
  return {JoinListLines(DecodeJoinList(bytes)), {}};
}

QString WriteJoinList(const QString& path, const QStringList& paths) {
  QByteArray bytes;
  for (const QString& line : paths) {
    const QByteArray encoded = line.toLocal8Bit();
    // A round trip through the 8-bit encoding detects characters it cannot hold. The first such
    // path stops the export before any file is touched.
    if (QString::fromLocal8Bit(encoded) != line)
      return UiText::tr("系统的文字编码无法保存这个路径，列表没有导出：%1").arg(line);
    bytes += encoded + "\r\n";
  }
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves an existing list intact.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return UiText::tr("无法写入列表文件“%1”：%2").arg(path, file.errorString());
  return {};
}

}  // namespace tessello
