#pragma once
// The main window's switches, each stored in Setting.ini as it flips: the window on top, minimising into the
// tray (with the tray icon cSysTray1), sub-windows fading in, and the language every window speaks.

#include "services/Translations.h"

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>

#include <functional>

class QIcon;
class QWidget;

namespace tessello {

class Settings;

class WindowSwitches : public QObject {
  Q_OBJECT
 public:
  // `trayMenu` opens the main menu where the tray icon was right-clicked.
  WindowSwitches(QWidget& window, Settings& settings, const QIcon& icon, std::function<void(QPoint)> trayMenu);

  void SwitchOnTop();  // "窗口保持在最前端"
  void SwitchTray();   // "最小化到系统托盘"
  void SwitchFade();   // "子菜单淡入淡出效果"
  // Shows every open window in the language, brings Qt's own texts along and stores the choice.
  void SetLanguage(Language language);

  bool OnTop() const { return onTopSwitch_ == 1; }
  bool ToTray() const { return traySwitch_ == 1; }
  bool FadeIn() const { return fadeSwitch_ == 1; }
  Language CurrentLanguage() const { return language_; }

  // Minimises the window; with the tray switch on (and a tray to show the icon) it hides into the tray.
  void Minimise();
  // Hides the minimised window into the tray when the switch is on and a tray shows the icon.
  void GoToTrayIfSwitched();
  // A click on the tray icon: the window comes back and the icon goes.
  void RestoreFromTray();
  QSystemTrayIcon* TrayIcon() const { return sysTray_; }
  // Whether the desktop has a tray (tests stand in for it).
  void SetTrayAvailable(std::function<bool()> available) { trayAvailable_ = std::move(available); }

 private:
  QWidget& window_;
  Settings& settings_;
  int onTopSwitch_ = 0;
  int traySwitch_ = 0;
  int fadeSwitch_ = 0;
  Language language_ = Language::kSimplified;
  QSystemTrayIcon* sysTray_ = nullptr;
  std::function<bool()> trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
};

}  // namespace tessello
