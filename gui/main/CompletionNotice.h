#pragma once
// Announces a finished job: a tray balloon "Tessello提示" / "转换已完成", the form finish and the sound
// JS.WAV. The job frame raises it only for real success. Timer2 removes the tray icon 12 s after it
// was first enabled; a second notice while it runs does not prolong the icon's stay.
#include "main/FinishForm.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace tessello {

class SoundPlayer;

class CompletionNotice : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIconLifetimeMs = 12000;

  CompletionNotice(QString appDir, QWidget* mainWindow, SoundPlayer& sounds, QObject* parent = nullptr);

  void Show();

  void SetIcon(const QIcon& icon);
  QTimer* Timer2() const { return timer2_; }
  bool IconInTray() const { return iconInTray_; }
  FinishForm* finish() const { return finish_; }
  // The last balloon's title and text, in the language of the moment it was shown.
  QString BalloonTitle() const { return balloonTitle_; }
  QString BalloonText() const { return balloonText_; }

  // Takes the notification icon out of the tray (Timer2's work; also done when the program ends).
  void RemoveIcon();

 signals:
  void Shown();

 private:
  QString appDir_;
  QWidget* mainWindow_;
  SoundPlayer& sounds_;
  QSystemTrayIcon* tray_;
  QTimer* timer2_;
  QPointer<FinishForm> finish_;
  bool iconInTray_ = false;
  QString balloonTitle_;
  QString balloonText_;
};

}  // namespace tessello
