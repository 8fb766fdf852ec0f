/*
 * Builds and runs the window's opacity strip. `Image2` opens and closes a row of five level
 * circles with their percent captions. One event filter takes left clicks on all eleven widgets:
 * `Image2` calls `Toggle`, and a circle or its caption calls `SetLevel`. `SetLevel` marks the
 * chosen circle, stores the level in `Settings` as `level + 1` and sets the window's opacity. The
 * skin pictures come from `skin_`.
 */
#include "main/OpacityStrip.h"

#include "appearance/WindowEffects.h"
#include "controls/FittedLabel.h"
#include "main/Settings.h"
#include "main/Toggle.h"
#include "main/WindowLabels.h"
#include "services/UiText.h"

#include <QMouseEvent>

namespace tessello {

namespace {

// Alpha of opacity levels 0 (60 %) to 4 (100 %).
constexpr std::array<int, 5> kLevelAlpha = {153, 179, 204, 230, 255};

}  // namespace

OpacityStrip::OpacityStrip(QWidget& window, const SkinPictures& skin, Settings& settings)
    : QObject(&window), window_(window), skin_(skin), settings_(settings) {
  image2_ = makeImage(&window, QStringLiteral("Image2"), UiText::tr("透明度"), 240, 6675);
  image2_->resize(Twips(255), Twips(255));
  image2_->setScaledContents(true);
  image2_->installEventFilter(this);
  // Five level images with their captions, hidden until Image2 opens the strip.
  const int levelX[] = {720, 1080, 1440, 1800, 2160};
  // Caption positions sit inside the circles at `levelX`; "100" starts at a smaller offset into
  // its circle than the others.
  const int captionX[] = {810, 1170, 1530, 1890, 2198};
  const char* const captions[] = {"60", "70", "80", "90", "100"};
  for (int i = 0; i < 5; ++i) {
    image3_[i] = makeImage(&window, QStringLiteral("Image3(%1)").arg(i), QString(), levelX[i], 6685);
    image3_[i]->resize(Twips(375), Twips(375));
    image3_[i]->setScaledContents(true);
    image3_[i]->installEventFilter(this);
    image3_[i]->hide();
    label68_[i] = new QLabel(QString::fromLatin1(captions[i]), &window);
    label68_[i]->setObjectName(QStringLiteral("Label68(%1)").arg(i));
    label68_[i]->move(Twips(captionX[i]), Twips(i == 4 ? 6785 : 6780));
    label68_[i]->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    // Each caption stays inside its circle ("100" was wider than it).
    const int room = Twips(levelX[i] + 375) - Twips(captionX[i]) - 1;
    ShrinkToRoom(label68_[i], room, 7);
    label68_[i]->adjustSize();
    label68_[i]->installEventFilter(this);
    label68_[i]->hide();
  }
}

void OpacityStrip::Toggle() {
  // The strip is open when the switch comes back as 1; the `Image2` picture follows that state.
  const bool open = tessello::Toggle(stripSwitch_) == 1;
  for (int i = 0; i < 5; ++i) {
    image3_[i]->setVisible(open);
    label68_[i]->setVisible(open);
  }
  image2_->setPixmap(open ? skin_.dianb : skin_.diana);
}

void OpacityStrip::SetLevel(int level) {
  // A level outside 0 to 4 falls back to the default, so an unknown stored level still yields a
  // valid alpha.
  if (level < 0 || level >= int(kLevelAlpha.size())) level = Settings::kDefaultTouMin - 1;
  for (int j = 0; j < 5; ++j) image3_[j]->setPixmap(j == level ? skin_.toumingb : skin_.touminga);
  const int alpha = kLevelAlpha[level];
  // Settings keep the level one-based: level 2 is stored as 3, with alpha 204, or 0.8 opacity.
  settings_.SetTouMin(level + 1);
  window_.setWindowOpacity(alpha / 255.0);
  zcdtou_ = alpha;
}

// Only the picture changes; the switch and the level circles stay as they were.
void OpacityStrip::ShowClosed() { image2_->setPixmap(skin_.diana); }

bool OpacityStrip::eventFilter(QObject* watched, QEvent* event) {
  // Only a left click is the strip's; the mouse moving over it travels on to the window background.
  if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
    return false;
  if (watched == image2_) {
    Toggle();
    return true;
  }
  for (int i = 0; i < 5; ++i) {
    // A click on a circle or on its caption picks the same level.
    if (watched == image3_[i] || watched == label68_[i]) {
      SetLevel(i);
      return true;
    }
  }
  // Left clicks on other widgets travel on.
  return false;
}

}  // namespace tessello
