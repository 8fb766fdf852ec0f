#pragma once
// Putting files (not their contents) on the clipboard, so that a file manager pastes them.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

namespace tessello {

// The ANSI code page the Windows file-drop block is written in (that of a Chinese Windows).
inline constexpr const char* kAnsiCodePage = "GBK";

// The length of the text in bytes in the ANSI code page: two for a character that takes a two-byte
// code, one for every other character (one that the code page cannot encode becomes one "?").
int AnsiByteLength(const QString& text, const char* codePage = kAnsiCodePage);

// The Windows file-drop block (clipboard format 15): a 20-byte header (offset of the list 20, drop
// point 0,0, not in the non-client area, not wide) and the paths in the ANSI code page, each followed
// by a NUL, with one more NUL after the last.
QByteArray FileDropBlock(const QStringList& paths, const char* codePage = kAnsiCodePage);

// The files as file managers expect them on the clipboard: file URLs, the GNOME copied-files form
// ("copy" and the URLs, one a line) and the paths as plain text.
QMimeData* CopiedFilesData(const QStringList& paths);

// Puts the files on the clipboard; false when there is no clipboard.
bool ClipboardCopyFiles(const QStringList& paths);

}  // namespace tessello
