#pragma once
// Reading a file's chapter marks: a small script runs MediaInfo's full report of the file through sed,
// which turns the chapter lines of the report's first menu into chapter list lines (CHAPTER01=...,
// CHAPTER01NAME=...), then prints one empty line. The caller runs the script with its output
// redirected into a text file: the extract job into <dir>/<n>chapter.txt, the split tab into
// <app>/chapterB.txt.
//
// The script here is POSIX sh with every path single-quoted, so that no character of a file name is
// ever interpreted. Chapters are numbered by the chapter lines of the first menu section ("Menu" or,
// when MediaInfo lists several, "Menu #1"), from 01 to 66; later ones are dropped. A chapter line is
// a time hh:mm:ss.mmm, MediaInfo's padding spaces, ": " and the name. Every line the script prints
// ends in CR LF.

#include "runner/PlatformProfile.h"

#include <QString>

namespace tessello {

// The most chapters a script reads.
inline constexpr int kMaxScriptChapters = 66;

// The script's text for the source, its lines ended by CR LF.
QByteArray ChapterScriptText(const PlatformProfile& profile, const QString& app, const QString& source);

// Writes the script to scriptPath, replacing it. False when it cannot be written in full (an older
// script would read another file's chapters: it is removed then).
bool WriteChapterScript(const PlatformProfile& profile, const QString& app, const QString& source,
                        const QString& scriptPath);

// "<app>\TOOLS\<script> " "<src>" > "<output>"   (the trailing space inside the first quotes is part of
// the text; the program name drops it)
QString ChapterScriptCommand(const PlatformProfile& profile, const QString& app, const QString& scriptName,
                             const QString& source, const QString& output);

}  // namespace tessello
