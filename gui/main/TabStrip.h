#pragma once
// The main window's six tabs: the tab images imgTab(0..5) with their captions lblTab(0..5) and the pages
// behind them in one stack. A tab lights up under the mouse; a left click brings its page to the front with
// the switching sound.

#include "operations/TabPages.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QStackedWidget;
class QWidget;

namespace tessello {

class SoundPlayer;
class TabPage;
struct SkinPictures;

class TabStrip : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTabs = kTabCount;
  // Makes page N on the stack it is given.
  using MakePage = std::function<TabPage*(int index, QWidget* stack)>;

  // The tabs and the stack are made on `window`; `skin` is the window's.
  TabStrip(QWidget& window, const SkinPictures& skin, SoundPlayer& sounds, QString appDir, const MakePage& makePage);

  void SelectTab(int index);
  // The mouse over tab N: its caption lights up unless it is the selected one.
  void HoverTab(int index);
  // Every caption but the selected one's back to black.
  void ResetHover();
  // The skin's page background on every page.
  void ApplySkin();

  int SelectedTab() const { return selectedTab_; }
  int HoveredTab() const { return hoveredTab_; }
  int LastSoundedTab() const { return lastSoundedTab_; }
  TabPage* Page(int i) const { return pages_[i]; }
  const std::array<TabPage*, kTabs>& Pages() const { return pages_; }
  QLabel* imgTab(int i) const { return imgTab_[i]; }
  QLabel* lblTab(int i) const { return lblTab_[i]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SkinPictures& skin_;
  SoundPlayer& sounds_;
  QString appDir_;
  QStackedWidget* stack_ = nullptr;
  std::array<QLabel*, kTabs> imgTab_{};
  std::array<QLabel*, kTabs> lblTab_{};
  std::array<TabPage*, kTabs> pages_{};
  int selectedTab_ = 0;
  int hoveredTab_ = 0;
  int lastSoundedTab_ = 0;
};

}  // namespace tessello
