/*
 * Builds the main window's two popup menus, both children of that window. `Add` gives each entry
 * an object name and a caption translated through `UiText`; `QT_TRANSLATE_NOOP` only marks the
 * literal for translation. Choosing an entry runs the matching `MenuCommands` function, which
 * `commands_` holds for the life of the menus. `Entry` finds entries by name. `UpdateTicks` sets
 * the language and switch ticks from the command getters, once at construction and each time the
 * main menu is about to open.
 */
#include "main/Menus.h"

#include "services/UiText.h"

#include <QAction>
#include <QMenu>

namespace tessello {

Menus::Menus(QWidget& parent, MenuCommands commands) : QObject(&parent), commands_(std::move(commands)) {
  const MenuCommands& c = commands_;
  menu_ = new QMenu(&parent);
  menu_->setObjectName(QStringLiteral("menu"));
  // The command is connected to `triggered`, with this object as context, so it stops once `Menus`
  // is destroyed.
  Add(menu_, "menuTM", QT_TRANSLATE_NOOP("UiText", "透明"), c.toggleOpacityStrip);
  QMenu* skin = menu_->addMenu(UiText::tr("皮肤"));
  skin->menuAction()->setObjectName(QStringLiteral("menuPF"));
  // The default skin is the only skin entry. A checkable action untoggles itself on a click, so it
  // is ticked again at once and always stays ticked.
  QAction* defaultSkin = Add(skin, "menuPFMR", QT_TRANSLATE_NOOP("UiText", "<默认皮肤>"));
  defaultSkin->setCheckable(true);
  defaultSkin->setChecked(true);
  connect(defaultSkin, &QAction::triggered, defaultSkin, [defaultSkin] { defaultSkin->setChecked(true); });
  QMenu* language = menu_->addMenu(UiText::tr("语言"));
  language->menuAction()->setObjectName(QStringLiteral("menuYY"));
  // These lambdas read `commands_` when chosen and pass the language that entry stands for.
  Add(language, "menuYYJT", QT_TRANSLATE_NOOP("UiText", "简体中文"),
      [this] { commands_.setLanguage(Language::kSimplified); });
  Add(language, "menuYYFT", QT_TRANSLATE_NOOP("UiText", "繁体中文"),
      [this] { commands_.setLanguage(Language::kTraditional); });
  Add(language, "menuYYEN", "English", [this] { commands_.setLanguage(Language::kEnglish); });
  menu_->addSeparator()->setObjectName(QStringLiteral("FG1"));
  QMenu* view = menu_->addMenu(UiText::tr("界面管理"));
  view->menuAction()->setObjectName(QStringLiteral("menuCK"));
  Add(view, "menuCKZ", QT_TRANSLATE_NOOP("UiText", "窗口保持在最前端"), c.switchOnTop);
  Add(view, "menuCKTP", QT_TRANSLATE_NOOP("UiText", "最小化到系统托盘"), c.switchTray);
  Add(view, "menuCDRDC", QT_TRANSLATE_NOOP("UiText", "子菜单淡入淡出效果"), c.switchFade);
  Add(menu_, "menuSX", QT_TRANSLATE_NOOP("UiText", "文件属性"), c.showProperties);
  Add(menu_, "menuRW", QT_TRANSLATE_NOOP("UiText", "任务记录"), c.showJobLog);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG2"));
  QMenu* other = menu_->addMenu(UiText::tr("其他"));
  other->menuAction()->setObjectName(QStringLiteral("menuQ"));
  Add(other, "menuQHE", QT_TRANSLATE_NOOP("UiText", "帮助"), c.openHelp);
  Add(other, "menuZY", QT_TRANSLATE_NOOP("UiText", "主页"), c.openHomePage);
  Add(other, "menuQBB", QT_TRANSLATE_NOOP("UiText", "软件版本"), c.showVersion);
  Add(menu_, "menuTC", QT_TRANSLATE_NOOP("UiText", "退出"), c.endProgram);
  // Made checkable after creation; these are exactly the entries `UpdateTicks` ticks.
  for (const char* name : {"menuYYJT", "menuYYFT", "menuYYEN", "menuCKZ", "menuCKTP", "menuCDRDC"})
    Entry(QString::fromLatin1(name))->setCheckable(true);

  control_ = new QMenu(&parent);
  control_->setObjectName(QStringLiteral("control"));
  Add(control_, "controlmin", QT_TRANSLATE_NOOP("UiText", "▁ 最小化(&N)"), c.minimise);
  // The maximise entry has no command and is always disabled.
  Add(control_, "controlmax", QT_TRANSLATE_NOOP("UiText", "■ 最大化(&X)"))->setEnabled(false);
  control_->addSeparator()->setObjectName(QStringLiteral("FG0"));
  Add(control_, "controlclose", QT_TRANSLATE_NOOP("UiText", "Ｘ 关闭(&C)"), c.endProgram);

  connect(menu_, &QMenu::aboutToShow, this, &Menus::UpdateTicks);
  // Ticking once here makes the ticks right before the first opening, and `Entry` looks up names
  // in both menus.
  UpdateTicks();
}

QAction* Menus::Add(QMenu* menu, const char* name, const char* caption) {
  // The caption is translated when the entry is made.
  QAction* action = menu->addAction(UiText::tr(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QAction* Menus::Add(QMenu* menu, const char* name, const char* caption, const std::function<void()>& command) {
  QAction* action = Add(menu, name, caption);
  // An empty `command` throws `std::bad_function_call` when its entry is chosen.
  connect(action, &QAction::triggered, this, command);
  return action;
}

// The main menu is searched before the control menu, each with its submenus; the first match wins,
// and null comes back when no entry has the name.
QAction* Menus::Entry(const QString& name) const {
  for (QMenu* menu : {menu_, control_}) {
    if (QAction* action = menu->findChild<QAction*>(name)) return action;
    for (QMenu* sub : menu->findChildren<QMenu*>())
      if (QAction* action = sub->findChild<QAction*>(name)) return action;
  }
  return nullptr;
}

// Each getter is called on every refresh. Each of these names must exist, since `Entry`'s result
// is used without a check.
void Menus::UpdateTicks() {
  Entry(QStringLiteral("menuYYJT"))->setChecked(commands_.language() == Language::kSimplified);
  Entry(QStringLiteral("menuYYFT"))->setChecked(commands_.language() == Language::kTraditional);
  Entry(QStringLiteral("menuYYEN"))->setChecked(commands_.language() == Language::kEnglish);
  Entry(QStringLiteral("menuCKZ"))->setChecked(commands_.onTop());
  Entry(QStringLiteral("menuCKTP"))->setChecked(commands_.toTray());
  Entry(QStringLiteral("menuCDRDC"))->setChecked(commands_.fadeIn());
}

}  // namespace tessello
