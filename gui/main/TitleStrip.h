#pragma once
// The main window's title strip: the two title labels lblForm(0..1) that drag the window and open the control
// menu, the minimise image `small`, the close image `Go` and the subtitle. It sees the mouse on its own labels.

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QWidget;

namespace tessello {

class SoundPlayer;
struct SkinPictures;

class TitleStrip : public QObject {
  Q_OBJECT
 public:
  // What the strip's images and labels ask of the window.
  struct Commands {
    std::function<void()> minimise;
    std::function<void()> endProgram;
    std::function<void()> resetHover;         // the mouse on a title label
    std::function<void(QPoint)> controlMenu;  // the right button on a title label
  };

  // The labels are made on `window`; `skin` is the window's, read when the mouse moves.
  TitleStrip(QWidget& window, const SkinPictures& skin, SoundPlayer& sounds, QString appDir, Commands commands);

  // The skin's close and minimise images.
  void ApplySkin();
  // The images as they are without the mouse on them.
  void ResetHover();

  QLabel* lblForm(int i) const { return lblForm_[i]; }
  QLabel* Go() const { return go_; }
  QLabel* small() const { return small_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SkinPictures& skin_;
  SoundPlayer& sounds_;
  QString appDir_;
  Commands commands_;
  std::array<QLabel*, 2> lblForm_{};
  QLabel* go_ = nullptr;
  QLabel* small_ = nullptr;
};

}  // namespace tessello
