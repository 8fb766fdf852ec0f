#include "main/HelpCommands.h"

#include "services/DialogService.h"
#include "services/UiText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tessello {

QString VersionText() {
  return QStringLiteral("Tessello 1.08\r\n") + UiText::tr("MP4 工具箱：分割、合并、抽出、封装、转换、标签。");
}

void OpenHelp(QWidget* parent, DialogService& dialogs, const QString& appDir, Language language) {
  const QString help = QDir(appDir).filePath(language == Language::kEnglish ? QStringLiteral("帮助_en.html")
                                                                            : QStringLiteral("帮助.html"));
  if (!QFileInfo::exists(help) || !QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
    dialogs.Message(parent, QMessageBox::Warning, QStringLiteral("Tessello"), UiText::tr("无法打开帮助文件：") + help);
}

void OpenHomePage(QWidget* parent, DialogService& dialogs) {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))))
    dialogs.Message(parent, QMessageBox::Warning, QStringLiteral("Tessello"),
                    UiText::tr("无法打开主页：") + QString::fromLatin1(kHomePage));
}

void ShowVersion(QWidget* parent, DialogService& dialogs) {
  dialogs.Message(parent, QMessageBox::Information, UiText::tr("版本"), VersionText());
}

}  // namespace tessello
