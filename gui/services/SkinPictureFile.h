#pragma once
// Where a picture of the skin lies: <app>/SKIN/<name>, folder and file found without regard to case
// (a skin may ship as Skin or SKIN, 00.gif or 00.GIF). Used by the pages and dialog windows that
// draw skin pictures of their own.

#include <QString>

namespace tessello {

// The path of the skin file, or empty text when there is none.
QString SkinPictureFile(const QString& appDir, const QString& name);

}  // namespace tessello
