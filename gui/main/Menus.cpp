#include "main/Menus.h"

#include "main/frmTabFormLux.h"

#include <QAction>
#include <QMenu>

namespace tessello {

QString VersionText() { return QStringLiteral("Tessello 1.08\r\nMP4 工具箱：分割、合并、抽出、封装、转换、标签。"); }

Menus::Menus(frmTabFormLux& window) : QObject(&window), window_(window) {
  menu_ = new QMenu(&window);
  menu_->setObjectName(QStringLiteral("menu"));
  connect(Add(menu_, "menuTM", "透明"), &QAction::triggered, &window, &frmTabFormLux::ToggleOpacityStrip);
  QMenu* skin = menu_->addMenu(QStringLiteral("皮肤"));
  skin->menuAction()->setObjectName(QStringLiteral("menuPF"));
  QAction* defaultSkin = Add(skin, "menuPFMR", "<默认皮肤>");
  defaultSkin->setCheckable(true);
  defaultSkin->setChecked(true);
  connect(defaultSkin, &QAction::triggered, defaultSkin, [defaultSkin] { defaultSkin->setChecked(true); });
  QMenu* language = menu_->addMenu(QStringLiteral("语言"));
  language->menuAction()->setObjectName(QStringLiteral("menuYY"));
  connect(Add(language, "menuYYJT", "简体中文"), &QAction::triggered, &window, &frmTabFormLux::menuYYJT);
  connect(Add(language, "menuYYFT", "繁体中文"), &QAction::triggered, &window, &frmTabFormLux::menuYYFT);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG1"));
  QMenu* view = menu_->addMenu(QStringLiteral("界面管理"));
  view->menuAction()->setObjectName(QStringLiteral("menuCK"));
  connect(Add(view, "menuCKZ", "窗口保持在最前端"), &QAction::triggered, &window, &frmTabFormLux::menuCKZ);
  connect(Add(view, "menuCKTP", "最小化到系统托盘"), &QAction::triggered, &window, &frmTabFormLux::menuCKTP);
  connect(Add(view, "menuCDRDC", "子菜单淡入淡出效果"), &QAction::triggered, &window, &frmTabFormLux::menuCDRDC);
  connect(Add(menu_, "menuSX", "文件属性"), &QAction::triggered, &window, &frmTabFormLux::ShowProperties);
  connect(Add(menu_, "menuRW", "任务记录"), &QAction::triggered, &window, &frmTabFormLux::ShowJobLog);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG2"));
  QMenu* other = menu_->addMenu(QStringLiteral("其他"));
  other->menuAction()->setObjectName(QStringLiteral("menuQ"));
  connect(Add(other, "menuQHE", "帮助"), &QAction::triggered, &window, &frmTabFormLux::OpenHelp);
  connect(Add(other, "menuZY", "主页"), &QAction::triggered, &window, &frmTabFormLux::OpenHomePage);
  connect(Add(other, "menuQBB", "软件版本"), &QAction::triggered, &window, &frmTabFormLux::ShowVersion);
  connect(Add(menu_, "menuTC", "退出"), &QAction::triggered, &window, &frmTabFormLux::EndProgram);
  for (const char* name : {"menuYYJT", "menuYYFT", "menuCKZ", "menuCKTP", "menuCDRDC"})
    Entry(QString::fromLatin1(name))->setCheckable(true);

  control_ = new QMenu(&window);
  control_->setObjectName(QStringLiteral("control"));
  connect(Add(control_, "controlmin", "▁ 最小化(&N)"), &QAction::triggered, &window, &frmTabFormLux::MinimiseWindow);
  Add(control_, "controlmax", "■ 最大化(&X)")->setEnabled(false);
  control_->addSeparator()->setObjectName(QStringLiteral("FG0"));
  connect(Add(control_, "controlclose", "Ｘ 关闭(&C)"), &QAction::triggered, &window, &frmTabFormLux::EndProgram);

  connect(menu_, &QMenu::aboutToShow, this, &Menus::UpdateTicks);
  UpdateTicks();
}

QAction* Menus::Add(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QAction* Menus::Entry(const QString& name) const {
  for (QMenu* menu : {menu_, control_}) {
    if (QAction* action = menu->findChild<QAction*>(name)) return action;
    for (QMenu* sub : menu->findChildren<QMenu*>())
      if (QAction* action = sub->findChild<QAction*>(name)) return action;
  }
  return nullptr;
}

void Menus::UpdateTicks() {
  Entry(QStringLiteral("menuYYJT"))->setChecked(window_.CaptionScript() == Script::kSimplified);
  Entry(QStringLiteral("menuYYFT"))->setChecked(window_.CaptionScript() == Script::kTraditional);
  Entry(QStringLiteral("menuCKZ"))->setChecked(window_.OnTop());
  Entry(QStringLiteral("menuCKTP"))->setChecked(window_.ToTray());
  Entry(QStringLiteral("menuCDRDC"))->setChecked(window_.FadeIn());
}

}  // namespace tessello
