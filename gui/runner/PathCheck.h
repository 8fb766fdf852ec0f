#pragma once
// Paths go into command texts between double quotes, so a path that itself holds a double quote
// cannot be passed to a tool. Every place that accepts a path from the user checks it here first.

#include <QString>

namespace tessello {

bool HasDoubleQuote(const QString& path);

// Empty when the path can be used; otherwise the message to show the user.
QString DoubleQuotePathError(const QString& path);

// Split pieces and raw streams are collected by a pattern built from the source's name
// ("<stem>_*.mp4", "<stem>_track*") and the matches are moved away. A "*" or "?" in the name itself
// would widen that pattern to other files of the user's (names on Windows cannot hold them), so
// the tabs that collect outputs this way refuse such a source. Empty when the name can be used.
QString WildcardNameError(const QString& path);

// True when the path names a regular file (through links), found without opening it.
bool IsRegularFile(const QString& path);

// True when something stands at the path (a link followed) that is not a regular file: a FIFO, a
// device, a socket, a folder. Reading such a name may block for ever, so no tool is given one to read.
bool IsSpecialFile(const QString& path);

// The message for a name that IsSpecialFile refuses.
QString SpecialFileError(const QString& path);

}  // namespace tessello
