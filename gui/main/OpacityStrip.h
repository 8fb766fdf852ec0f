#pragma once
// The main window's opacity strip: the button Image2 opens and closes it; its five level images Image3(0..4)
// with their captions Label68(0..4) set the window's opacity from 60 % to 100 % and store the level.

#include <QObject>

#include <array>

class QLabel;
class QWidget;

namespace tessello {

class Settings;
struct SkinPictures;

class OpacityStrip : public QObject {
  Q_OBJECT
 public:
  // The images are made on `window`, whose opacity they set; `skin` is the window's.
  OpacityStrip(QWidget& window, const SkinPictures& skin, Settings& settings);

  // Shows or hides the five level images and captions (a click on Image2 or the menu entry "透明").
  void Toggle();
  // Level 0 (60 %) to 4 (100 %); any other level is the stored default.
  void SetLevel(int level);
  // Image2 as the closed strip shows it.
  void ShowClosed();
  // The alpha of the level in use.
  int Zcdtou() const { return zcdtou_; }

  QLabel* Image2() const { return image2_; }
  QLabel* Image3(int i) const { return image3_[i]; }
  QLabel* Label68(int i) const { return label68_[i]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  const SkinPictures& skin_;
  Settings& settings_;
  QLabel* image2_ = nullptr;
  std::array<QLabel*, 5> image3_{};
  std::array<QLabel*, 5> label68_{};
  int stripSwitch_ = 0;
  int zcdtou_ = 0;
};

}  // namespace tessello
