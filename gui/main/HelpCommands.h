#pragma once
// The main menu's "其他" entries: the help document, the home page, the version box.

#include "services/Translations.h"

#include <QString>

class QWidget;

namespace tessello {

class DialogService;

// The address the "主页" entry opens.
inline constexpr const char* kHomePage = "https://tessello.org/";

// The version box's text: "Tessello 1.08", then the maker's notice.
QString VersionText();

// Opens <app>/帮助.html (帮助_en.html in English); a message box over `parent` when it cannot.
void OpenHelp(QWidget* parent, DialogService& dialogs, const QString& appDir, Language language);
void OpenHomePage(QWidget* parent, DialogService& dialogs);
void ShowVersion(QWidget* parent, DialogService& dialogs);

}  // namespace tessello
