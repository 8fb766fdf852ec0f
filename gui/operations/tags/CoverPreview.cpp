/*
 * Fits the cover into its box and paints it. CoverDrawSize computes the size in twips, keeping a
 * margin and the aspect ratio. PaintCoverPreview converts that size to pixels and draws the
 * picture centred on a transparent canvas the size of the box.
 */
#include "operations/tags/CoverPreview.h"

#include "services/Twips.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace tessello {

namespace {
// Twips taken off the box's width and height before fitting.
constexpr int kMargin = 200;
}

QSize CoverDrawSize(QSize coverTwips, QSize boxTwips) {
  if (coverTwips.width() <= 0 || coverTwips.height() <= 0) return {};
  const int roomWidth = boxTwips.width() - kMargin;
  const int roomHeight = boxTwips.height() - kMargin;
  // The cover is kept at its own size only when it is strictly smaller both ways.
  if (coverTwips.width() < roomWidth && coverTwips.height() < roomHeight) return coverTwips;
  const double ratio = double(coverTwips.width()) / coverTwips.height();
  // The cover's aspect ratio is compared with the whole box's, not with the box less the margin.
  // Example: a 6000 x 3000 cover in a 3000 x 3000 box has ratio 2 ≥ 1, so it becomes 2800 x 1400.
  if (ratio >= double(boxTwips.width()) / boxTwips.height())
    return QSize(roomWidth, int(std::lround(roomWidth / ratio)));
  return QSize(int(std::lround(roomHeight * ratio)), roomHeight);
}

void PaintCoverPreview(QLabel& box, const QPixmap& cover) {
  QPixmap canvas(box.size());
  canvas.fill(Qt::transparent);
  if (!cover.isNull()) {
    const QSize boxTwips = box.size() * kTwipsPerPixel;
    const QSize drawn = CoverDrawSize(cover.size() * kTwipsPerPixel, boxTwips);
    const QSize pixels(Twips(drawn.width()), Twips(drawn.height()));
    // Integer halves of the leftover space centre the picture, rounding an odd pixel toward the
    // top left.
    const QRect target(QPoint((box.width() - pixels.width()) / 2, (box.height() - pixels.height()) / 2), pixels);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, cover);
  }
  box.setPixmap(canvas);
}

}  // namespace tessello
