#pragma once
// The chapter list format: two lines per chapter, "CHAPTERkk=hh:mm:ss.ccc" and "CHAPTERkkNAME=<name>",
// kk at least two digits, in the system's 8-bit encoding with CR LF line ends. Written by the chapter
// editor, produced by the chapter script, read by the chapter picker and the mux tab.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessello {

struct Chapter {
  QString time;  // hh:mm:ss.ccc
  QString name;
};

// The 1-based position of the last "=" in the text; 0 when there is none.
int LastEqualsPos(const QString& text);

// The text followed by spaces up to the width (a longer text is returned as it is).
QString PadRight(const QString& text, int width);

// True when a file's first line marks a chapter list: exactly 12 characters after its last "=" and
// "CHAPTER01" as its first nine characters, in any case. The line end is not part of the line.
bool IsChapterList(const QString& firstLine);

// "01" to "09", then "10", "11", ...
QString ChapterKey(int number);

// The file's lines, in list order: time and name of each chapter, CR LF after every line.
QByteArray ChapterListText(const QList<Chapter>& chapters);

// The chapters of a list file's text: its lines taken in pairs, the time after the first line's last
// "=", the name after the second's. Line ends may be CR LF, LF or CR. Nothing when the first line is
// no chapter list.
std::optional<QList<Chapter>> ReadChapterList(const QByteArray& text);

// The text of a list file in the encoding it was written in: UTF-8 with a byte-order mark; valid UTF-8 that reads
// as real writing; else the local 8-bit encoding, or GB18030 where the local encoding is UTF-8 (lists written on
// a Chinese Windows system).
QString DecodeListText(const QByteArray& bytes);

// The name on a name line: all the text after "NAME=" when the line's key is CHAPTERkkNAME, so that a name holding
// "=" keeps it as mp4box reads it; otherwise the text after the last "=".
QString ChapterNameOf(const QString& line);

// The first line of a text file, without its line end (and without a UTF-8 byte-order mark); empty
// when the file cannot be read.
QString FirstLineOf(const QString& path);

}  // namespace tessello
