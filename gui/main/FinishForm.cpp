#include "main/FinishForm.h"

#include "appearance/WindowEffects.h"
#include "services/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tessello {

FinishForm::FinishForm(const QString& appDir, QWidget* mainWindow)
    : SkinnedWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("finish"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  resize(Twips(4230), Twips(2010));
  if (mainWindow) move(mainWindow->pos() + QPoint(Twips(4000), Twips(2700)));
  setWindowOpacity(kAlpha / 255.0);

  const auto skin = [&](const char* name) { return LoadSkinPicture(appDir, QStringLiteral("Skin"), name); };
  SetSkinPicture(skin("finish.gif"));
  sb1_ = skin("sb1.gif");
  sb2_ = skin("sb2.gif");

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblFormm"));
  label_->setGeometry(0, 0, width(), Twips(1100));
  label_->setMouseTracking(true);
  label_->installEventFilter(this);

  sb_ = new QLabel(this);
  sb_->setObjectName(QStringLiteral("sb"));
  sb_->setGeometry(TwipsRect(1460, 1200, 900, 300));
  sb_->setScaledContents(true);
  sb_->setPixmap(sb1_);
  sb_->setMouseTracking(true);
  sb_->installEventFilter(this);

  ShapeToSkin();
}

bool FinishForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sb_) {
    if (event->type() == QEvent::MouseMove) {
      sb_->setPixmap(sb2_);
      return true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      sb_->setPixmap(sb2_);
      close();
      return true;
    }
  } else if (watched == label_) {
    if (event->type() == QEvent::MouseMove) {
      sb_->setPixmap(sb1_);
      return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
      DragWindow(label_, static_cast<QMouseEvent*>(event)->globalPosition());
      return true;
    }
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void FinishForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    close();
    return;
  }
  SkinnedWindow::keyPressEvent(event);
}

void FinishForm::mouseMoveEvent(QMouseEvent* event) {
  sb_->setPixmap(sb1_);
  SkinnedWindow::mouseMoveEvent(event);
}

}  // namespace tessello
