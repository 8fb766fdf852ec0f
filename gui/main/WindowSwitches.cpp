#include "main/WindowSwitches.h"

#include "appearance/Captions.h"
#include "main/Settings.h"
#include "main/Toggle.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace tessello {

WindowSwitches::WindowSwitches(QWidget& window, Settings& settings, const QIcon& icon,
                               std::function<void(QPoint)> trayMenu)
    : QObject(&window), window_(window), settings_(settings) {
  // cSysTray1: the icon the window hides into when the tray switch is on.
  sysTray_ = new QSystemTrayIcon(icon, &window);
  sysTray_->setObjectName(QStringLiteral("cSysTray1"));
  sysTray_->setToolTip(QStringLiteral("Tessello"));
  connect(sysTray_, &QSystemTrayIcon::activated, this,
          [this, trayMenu = std::move(trayMenu)](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Context)
              trayMenu(QCursor::pos());
            else
              RestoreFromTray();
          });
}

void WindowSwitches::SwitchOnTop() {
  const bool on = Toggle(onTopSwitch_) == 1;
  const bool visible = window_.isVisible();
  window_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) window_.show();
  settings_.SetQianDuan(on);
}

void WindowSwitches::SwitchTray() { settings_.SetTuoPan(Toggle(traySwitch_) == 1); }

void WindowSwitches::SwitchFade() { settings_.SetDanRu(Toggle(fadeSwitch_) == 1); }

void WindowSwitches::SetLanguage(Language language) {
  language_ = language;
  UseLanguage(language);
  for (QWidget* window : QApplication::topLevelWidgets()) ShowInLanguage(window, language);
  settings_.SetLanguage(language);
}

void WindowSwitches::Minimise() {
  window_.showMinimized();
  GoToTrayIfSwitched();  // a window manager may not report the new state at once
}

void WindowSwitches::GoToTrayIfSwitched() {
  // Only where a tray shows the icon: a hidden window without one could never be reached again.
  if (traySwitch_ != 1 || !trayAvailable_()) return;
  sysTray_->show();
  window_.hide();
}

void WindowSwitches::RestoreFromTray() {
  sysTray_->hide();
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
}

}  // namespace tessello
