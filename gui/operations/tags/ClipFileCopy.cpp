/*
 * Builds the ways a list of files is put on the clipboard. Ansi encodes text in a named code page,
 * falling back to Latin-1. FileDropBlock uses it to write a header followed by NUL-separated
 * paths. CopiedFilesData gathers file URLs, the GNOME copied-files bytes and plain text into one
 * QMimeData. ClipboardCopyFiles hands that object to the application clipboard.
 */
#include "operations/tags/ClipFileCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QStringEncoder>
#include <QUrl>
#include <QtEndian>

namespace tessello {

namespace {

QByteArray Ansi(const QString& text, const char* codePage) {
  QStringEncoder encoder(codePage);
  // When Qt's encoder does not know the code page, Latin-1 is used instead, and toLatin1 turns
  // every character outside it into '?'.
  if (!encoder.isValid()) return text.toLatin1();
  return encoder.encode(text);
}

// Writes four little-endian bytes at the offset; the block must already hold offset + 4 bytes.
void PutU32(QByteArray& block, int offset, quint32 value) { qToLittleEndian(value, block.data() + offset); }

}  // namespace

int AnsiByteLength(const QString& text, const char* codePage) { return int(Ansi(text, codePage).size()); }

QByteArray FileDropBlock(const QStringList& paths, const char* codePage) {
  constexpr int kHeader = 20;
  QString list;
  // For {"a", "b"} the list is "a\0b\0\0": each path ends in NUL, and one more NUL ends the list.
  // An empty list is a single NUL.
  for (const QString& path : paths) list += path + QChar(0);
  list += QChar(0);
  const QByteArray names = Ansi(list, codePage);
  QByteArray block(kHeader, '\0');  // drop point, fNC and fWide stay 0
  // The first field holds 20, so the names start right after the header.
  PutU32(block, 0, kHeader);        // pFiles
  return block + names;
}

QMimeData* CopiedFilesData(const QStringList& paths) {
  QList<QUrl> urls;
  QByteArray gnome("copy");
  for (const QString& path : paths) {
    const QUrl url = QUrl::fromLocalFile(path);
    urls.append(url);
    gnome += '\n' + url.toEncoded();
  }
  // The caller owns the new object until it is given away; QClipboard::setMimeData takes ownership
  // of it.
  auto* data = new QMimeData;
  data->setUrls(urls);
  data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

bool ClipboardCopyFiles(const QStringList& paths) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setMimeData(CopiedFilesData(paths));
  return true;
}

}  // namespace tessello
