#pragma once
// A borderless window drawn by its skin picture: the picture, stretched to the window, is its background, and the
// picture's white outside can be cut away so that the window takes the picture's outline. The main window, the
// small windows and the completion window are all of this kind.

#include <QPixmap>
#include <QWidget>

namespace tessello {

class SkinnedWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SkinnedWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  const QPixmap& SkinPicture() const { return skin_; }
  // The picture to draw from now on; without one the window draws its palette's background.
  void SetSkinPicture(const QPixmap& skin);
  // Cuts the window to the picture's outline at the window's present size (nothing without a picture).
  void ShapeToSkin();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap skin_;
};

}  // namespace tessello
