/*
 * Builds, for each tab, an image label with a caption label covering it and a page from the given
 * factory, all pages sharing one stacked widget, and filters mouse events on those images and
 * captions itself. A mouse move goes to HoverTab and a left press to SelectTab. SelectTab restyles
 * every tab, brings the chosen page to the front, plays the switching sound when the tab differs
 * from the last sounded one, then calls that page's Select. Tab pictures and page backgrounds are
 * read from the window's skin reference, so they show whatever the window has loaded.
 */
#include "main/TabStrip.h"

#include "appearance/WindowEffects.h"
#include "main/WindowLabels.h"
#include "operations/common/TabPage.h"
#include "services/SoundPlayer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStackedWidget>

namespace tessello {

namespace {

// Left edges in twips, 1440 apart. With tabs 1260 wide this leaves a 180-twip gap, and a selected
// tab sits 30 twips higher (70 against 100).
constexpr std::array<int, kTabCount> kTabLeft = {840, 2280, 3720, 5160, 6600, 8040};
constexpr int kTabTopSelected = 70;
constexpr int kTabTopOther = 100;

}  // namespace

TabStrip::TabStrip(QWidget& window, const SkinPictures& skin, SoundPlayer& sounds, QString appDir,
                   const MakePage& makePage)
    : QObject(&window), skin_(skin), sounds_(sounds), appDir_(std::move(appDir)) {
  stack_ = new QStackedWidget(&window);
  stack_->setGeometry(TwipsRect(770, 1400, 6015, 5230));
  for (int i = 0; i < kTabs; ++i) {
    imgTab_[i] = makeImage(&window, QStringLiteral("imgTab(%1)").arg(i), QString(), kTabLeft[i], kTabTopOther);
    imgTab_[i]->resize(Twips(1260), Twips(390));
    imgTab_[i]->setScaledContents(true);
    // The caption covers the whole image, so both must be filtered for a tab to see the mouse.
    imgTab_[i]->installEventFilter(this);

    lblTab_[i] = new QLabel(TabCaption(i), imgTab_[i]);
    lblTab_[i]->setObjectName(QStringLiteral("lblTab(%1)").arg(i));
    lblTab_[i]->setAlignment(Qt::AlignCenter);
    lblTab_[i]->setGeometry(imgTab_[i]->rect());
    lblTab_[i]->setMouseTracking(true);
    lblTab_[i]->installEventFilter(this);

    // The page is made with the stack as its parent before it is added.
    pages_[i] = makePage(i, stack_);
    stack_->addWidget(pages_[i]);
    pages_[i]->setGeometry(stack_->rect());
  }
}

void TabStrip::SelectTab(int index) {
  // An out-of-range index leaves selection, hover and sound state untouched.
  if (index < 0 || index >= kTabs) return;
  selectedTab_ = index;
  hoveredTab_ = index;
  for (int i = 0; i < kTabs; ++i) {
    QFont font = lblTab_[i]->font();
    if (i == index) {
      imgTab_[i]->setPixmap(skin_.tabHigh);
      imgTab_[i]->move(Twips(kTabLeft[i]), Twips(kTabTopSelected));
      font.setBold(true);
      lblTab_[i]->setFont(font);
      setLabelColour(lblTab_[i], kSelectedTabColour);
      stack_->setCurrentWidget(pages_[i]);
      // Lets pending events, such as the repaint of the new page, run before the sound and the
      // page's Select.
      QCoreApplication::processEvents();
      // lastSoundedTab_ starts at 0, so a first SelectTab(0) is silent, and clicking tab 2 twice
      // sounds once.
      if (lastSoundedTab_ != index) {
        sounds_.Play(SkinFilePath(appDir_, QStringLiteral("AUDIO"), QStringLiteral("QH.WAV")));
        lastSoundedTab_ = index;
      }
      pages_[i]->Select();
    } else {
      imgTab_[i]->setPixmap(skin_.tabLow);
      imgTab_[i]->move(Twips(kTabLeft[i]), Twips(kTabTopOther));
      font.setBold(false);
      lblTab_[i]->setFont(font);
      setLabelColour(lblTab_[i], Qt::black);
    }
  }
}

void TabStrip::HoverTab(int index) {
  hoveredTab_ = index;
  // index must lie within 0..kTabs-1; it is not checked here.
  if (index != selectedTab_) setLabelColour(lblTab_[index], kHoverColour);
}

void TabStrip::ResetHover() {
  for (int i = 0; i < kTabs; ++i) {
    if (i != selectedTab_) setLabelColour(lblTab_[i], Qt::black);
  }
}

void TabStrip::ApplySkin() {
  for (int i = 0; i < kTabs; ++i) {
    if (skin_.picTab[i].isNull())
      continue;  // the loader stopped before the pages' picture: they keep their plain colour
    QPalette palette = pages_[i]->palette();
    // Scaled to the page's present size, so this needs the pages' geometry already set.
    palette.setBrush(QPalette::Window, skin_.picTab[i].scaled(pages_[i]->size()));
    pages_[i]->setPalette(palette);
  }
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  // Other events go on unfiltered.
  if (!move && event->type() != QEvent::MouseButtonPress) return false;
  for (int i = 0; i < kTabs; ++i) {
    if (watched == imgTab_[i] || watched == lblTab_[i]) {
      if (move)
        HoverTab(i);
      else if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        SelectTab(i);
      return true;  // not on to the window background, which resets hovers
    }
  }
  return false;
}

}  // namespace tessello
