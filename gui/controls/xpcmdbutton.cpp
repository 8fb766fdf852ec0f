/*
 * An owner-drawn push button. Its look is one cell of a picture strip, stretched in nine pieces so
 * the 3-pixel borders keep their size, with the caption in a child label centred above it. State,
 * enabled and mouse events choose the cell: PaintBase returns to the rest or disabled cell,
 * PaintCell repaints only when the cell changes, and baseCell_ remembers which rest cell State
 * picked. The first mouse move starts a 10 ms timer that reads the cursor until it is outside,
 * then emits MouseOut and restores the rest cell. Qt mouse and key events are re-emitted as
 * signals carrying the classic button, shift and key-code numbers.
 */
#include "controls/xpcmdbutton.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace tessello {

namespace {

constexpr QColor EnabledCaptionColour(0, 0, 0);
constexpr QColor DisabledCaptionColour(161, 161, 146);

// Used with a single changed button on press and release, and with the set of held buttons on
// move; left and right held together give 3.
int buttonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= 1;
  if (buttons & Qt::RightButton) mask |= 2;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

// For example, Shift with Ctrl gives 3, and all three modifiers give 7.
int shiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= 1;
  if (modifiers & Qt::ControlModifier) mask |= 2;
  if (modifiers & Qt::AltModifier) mask |= 4;
  return mask;
}

// Key codes as the forms know them (virtual-key numbering): letters and digits share Qt's codes.
int keyCode(int qtKey) {
  // The keys without a case keep Qt's low 16 bits. For example, Qt::Key_A (0x41) comes out as 65,
  // the forms' code for A.
  switch (qtKey) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Delete:
      return 46;
    default:
      return qtKey & 0xFFFF;
  }
}

// Copies cell `cell` of the strip onto a W x H surface: corners kept at 3 x 3, edges and centre stretched.
void paintNinePiece(QPainter& p, const QPixmap& strip, int cell, int w, int h) {
  constexpr int b = xpcmdbutton::Border;
  constexpr int cw = xpcmdbutton::CellWidth;
  constexpr int ch = xpcmdbutton::CellHeight;
  // ox is where the cell starts in the strip. For example, cell 3 starts at x 54. On a 60 x 21
  // button, innerW is 54 and innerH is 15, so the strip's 12-pixel top edge is stretched to 54
  // pixels.
  const int ox = cell * cw;
  const int innerW = w - 2 * b;
  const int innerH = h - 2 * b;
  auto piece = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    // Pieces with no room are skipped. A button narrower than 6 pixels gets its corners only, with
    // no edges or centre.
    if (dw > 0 && dh > 0) p.drawPixmap(QRect(dx, dy, dw, dh), strip, QRect(ox + sx, sy, sw, sh));
  };
  piece(0, 0, b, b, 0, 0, b, b);                              // top-left corner
  piece(cw - b, 0, b, b, w - b, 0, b, b);                     // top-right corner
  piece(cw - b, ch - b, b, b, w - b, h - b, b, b);            // bottom-right corner
  piece(0, ch - b, b, b, 0, h - b, b, b);                     // bottom-left corner
  piece(b, 0, cw - 2 * b, b, b, 0, innerW, b);                // top edge
  piece(cw - b, b, b, ch - 2 * b, w - b, b, b, innerH);       // right edge
  piece(0, b, b, ch - 2 * b, 0, b, b, innerH);                // left edge
  piece(b, ch - b, cw - 2 * b, b, b, h - b, innerW, b);       // bottom edge
  piece(b, b, cw - 2 * b, ch - 2 * b, b, b, innerW, innerH);  // centre
}

}  // namespace

xpcmdbutton::xpcmdbutton(QWidget* parent) : xpcmdbutton(QStringLiteral("xpcmdbutton"), parent) {}

xpcmdbutton::xpcmdbutton(const QString& caption, QWidget* parent)
    : QWidget(parent), lbl_(new QLabel(caption, this)), strip_(QStringLiteral(":/controls/xpcmdbutton.bmp")) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // moves without a button held drive the hover look
  lbl_->setObjectName(QStringLiteral("lbl"));
  // Without this the caption label would take the presses over its area, and clicks on the caption
  // would never reach the button.
  lbl_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the caption's mouse events are the button's
  lbl_->setAttribute(Qt::WA_TranslucentBackground);
  lbl_->setAlignment(Qt::AlignCenter);
  lbl_->setAutoFillBackground(false);

  leaveTimer_.setInterval(LeaveCheckMs);
  connect(&leaveTimer_, &QTimer::timeout, this, &xpcmdbutton::CheckCursorLeft);

  // The default size is two cells wide (36 x 21), until the form's table places the button.
  resize(CellWidth * 2, CellHeight);
  UpdateCaptionColour();
  UpdateAccessKey();
  CentreCaption();
  // The colour, the access key and the caption's place are all set up before the first cell is
  // chosen; PaintBase's early return keeps cell 0 at first.
  PaintBase();
}

QString xpcmdbutton::Caption() const { return lbl_->text(); }

// The caption may gain or lose an "&", so the access key is grabbed again before the label is
// re-centred for its new size.
void xpcmdbutton::SetCaption(const QString& caption) {
  lbl_->setText(caption);
  UpdateAccessKey();
  PaintBase();
  CentreCaption();
}

void xpcmdbutton::SetState(int state) {
  state_ = state;
  PaintBase();
}

// The width leaves two borders' room on each side of the text and the height one border above and
// below. For example, a 40 x 15 caption asks for 52 x 21, never less than one cell.
QSize xpcmdbutton::sizeHint() const {
  const QSize text = lbl_->sizeHint();
  return {std::max(text.width() + 4 * Border, CellWidth), std::max(text.height() + 2 * Border, CellHeight)};
}

void xpcmdbutton::PaintBase() {
  // With a State other than 0 or 1, baseCell_ keeps whichever rest cell was chosen last.
  if (state_ == 1)
    baseCell_ = RestCellState1;
  else if (state_ == 0)
    baseCell_ = RestCell;
  // A disabled button always shows cell 2, whatever its State.
  PaintCell(isEnabled() ? baseCell_ : DisabledCell);
}

void xpcmdbutton::PaintCell(int cell) {
  if (cell_ == cell) return;
  cell_ = cell;
  update();
}

void xpcmdbutton::CentreCaption() {
  lbl_->adjustSize();
  // Integer halves: on a 60-pixel button, a 41-pixel caption starts at x 9.
  lbl_->move((width() - lbl_->width()) / 2, (height() - lbl_->height()) / 2);
}

void xpcmdbutton::UpdateCaptionColour() {
  QPalette pal = lbl_->palette();
  const QColor colour = isEnabled() ? EnabledCaptionColour : DisabledCaptionColour;
  // All three groups are set because the child label is disabled with the button, and would
  // otherwise take the Disabled group's default colour instead of DisabledCaptionColour.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::WindowText, colour);
  lbl_->setPalette(pal);
}

// An "&x" in the caption makes Alt+x click the button, as the caption's access key.
void xpcmdbutton::UpdateAccessKey() {
  // The old grab is released first, so the letter of the previous caption no longer clicks the
  // button.
  if (accessKeyId_ != 0) {
    releaseShortcut(accessKeyId_);
    accessKeyId_ = 0;
  }
  // mnemonic reads the letter after "&": "&Save" gives Alt+S. A caption without "&" gives an empty
  // sequence, and no shortcut is grabbed.
  const QKeySequence key = QKeySequence::mnemonic(Caption());
  if (!key.isEmpty()) accessKeyId_ = grabShortcut(key);
}

void xpcmdbutton::CheckCursorLeft() {
  const QPoint p = mapFromGlobal(QCursor::pos());
  // The right and bottom edges are exclusive: a cursor at x == width() already counts as outside.
  if (p.x() < 0 || p.y() < 0 || p.x() >= width() || p.y() >= height()) {
    leaveTimer_.stop();
    emit MouseOut();
    PaintBase();
  }
}

bool xpcmdbutton::event(QEvent* e) {
  // An access key clicks without showing the pressed cell.
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == accessKeyId_) {
    emit Click();
    return true;
  }
  return QWidget::event(e);
}

void xpcmdbutton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Only the cell is drawn here; the caption label paints itself above it.
  paintNinePiece(p, strip_, cell_, width(), height());
}

void xpcmdbutton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A resize also drops any hover or pressed cell back to the base cell.
  PaintBase();
  CentreCaption();
}

void xpcmdbutton::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  switch (e->type()) {
    case QEvent::EnabledChange:
      // Stopping the timer means a disabled button never emits MouseOut; PaintBase then shows cell
      // 2.
      if (!isEnabled()) leaveTimer_.stop();
      PaintBase();
      UpdateCaptionColour();
      break;
    case QEvent::FontChange:
      // The label takes the button's font, so the adjustSize in CentreCaption measures the new
      // text size.
      lbl_->setFont(font());
      PaintBase();
      CentreCaption();
      break;
    default:
      break;
  }
}

void xpcmdbutton::mousePressEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  emit MouseDown(buttonMask(e->button()), shiftMask(e->modifiers()), pos.x(), pos.y());
  // Any button pressed shows the pressed cell, not only the left one.
  PaintCell(PressedCell);
}

void xpcmdbutton::mouseMoveEvent(QMouseEvent* e) {
  // The timer runs from the first move until CheckCursorLeft finds the cursor outside, or the
  // button is disabled.
  if (!leaveTimer_.isActive()) leaveTimer_.start();
  const QPointF pos = e->position();
  // While a button is held, moves keep arriving outside the widget; those emit nothing and leave
  // the cell as it is.
  if (pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height()) return;
  const int button = buttonMask(e->buttons());
  emit MouseMove(button, shiftMask(e->modifiers()), pos.x(), pos.y());
  // The mask 1 means the left button alone; right alone (2) or left with right (3) shows the hover
  // cell.
  PaintCell(button == 1 ? PressedCell : HoverCell);  // the left button alone held
}

void xpcmdbutton::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  emit MouseUp(buttonMask(e->button()), shiftMask(e->modifiers()), pos.x(), pos.y());
  // The rest cell is restored before Click, so a slot that changes State sees its own choice
  // painted.
  PaintBase();
  // A click needs the left button released over the button; releasing elsewhere cancels it.
  if (e->button() == Qt::LeftButton && rect().contains(pos.toPoint())) emit Click();
}

void xpcmdbutton::keyPressEvent(QKeyEvent* e) {
  emit KeyDown(keyCode(e->key()), shiftMask(e->modifiers()));
  // Only the first UTF-16 unit of the typed text is sent. Keys that type nothing, such as arrows,
  // emit KeyDown alone.
  if (!e->text().isEmpty()) emit KeyPress(e->text().at(0).unicode());
  e->ignore();  // keys never click the button; let the form see them too
}

void xpcmdbutton::keyReleaseEvent(QKeyEvent* e) {
  emit KeyUp(keyCode(e->key()), shiftMask(e->modifiers()));
  // Releases also stay unhandled, so the form receives them as well.
  e->ignore();
}

}  // namespace tessello
