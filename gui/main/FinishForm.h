#pragma once
// The small completion window form `finish`: borderless, always on top, partly transparent, placed over the
// main window; its button image `sb` or the Enter key closes it, its label `lblFormm` drags it. The words
// beside the picture's tick are a caption, in the user's language.
#include <QPixmap>
#include "appearance/SkinnedWindow.h"

class QLabel;

namespace tessello {

class FinishForm : public SkinnedWindow {
  Q_OBJECT
 public:
  static constexpr int kAlpha = 190;

  // Loads the form: pictures from <app>/Skin, position relative to the main window.
  FinishForm(const QString& appDir, QWidget* mainWindow);

  QLabel* sb() const { return sb_; }
  QLabel* lblFormm() const { return label_; }
  // "The job is done" beside the picture's tick.
  QLabel* lblDone() const { return done_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPixmap sb1_;
  QPixmap sb2_;
  QLabel* sb_;
  QLabel* label_;
  QLabel* done_;
};

}  // namespace tessello
