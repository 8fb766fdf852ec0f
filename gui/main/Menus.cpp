#include "main/Menus.h"

#include "main/frmTabFormLux.h"
#include "services/UiText.h"

#include <QAction>
#include <QMenu>

namespace tessello {

QString VersionText() {
  return QStringLiteral("Tessello 1.08\r\n") + UiText::tr("MP4 工具箱：分割、合并、抽出、封装、转换、标签。");
}

Menus::Menus(frmTabFormLux& window) : QObject(&window), window_(window) {
  menu_ = new QMenu(&window);
  menu_->setObjectName(QStringLiteral("menu"));
  connect(Add(menu_, "menuTM", QT_TRANSLATE_NOOP("UiText", "透明")), &QAction::triggered, &window, &frmTabFormLux::ToggleOpacityStrip);
  QMenu* skin = menu_->addMenu(UiText::tr("皮肤"));
  skin->menuAction()->setObjectName(QStringLiteral("menuPF"));
  QAction* defaultSkin = Add(skin, "menuPFMR", QT_TRANSLATE_NOOP("UiText", "<默认皮肤>"));
  defaultSkin->setCheckable(true);
  defaultSkin->setChecked(true);
  connect(defaultSkin, &QAction::triggered, defaultSkin, [defaultSkin] { defaultSkin->setChecked(true); });
  QMenu* language = menu_->addMenu(UiText::tr("语言"));
  language->menuAction()->setObjectName(QStringLiteral("menuYY"));
  connect(Add(language, "menuYYJT", QT_TRANSLATE_NOOP("UiText", "简体中文")), &QAction::triggered, &window, &frmTabFormLux::menuYYJT);
  connect(Add(language, "menuYYFT", QT_TRANSLATE_NOOP("UiText", "繁体中文")), &QAction::triggered, &window, &frmTabFormLux::menuYYFT);
  connect(Add(language, "menuYYEN", "English"), &QAction::triggered, &window, &frmTabFormLux::menuYYEN);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG1"));
  QMenu* view = menu_->addMenu(UiText::tr("界面管理"));
  view->menuAction()->setObjectName(QStringLiteral("menuCK"));
  connect(Add(view, "menuCKZ", QT_TRANSLATE_NOOP("UiText", "窗口保持在最前端")), &QAction::triggered, &window, &frmTabFormLux::menuCKZ);
  connect(Add(view, "menuCKTP", QT_TRANSLATE_NOOP("UiText", "最小化到系统托盘")), &QAction::triggered, &window, &frmTabFormLux::menuCKTP);
  connect(Add(view, "menuCDRDC", QT_TRANSLATE_NOOP("UiText", "子菜单淡入淡出效果")), &QAction::triggered, &window, &frmTabFormLux::menuCDRDC);
  connect(Add(menu_, "menuSX", QT_TRANSLATE_NOOP("UiText", "文件属性")), &QAction::triggered, &window, &frmTabFormLux::ShowProperties);
  connect(Add(menu_, "menuRW", QT_TRANSLATE_NOOP("UiText", "任务记录")), &QAction::triggered, &window, &frmTabFormLux::ShowJobLog);
  menu_->addSeparator()->setObjectName(QStringLiteral("FG2"));
  QMenu* other = menu_->addMenu(UiText::tr("其他"));
  other->menuAction()->setObjectName(QStringLiteral("menuQ"));
  connect(Add(other, "menuQHE", QT_TRANSLATE_NOOP("UiText", "帮助")), &QAction::triggered, &window, &frmTabFormLux::OpenHelp);
  connect(Add(other, "menuZY", QT_TRANSLATE_NOOP("UiText", "主页")), &QAction::triggered, &window, &frmTabFormLux::OpenHomePage);
  connect(Add(other, "menuQBB", QT_TRANSLATE_NOOP("UiText", "软件版本")), &QAction::triggered, &window, &frmTabFormLux::ShowVersion);
  connect(Add(menu_, "menuTC", QT_TRANSLATE_NOOP("UiText", "退出")), &QAction::triggered, &window, &frmTabFormLux::EndProgram);
  for (const char* name : {"menuYYJT", "menuYYFT", "menuYYEN", "menuCKZ", "menuCKTP", "menuCDRDC"})
    Entry(QString::fromLatin1(name))->setCheckable(true);

  control_ = new QMenu(&window);
  control_->setObjectName(QStringLiteral("control"));
  connect(Add(control_, "controlmin", QT_TRANSLATE_NOOP("UiText", "▁ 最小化(&N)")), &QAction::triggered, &window, &frmTabFormLux::MinimiseWindow);
  Add(control_, "controlmax", QT_TRANSLATE_NOOP("UiText", "■ 最大化(&X)"))->setEnabled(false);
  control_->addSeparator()->setObjectName(QStringLiteral("FG0"));
  connect(Add(control_, "controlclose", QT_TRANSLATE_NOOP("UiText", "Ｘ 关闭(&C)")), &QAction::triggered, &window, &frmTabFormLux::EndProgram);

  connect(menu_, &QMenu::aboutToShow, this, &Menus::UpdateTicks);
  UpdateTicks();
}

QAction* Menus::Add(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(UiText::tr(caption));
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
  Entry(QStringLiteral("menuYYJT"))->setChecked(window_.CurrentLanguage() == Language::kSimplified);
  Entry(QStringLiteral("menuYYFT"))->setChecked(window_.CurrentLanguage() == Language::kTraditional);
  Entry(QStringLiteral("menuYYEN"))->setChecked(window_.CurrentLanguage() == Language::kEnglish);
  Entry(QStringLiteral("menuCKZ"))->setChecked(window_.OnTop());
  Entry(QStringLiteral("menuCKTP"))->setChecked(window_.ToTray());
  Entry(QStringLiteral("menuCDRDC"))->setChecked(window_.FadeIn());
}

}  // namespace tessello
