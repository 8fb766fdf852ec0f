#pragma once
#include <QString>

namespace tessello {

// Creates the text file or empties it; afterwards it exists and is empty. Returns false if it could not be written.
bool cleartxt(const QString& txtpath);

}  // namespace tessello
