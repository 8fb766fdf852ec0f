#include "main/CompletionNotice.h"

#include "appearance/WindowEffects.h"
#include "main/FinishForm.h"
#include "services/SoundPlayer.h"
#include "services/UiText.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace tessello {

CompletionNotice::CompletionNotice(QString appDir, QWidget* mainWindow, SoundPlayer& sounds, QObject* parent)
    : QObject(parent), appDir_(std::move(appDir)), mainWindow_(mainWindow), sounds_(sounds) {
  tray_ = new QSystemTrayIcon(this);
  tray_->setToolTip(mainWindow ? mainWindow->windowTitle() : QStringLiteral("Tessello"));
  timer2_ = new QTimer(this);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(kIconLifetimeMs);
  timer2_->setSingleShot(true);
  // Exact to the millisecond like the platform timer it stands for (a coarse timer may move it by 5 %).
  timer2_->setTimerType(Qt::PreciseTimer);
  connect(timer2_, &QTimer::timeout, this, &CompletionNotice::RemoveIcon);
}

void CompletionNotice::SetIcon(const QIcon& icon) { tray_->setIcon(icon); }

void CompletionNotice::Show() {
  if (mainWindow_) tray_->setToolTip(mainWindow_->windowTitle());
  tray_->show();
  iconInTray_ = true;
  balloonTitle_ = UiText::tr("Tessello提示");
  balloonText_ = UiText::tr("转换已完成");
  tray_->showMessage(balloonTitle_, balloonText_, QSystemTrayIcon::Information);
  if (!timer2_->isActive()) timer2_->start();

  if (!finish_) finish_ = new FinishForm(appDir_, mainWindow_);
  finish_->show();
  // Shown the way a form is shown: in front and active, so that Enter reaches it.
  finish_->raise();
  finish_->activateWindow();

  sounds_.Play(SkinFilePath(appDir_, QStringLiteral("AUDIO"), QStringLiteral("JS.WAV")));
  emit Shown();
}

void CompletionNotice::RemoveIcon() {
  tray_->hide();
  iconInTray_ = false;
}

}  // namespace tessello
