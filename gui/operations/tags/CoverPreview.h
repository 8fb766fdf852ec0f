#pragma once
// The cover picture of the tags page, drawn centred in its box Picture3.
#include <QPixmap>
#include <QSize>

class QLabel;

namespace tessello {

// The size (in twips) the cover is drawn at in a box of the given size: its own size when it is smaller
// than the box less 200 both ways, otherwise scaled into the box less 200, keeping its aspect ratio.
QSize CoverDrawSize(QSize coverTwips, QSize boxTwips);

// Clears the box and draws the cover in it; draws nothing without a picture.
void PaintCoverPreview(QLabel& box, const QPixmap& cover);

}  // namespace tessello
