#include "appearance/WindowEffects.h"

#include <QPainter>
#include <QWidget>

#include <vector>

namespace tessello {

namespace {

// Unions regions pairwise, so each merge joins regions of similar size.
QRegion uniteAll(std::vector<QRegion> parts) {
  if (parts.empty()) return {};
  while (parts.size() > 1) {
    std::vector<QRegion> next;
    next.reserve((parts.size() + 1) / 2);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(parts[i].united(parts[i + 1]));
    if (parts.size() % 2 == 1) next.push_back(parts.back());
    parts.swap(next);
  }
  return parts.front();
}

}  // namespace

QRegion ShapeRegion(const QImage& surface, QColor colour, QSize size) {
  const QImage image = surface.convertToFormat(QImage::Format_RGB32);
  const QRgb key = colour.rgb() & 0xFFFFFF;
  const int w = size.width();
  const int h = size.height();
  // A pixel beyond the picture reads as "no colour", never as the transparent one.
  auto isKey = [&](int x, int y) {
    return x < image.width() && y < image.height() && (image.pixel(x, y) & 0xFFFFFF) == key;
  };

  std::vector<QRegion> columns;
  columns.reserve(w > 0 ? w : 0);
  std::vector<QRect> runs;
  for (int x = 1; x <= w - 1; ++x) {
    runs.clear();
    for (int y = 1; y < h; ++y) {
      if (isKey(x, y)) continue;
      const int ys = y;
      while (y < h && !isKey(x, y + 1)) ++y;
      runs.emplace_back(QPoint(x, ys), QPoint(x, y));  // rows ys .. y inclusive
    }
    if (runs.empty()) continue;
    // One run per band, sorted downwards and disjoint: the form setRects expects.
    QRegion column;
    column.setRects(runs.data(), int(runs.size()));
    columns.push_back(column);
  }
  return uniteAll(std::move(columns));
}

QRegion ShapeWindow(QWidget* form, const QImage& surface, QColor colour) {
  const QRegion region = ShapeRegion(surface, colour, form->size());
  form->setMask(region);
  return region;
}

QRegion ShapeWindow(QWidget* form, QColor colour) {
  // The form's own drawing only: child widgets are separate windows on the original platform and never cut it.
  QImage surface(form->size(), QImage::Format_RGB32);
  surface.fill(form->palette().color(form->backgroundRole()));
  form->render(&surface, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return ShapeWindow(form, surface, colour);
}

}  // namespace tessello
