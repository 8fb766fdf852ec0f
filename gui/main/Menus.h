#pragma once
// The main window's popup menus: the main menu `menu` (opacity strip, skin, language, window switches, file
// properties, other, exit) and the control menu `control`. Entries carry the names and captions of the
// menu tree; the ticks follow the switches they stand for. The picture and join list menus belong to their
// pages.

#include "services/Translations.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tessello {

// What the entries do and what their ticks show; the window fills it in.
struct MenuCommands {
  std::function<void()> toggleOpacityStrip;
  std::function<void(Language)> setLanguage;
  std::function<void()> switchOnTop, switchTray, switchFade;
  std::function<void()> showProperties, showJobLog;
  std::function<void()> openHelp, openHomePage, showVersion;
  std::function<void()> minimise, endProgram;
  std::function<Language()> language;
  std::function<bool()> onTop, toTray, fadeIn;
};

class Menus : public QObject {
  Q_OBJECT

 public:
  // The menus belong to `parent`, the main window.
  Menus(QWidget& parent, MenuCommands commands);

  QMenu* MainMenu() const { return menu_; }        // `menu`
  QMenu* ControlMenu() const { return control_; }  // `control`
  // The entry of either menu with that object name.
  QAction* Entry(const QString& name) const;

  // Ticks as the window's switches and language now stand (run before a menu opens).
  void UpdateTicks();

 private:
  QAction* Add(QMenu* menu, const char* name, const char* caption);
  // Adds an entry that runs `command` when chosen.
  QAction* Add(QMenu* menu, const char* name, const char* caption, const std::function<void()>& command);

  MenuCommands commands_;
  QMenu* menu_;
  QMenu* control_;
};

}  // namespace tessello
