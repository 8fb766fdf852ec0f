/*
 * Builds the frame shared by the mux tab's small windows: a frameless tool window sized in twips
 * and skinned from SUI.gif, with a drag strip and a close picture. One event filter serves the
 * strip, the close picture and any control passed to ResetsClosePicture. It swaps the close
 * picture between normal and hover, closes on a left click on it, and drags the window from the
 * strip. ShowFadedIn then shows such a window, optionally fading its opacity in.
 */
#include "dialogs/SkinnedDialog.h"

#include "appearance/WindowEffects.h"
#include "services/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace tessello {

namespace {
constexpr int kFadeMs = 400;
}

SkinnedDialog::SkinnedDialog(const QString& objectName, const QString& appDir, int widthTwips, int heightTwips,
                             QWidget* mainWindow)
    : SkinnedWindow(mainWindow, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(objectName);
  // Closing deletes the window, so a QPointer that holds it, such as the one in
  // ShowConverterFrontEnd, empties and the next call builds a new window.
  setAttribute(Qt::WA_DeleteOnClose);
  // Tracking delivers mouse moves with no button held, which mouseMoveEvent needs to restore the
  // normal close picture.
  setMouseTracking(true);
  resize(Twips(widthTwips), Twips(heightTwips));
  if (mainWindow) move(mainWindow->pos() + QPoint(Twips(2300), Twips(1700)));

  const auto skin = [&](const char* name) { return LoadSkinPicture(appDir, QStringLiteral("SKIN"), name); };
  SetSkinPicture(skin("SUI.gif"));
  closeMea_ = skin("close.gif");
  closeMeb_ = skin("closeover.gif");

  strip_ = new QLabel(this);
  strip_->setObjectName(QStringLiteral("lblForm3"));
  strip_->setGeometry(TwipsRect(0, 0, 6735, 435));
  strip_->setMouseTracking(true);
  strip_->installEventFilter(this);

  go1_ = new QLabel(this);
  go1_->setObjectName(QStringLiteral("Go1"));
  go1_->setPixmap(closeMea_);
  // Without close.gif the label still gets a 20 x 23 area, so the close spot can be clicked.
  go1_->setGeometry(QRect(QPoint(Twips(6720), Twips(170)),
                          closeMea_.isNull() ? QSize(20, 23) : closeMea_.deviceIndependentSize().toSize()));
  go1_->setMouseTracking(true);
  go1_->installEventFilter(this);

  ShapeToSkin();
}

void SkinnedDialog::ResetsClosePicture(QWidget* control) {
  control->setMouseTracking(true);
  control->installEventFilter(this);
}

bool SkinnedDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == go1_) {
    if (event->type() == QEvent::MouseMove) {
      go1_->setPixmap(closeMeb_);
    } else if (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      go1_->setPixmap(closeMeb_);
      close();
      return true;
    }
  } else if (event->type() == QEvent::MouseMove) {
    go1_->setPixmap(closeMea_);
  } else if (watched == strip_ && press) {
    DragWindow(strip_, static_cast<QMouseEvent*>(event)->globalPosition());
    return true;
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event) {
  go1_->setPixmap(closeMea_);
  SkinnedWindow::mouseMoveEvent(event);
}

void ShowFadedIn(QWidget* window, bool fade, qreal level) {
  if (!fade) {
    window->show();
    return;
  }
  // Opacity is zero before show, so the window does not appear at full opacity before the fade
  // starts.
  window->setWindowOpacity(0.0);
  window->show();
  // The animation is the window's child and deletes itself when stopped.
  auto* animation = new QPropertyAnimation(window, "windowOpacity", window);
  animation->setDuration(kFadeMs);
  animation->setStartValue(0.0);
  animation->setEndValue(level);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tessello
