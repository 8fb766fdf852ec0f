#pragma once
// The numbers Horlex takes, checked before it runs: a frame count (a positive whole number), an assumed
// frame rate (a positive decimal or a fraction of two positive whole numbers) and a tolerance (a positive
// decimal). The converter window and the command line ask the same questions here.

#include <QString>

namespace tessello {

bool IsHorlexFrameCount(const QString& text);
bool IsHorlexFrameRate(const QString& text);
bool IsHorlexTolerance(const QString& text);

}  // namespace tessello
