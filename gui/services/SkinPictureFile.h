#pragma once
// Where a picture of the skin lies: <app>/SKIN/<name>, folder and file found without regard to case
// (a skin may ship as Skin or SKIN, 00.gif or 00.GIF). Used by the pages and dialog windows that
// draw skin pictures of their own.
//
// Beside a picture the skin may hold "<name>@2x.png", the same picture drawn at twice the pixels for screens of
// two device pixels per pixel. LoadSkinPixmap is the one place that chooses between the two.

#include <QPixmap>
#include <QString>

namespace tessello {

// The path of the skin file, or empty text when there is none.
QString SkinPictureFile(const QString& appDir, const QString& name);

// The skin picture at `path` for windows shown at `ratio` device pixels per pixel. Above 1, its "<name>@2x.png"
// (matched without regard to case) is taken when it is exactly twice the size, with a device pixel ratio of 2:
// the same size in the window's pixels, so that sizes and outlines stay those of the 1x picture. Null when
// `path` is empty or the 1x picture is unreadable: a 2x drawing alone never stands in for a missing picture.
QPixmap LoadSkinPixmap(const QString& path, qreal ratio);

// The ratio the skin is drawn for: the highest of the screens' device pixel ratios, 1 without a GUI application.
qreal SkinPixelRatio();

}  // namespace tessello
