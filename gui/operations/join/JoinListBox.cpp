/*
 * Implements the join list view over a string model. The mouse handlers follow a drag from the
 * pressed row to the row under the mouse and report press, release and menu requests as signals;
 * the page does the actual moving. Painting draws the list, then each row's compare mark, then an
 * outline around the dragged row. Tool tips come from the row's mark. Drops from outside are
 * accepted only when they carry at least one local file, and those paths are passed on by signal.
 */
#include "operations/join/JoinListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUrl>

namespace tessello {

namespace {

// Only local-file URLs are kept, in the order given. Null data or data without URLs gives an empty
// list, which the drag handlers treat as a refusal.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

}  // namespace

JoinListBox::JoinListBox(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::DropOnly);
  setAcceptDrops(true);
  // Drops land on the viewport rather than the frame, so the viewport must accept them as well as
  // the view.
  viewport()->setAcceptDrops(true);
  // No edit trigger: the rows change only through the page's commands.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
}

// Each accessor tolerates a view with no model set, giving 0 rows, empty text or an empty rect.
int JoinListBox::count() const { return model() ? model()->rowCount() : 0; }

QString JoinListBox::RowText(int row) const {
  return model() ? model()->data(model()->index(row, 0)).toString() : QString();
}

QRect JoinListBox::RowRect(int row) const { return model() ? visualRect(model()->index(row, 0)) : QRect(); }

void JoinListBox::setCurrentRow(int row) {
  // The current row is the one highlighted; -1 leaves none.
  if (!model() || row < 0 || row >= count()) {
    // An out-of-range row clears both the current index and the selection, so nothing stays
    // highlighted.
    setCurrentIndex(QModelIndex());
    clearSelection();
    return;
  }
  setCurrentIndex(model()->index(row, 0));
}

int JoinListBox::RowAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  // A point below the last row, or over no item, gives -1.
  return index.isValid() ? index.row() : -1;
}

void JoinListBox::mousePressEvent(QMouseEvent* event) {
  // A right press never starts a drag or changes the current row; it only asks for the menu at the
  // global position.
  if (event->button() == Qt::RightButton) {
    emit MenuRequested(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint());
  // Source and target both start on the pressed row, so a release without movement reports source
  // == target. A press below the rows sets both to -1, and no drag follows.
  dragSource_ = row;
  dragTarget_ = row;
  outline_ = false;
  setCurrentRow(row);
  if (row >= 0) viewport()->setCursor(Qt::DragMoveCursor);
  emit RowPressed(row);
}

void JoinListBox::mouseMoveEvent(QMouseEvent* event) {
  // Moves count only while the left button is held after a press that landed on a row.
  if (!(event->buttons() & Qt::LeftButton) || dragSource_ < 0) return;
  // The current row follows the mouse; below the rows it stays on the last one passed.
  if (const int row = RowAt(event->position().toPoint()); row >= 0 && row != dragTarget_) {
    dragTarget_ = row;
    setCurrentRow(row);
  }
  // Any move, even within the pressed row, turns the outline on and repaints.
  outline_ = true;
  viewport()->update();
}

void JoinListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Both are read before the reset, so the signal carries the drag's values while the widget is
  // already at rest. A release with no press on a row reports -1, -1.
  const int source = dragSource_;
  const int target = dragTarget_;
  dragSource_ = -1;
  dragTarget_ = -1;
  outline_ = false;
  viewport()->unsetCursor();
  viewport()->update();
  emit RowReleased(source, target);
}

// A double click acts as one more press, so a quick second click still picks the row and starts a
// drag.
void JoinListBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void JoinListBox::SetMarks(QList<RowMark> marks) {
  marks_ = std::move(marks);
  viewport()->update();
}

void JoinListBox::PaintMarks(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Only rows that both exist and have a mark are drawn: with 5 rows and 3 marks, rows 3 and 4
  // stay bare.
  for (int row = 0; row < qMin(count(), static_cast<int>(marks_.size())); ++row) {
    const RowCheck check = marks_[row].check;
    const QRect rect = RowRect(row);
    // Rows scrolled out of the viewport are skipped.
    if (check == RowCheck::kUnknown || !rect.intersects(viewport()->rect())) continue;
    // A square at the row's right end, over the end of a long path.
    const int side = qMax(6, rect.height() - 4);
    const QRectF box(rect.right() - side - 2, rect.top() + (rect.height() - side) / 2.0, side, side);
    // The base colour blanks the path text beneath, so the mark stays readable.
    painter.fillRect(box, palette().color(QPalette::Base));
    const QRectF mark = box.adjusted(2, 2, -2, -2);
    if (check == RowCheck::kDiffers) {
      painter.setPen(QPen(QColor(192, 0, 0), 2));
      painter.drawLine(mark.topLeft(), mark.bottomRight());
      painter.drawLine(mark.topRight(), mark.bottomLeft());
    } else {
      // The first file is what the others are measured by: a hollow ring; a match: a tick.
      painter.setPen(QPen(QColor(0, 128, 0), 2));
      if (check == RowCheck::kFirst) {
        painter.drawEllipse(mark);
      } else {
        // The tick runs from the middle of the left edge down to the bottom at 40% of the width,
        // then up to the top right corner.
        const QPointF points[] = {{mark.left(), mark.center().y()},
                                  {mark.left() + mark.width() * 0.4, mark.bottom()},
                                  {mark.right(), mark.top()}};
        painter.drawPolyline(points, 3);
      }
    }
  }
  painter.restore();
}

bool JoinListBox::viewportEvent(QEvent* event) {
  // Every event but the tool-tip request goes to the list's own handling.
  if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = MarkOf(RowAt(help->pos())).tip;
  // A row without a tip, or a point below the rows, hides any tip shown. Returning true still
  // keeps the view's default item tip from appearing.
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // The row's rect is passed so the tip closes once the mouse leaves that row.
    QToolTip::showText(help->globalPos(), tip, viewport(), RowRect(RowAt(help->pos())));
  }
  return true;
}

void JoinListBox::paintEvent(QPaintEvent* event) {
  // Marks and the outline are drawn after the list's own paint, so they sit on top.
  QListView::paintEvent(event);
  QPainter painter(viewport());
  PaintMarks(painter);
  // The outline needs a move since the press and a picked row that still exists in the model.
  if (!outline_ || dragSource_ < 0 || dragSource_ >= count()) return;
  // The picked row keeps a thin black outline while it is dragged.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // The rect is shrunk by one pixel so the right and bottom edges fall inside the row.
  painter.drawRect(RowRect(dragSource_).adjusted(0, 0, -1, -1));
}

void JoinListBox::dragEnterEvent(QDragEnterEvent* event) {
  // A drag with no local file is refused on entry, so the view shows that it cannot drop.
  if (LocalFiles(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void JoinListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFiles(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void JoinListBox::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  // Only local file paths are emitted; URLs of other kinds in the same drop are left out.
  if (files.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  emit FilesDropped(files);
}

}  // namespace tessello
