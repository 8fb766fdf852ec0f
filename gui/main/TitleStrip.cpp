/*
 * Lays out the title strip's two drag labels, minimise and close images and a subtitle, and
 * filters mouse events on the labels and images itself. Moves over a title label run the window's
 * resetHover command, and moves over an image swap in its hover picture. Presses drag the window,
 * open the control menu, minimise or end the program through Commands.
 */
#include "main/TitleStrip.h"

#include "appearance/Captions.h"
#include "appearance/WindowEffects.h"
#include "controls/Colours.h"
#include "controls/FittedLabel.h"
#include "main/WindowLabels.h"
#include "services/SoundPlayer.h"
#include "services/UiText.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>

namespace tessello {

TitleStrip::TitleStrip(QWidget& window, const SkinPictures& skin, SoundPlayer& sounds, QString appDir,
                       Commands commands)
    : QObject(&window), skin_(skin), sounds_(sounds), appDir_(std::move(appDir)), commands_(std::move(commands)) {
  // Twips: a narrow label at the left and a wider one from 9240.
  const QRect titleRects[2] = {TwipsRect(0, 0, 855, 435), TwipsRect(9240, 0, 2055, 540)};
  for (int i = 0; i < 2; ++i) {
    lblForm_[i] = new QLabel(&window);
    lblForm_[i]->setObjectName(QStringLiteral("lblForm(%1)").arg(i));
    lblForm_[i]->setGeometry(titleRects[i]);
    lblForm_[i]->setMouseTracking(true);
    lblForm_[i]->installEventFilter(this);
  }
  small_ = makeImage(&window, QStringLiteral("small"), UiText::tr("最小化"), 10620, 180);
  go_ = makeImage(&window, QStringLiteral("Go"), UiText::tr("关闭"), 11220, 130);
  small_->installEventFilter(this);
  go_->installEventFilter(this);

  // The subtitle beside the word mark the background shows, in the user's language.
  auto* subtitle = new QLabel(UiText::tr("MP4 工具箱"), &window);
  subtitle->setObjectName(QStringLiteral("subtitle"));
  QFont subtitleFont = subtitle->font();
  subtitleFont.setPixelSize(13);
  subtitle->setFont(subtitleFont);
  PaintRole(subtitle, QPalette::WindowText, 0x885C50);  // (80, 92, 136) as BGR
  // Pixels, not twips.
  subtitle->move(201, 55);
  FitToCaption(subtitle);
  subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);  // the title strip's drag reaches through it
}

void TitleStrip::ApplySkin() {
  go_->setPixmap(skin_.Go);
  // Sizes the label to its new picture.
  go_->adjustSize();
  small_->setPixmap(skin_.small);
  small_->adjustSize();
}

void TitleStrip::ResetHover() {
  // The plain pictures here are closeMea and smallMea, not the Go and small ones ApplySkin sets.
  go_->setPixmap(skin_.closeMea);
  small_->setPixmap(skin_.smallMea);
}

bool TitleStrip::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (!move && !press) return false;
  // Valid only because the two mouse event types were checked above.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Each handler ends the event: it must not travel on to the window background, which resets hovers.
  for (QLabel* label : lblForm_) {
    if (watched != label) continue;
    if (move) {
      commands_.resetHover();
    } else {
      // The right button opens the control menu, which takes the mouse; the other buttons drag.
      if (mouse->button() == Qt::RightButton)
        commands_.controlMenu(mouse->globalPosition().toPoint());
      else
        DragWindow(label, mouse->globalPosition());
    }
    return true;
  }
  if (watched == go_) {
    // The hover picture stays until the window's ResetHover.
    if (move)
      go_->setPixmap(skin_.closeMeb);
    else if (mouse->button() == Qt::LeftButton)
      commands_.endProgram();
    return true;
  }
  if (watched == small_) {
    if (move) {
      small_->setPixmap(skin_.smallMeb);
    } else if (mouse->button() == Qt::LeftButton) {
      sounds_.Play(SkinFilePath(appDir_, QStringLiteral("AUDIO"), QStringLiteral("ZXH.WAV")));
      // Puts back the plain picture so the window does not reappear showing the hover state.
      small_->setPixmap(skin_.smallMea);
      commands_.minimise();
    }
    return true;
  }
  return false;
}

}  // namespace tessello
