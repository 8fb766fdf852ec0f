#pragma once

// xpcmdbutton: the owner-drawn push button of every Tessello form.
//
// It paints one cell of a five-cell picture strip (90 x 21 pixels, cells of 18 x 21) stretched with fixed 3-pixel
// borders, shows a centred caption and notices the mouse leaving it with a 10 ms timer that reads the cursor
// position. The strip is compiled into the library as the Qt resource ":/controls/xpcmdbutton.bmp" (drawn by
// assets/generate.py), so the button looks right on every form whether or not the skin folder is present.
//
// Cells: 0 rest (State 0), 1 pressed, 2 disabled, 3 hover, 4 rest (State 1).
// Signals are named after the events the forms connect to; coordinates are in the button's pixels,
// Button and Shift use the classic masks (Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt).

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace tessello {

class xpcmdbutton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ font WRITE setFont)
  Q_PROPERTY(int State READ State WRITE SetState)

 public:
  // Cell indices of the strip.
  enum Cell { RestCell = 0, PressedCell = 1, DisabledCell = 2, HoverCell = 3, RestCellState1 = 4 };

  static constexpr int CellWidth = 18;
  static constexpr int CellHeight = 21;
  static constexpr int Border = 3;
  static constexpr int LeaveCheckMs = 10;

  explicit xpcmdbutton(QWidget* parent = nullptr);
  explicit xpcmdbutton(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& caption);

  // Which cell stands for the mouse being away: 0 -> cell 0, 1 -> cell 4, other values keep the last choice.
  int State() const { return state_; }
  void SetState(int state);

  // The cell painted now (for callers that mirror the look, and for tests).
  int CurrentCell() const { return cell_; }
  QLabel* CaptionLabel() const { return lbl_; }
  bool LeaveTimerActive() const { return leaveTimer_.isActive(); }

  QSize sizeHint() const override;

 signals:
  void Click();
  void KeyDown(int KeyCode, int Shift);
  void KeyPress(int KeyAscii);
  void KeyUp(int KeyCode, int Shift);
  void MouseOut();
  void MouseDown(int Button, int Shift, double X, double Y);
  void MouseMove(int Button, int Shift, double X, double Y);
  void MouseUp(int Button, int Shift, double X, double Y);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void PaintBase();
  void PaintCell(int cell);
  void CentreCaption();
  void UpdateCaptionColour();
  void UpdateAccessKey();
  void CheckCursorLeft();

  QLabel* lbl_ = nullptr;
  QPixmap strip_;
  QTimer leaveTimer_;
  int state_ = 0;
  int baseCell_ = RestCell;
  int cell_ = RestCell;
  int accessKeyId_ = 0;
};

}  // namespace tessello
