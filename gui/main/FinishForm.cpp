/*
 * Builds the small finish window and handles its clicks and keys. The constructor sets it up as a
 * frameless, always-on-top tool window. It adds a skin picture, a drag label across the top, a
 * caption that lets the mouse through to that label, and a button picture `sb` that switches
 * between two images. The event filter, `keyPressEvent` and `mouseMoveEvent` share those two
 * images. Hovering the button shows `sb2_`, the pointer anywhere else brings back `sb1_`, and a
 * left press on the button or Enter closes the form.
 */
#include "main/FinishForm.h"

#include "appearance/WindowEffects.h"
#include "controls/Colours.h"
#include "controls/FittedLabel.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tessello {

namespace {

constexpr int kCaptionLeft = 72;  // right of the picture's tick

}  // namespace

FinishForm::FinishForm(const QString& appDir, QWidget* mainWindow)
    : SkinnedWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("finish"));
  // Closing destroys the form, so no pointer to it stays usable after `close()`.
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  resize(Twips(4230), Twips(2010));
  // The offset is taken from the main window's top-left corner; with no main window the form keeps
  // the position Qt gives it.
  if (mainWindow) move(mainWindow->pos() + QPoint(Twips(4000), Twips(2700)));
  // 190 / 255 makes the form about 75 % opaque.
  setWindowOpacity(kAlpha / 255.0);

  const auto skin = [&](const char* name) { return LoadSkinPicture(appDir, QStringLiteral("Skin"), name); };
  SetSkinPicture(skin("finish.gif"));
  sb1_ = skin("sb1.gif");
  sb2_ = skin("sb2.gif");

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblFormm"));
  label_->setGeometry(0, 0, width(), Twips(1100));
  label_->setMouseTracking(true);
  // The filter lets the form act on the label's moves and presses before the label sees them.
  label_->installEventFilter(this);

  // The words beside the picture's tick, in the user's language, over the drag label so that a press on them
  // still drags.
  done_ = new QLabel(UiText::tr("转换已完成"), this);
  done_->setObjectName(QStringLiteral("lblDone"));
  done_->setGeometry(kCaptionLeft, 40, width() - kCaptionLeft - 8, 32);
  QFont font = done_->font();
  font.setPixelSize(20);
  font.setBold(true);
  done_->setFont(font);
  PaintRole(done_, QPalette::WindowText, 0x5A3228);  // the picture's ink, (40, 50, 90) as BGR
  ShrinkToRoom(done_, done_->contentsRect().width(), 11);
  done_->setAttribute(Qt::WA_TransparentForMouseEvents);

  sb_ = new QLabel(this);
  sb_->setObjectName(QStringLiteral("sb"));
  sb_->setGeometry(TwipsRect(1460, 1200, 900, 300));
  sb_->setScaledContents(true);
  sb_->setPixmap(sb1_);
  sb_->setMouseTracking(true);
  sb_->installEventFilter(this);

  ShapeToSkin();
}

// Each event it handles returns true, so the child never sees it and it does not travel on to the
// form.
bool FinishForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sb_) {
    if (event->type() == QEvent::MouseMove) {
      sb_->setPixmap(sb2_);
      return true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The button keeps its hover picture up to the moment the form goes.
      sb_->setPixmap(sb2_);
      close();
      return true;
    }
  } else if (watched == label_) {
    if (event->type() == QEvent::MouseMove) {
      sb_->setPixmap(sb1_);
      return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
      // Any mouse button pressed on the label starts a drag, not only the left one.
      DragWindow(label_, static_cast<QMouseEvent*>(event)->globalPosition());
      return true;
    }
  }
  // Events the form does not handle, and every other watched object, go to the skinned window's
  // own filter.
  return SkinnedWindow::eventFilter(watched, event);
}

void FinishForm::keyPressEvent(QKeyEvent* event) {
  // Both the main Return key and the keypad Enter close the form; every other key goes to the base
  // class.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    close();
    return;
  }
  SkinnedWindow::keyPressEvent(event);
}

// Moves over the button stop in the filter, so this runs only when the pointer is over the form
// but off the button, and puts the resting picture back.
void FinishForm::mouseMoveEvent(QMouseEvent* event) {
  sb_->setPixmap(sb1_);
  SkinnedWindow::mouseMoveEvent(event);
}

}  // namespace tessello
