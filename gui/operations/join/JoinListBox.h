#pragma once
// Lst_data, the join list: a left press picks a row (the page keeps the picked row highlighted), dragging
// it with the left button held outlines the picked row while the current row follows the mouse, and the
// release drops it there. A right press asks for the list menu. Files
// dragged in from a file manager are handed to the page. Each row may carry a mark: how its file
// compares with the first file, drawn at the row's right end, with the reason in the row's tool tip.

#include <QList>
#include <QListWidget>
#include <QStringList>

class QPainter;

namespace tessello {

class JoinListBox : public QListView {
  Q_OBJECT

 public:
  enum class RowCheck { kUnknown, kFirst, kMatches, kDiffers };
  struct RowMark {
    RowCheck check = RowCheck::kUnknown;
    QString tip;
  };

  explicit JoinListBox(QWidget* parent = nullptr);

  // One mark per row, in row order; a row without one is unmarked.
  void SetMarks(QList<RowMark> marks);
  RowMark MarkOf(int row) const { return row >= 0 && row < marks_.size() ? marks_[row] : RowMark{}; }

  int count() const;
  QString RowText(int row) const;
  QRect RowRect(int row) const;  // in the viewport
  // The highlighted row, -1 for none.
  int currentRow() const { return currentIndex().row(); }
  void setCurrentRow(int row);

  // The row picked by the last left press, -1 while no drag is under way.
  int DragSource() const { return dragSource_; }

 signals:
  // A left press on row (-1: below the rows).
  void RowPressed(int row);
  // The left button came up: the picked row is to move to target (the row under the mouse, or the
  // last one it passed over); target == source or -1 when nothing moves.
  void RowReleased(int source, int target);
  void MenuRequested(const QPoint& globalPos);
  // Local files dropped from outside, in the order the file manager gave them.
  void FilesDropped(const QStringList& paths);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int RowAt(const QPoint& pos) const;
  void PaintMarks(QPainter& painter) const;

  QList<RowMark> marks_;
  int dragSource_ = -1;
  int dragTarget_ = -1;
  bool outline_ = false;
};

}  // namespace tessello
