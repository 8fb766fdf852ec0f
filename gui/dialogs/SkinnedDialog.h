#pragma once
// The frame of the small borderless windows the mux tab opens: the SUI skin picture as background and outline
// (white is cut away), the drag strip lblForm3 along the top, the close picture Go1 that swaps to its hover
// picture under the mouse, placed relative to the main window and optionally faded in.
#include "appearance/SkinnedWindow.h"

#include <QPixmap>
#include <QString>

class QLabel;

namespace tessello {

class SkinnedDialog : public SkinnedWindow {
  Q_OBJECT
 public:
  // widthTwips x heightTwips, at the main window's position + (2300, 1700) twips.
  SkinnedDialog(const QString& objectName, const QString& appDir, int widthTwips, int heightTwips, QWidget* mainWindow);

  QLabel* Go1() const { return go1_; }
  QLabel* lblForm3() const { return strip_; }

 protected:
  // Moving the mouse over this control shows the normal close picture again.
  void ResetsClosePicture(QWidget* control);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPixmap closeMea_;
  QPixmap closeMeb_;
  QLabel* strip_;
  QLabel* go1_;
};

// Shows a secondary window. With fade set it fades in from transparent up to `level`, the main window's
// opacity, so that it never stands out more opaque than the window it belongs to.
void ShowFadedIn(QWidget* window, bool fade, qreal level);

}  // namespace tessello
