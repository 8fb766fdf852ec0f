/*
 * Supplies the text and actions behind the "其他" menu entries: the version text, the help file's
 * path, and opening the help file or the home page. Each failure is reported through
 * `DialogService` as a message box over `parent`, and none of these functions returns an error.
 */
#include "main/HelpCommands.h"

#include "services/DialogService.h"
#include "services/UiText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tessello {

QString VersionText() {
  // The version line ends in CR LF, and the translated notice follows it.
  return QStringLiteral("Tessello 1.08\r\n") + UiText::tr("MP4 工具箱：分割、合并、抽出、封装、转换、标签。");
}

QString HelpFile(const QString& appDir, Language language) {
  // Only English picks `help_en.html`; both Chinese languages share the other file.
  return QDir(appDir).filePath(language == Language::kEnglish ? QStringLiteral("help_en.html")
                                                              : QStringLiteral("帮助.html"));
}

void OpenHelp(QWidget* parent, DialogService& dialogs, const QString& appDir, Language language,
              const std::function<bool(const QUrl&)>& open) {
  const QString help = HelpFile(appDir, language);
  // A missing file is a warning, and nothing is opened.
  if (!QFileInfo::exists(help)) {
    dialogs.Message(parent, QMessageBox::Warning, QStringLiteral("Tessello"),
                    UiText::tr("找不到帮助文件：%1").arg(QDir::toNativeSeparators(help)));
    return;
  }
  // An injected `open` replaces the desktop service when set, so tests can open nothing.
  const bool opened = open ? open(QUrl::fromLocalFile(help)) : QDesktopServices::openUrl(QUrl::fromLocalFile(help));
  // When no program opens the file, the box only informs and names the file so the user can open
  // it themselves.
  if (!opened)
    dialogs.Message(parent, QMessageBox::Information, QStringLiteral("Tessello"),
                    UiText::tr("没有可以打开帮助的浏览器。帮助是一个网页文件，可以用任何浏览器打开：\n%1")
                        .arg(QDir::toNativeSeparators(help)));
}

void OpenHomePage(QWidget* parent, DialogService& dialogs) {
  // A failure here is a warning that names the address it tried.
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))))
    dialogs.Message(parent, QMessageBox::Warning, QStringLiteral("Tessello"),
                    UiText::tr("无法打开主页：") + QString::fromLatin1(kHomePage));
}

void ShowVersion(QWidget* parent, DialogService& dialogs) {
  dialogs.Message(parent, QMessageBox::Information, UiText::tr("版本"), VersionText());
}

}  // namespace tessello
