#pragma once
// The main menu's "其他" entries: the help document, the home page, the version box.

#include "services/Translations.h"

#include <QString>

#include <functional>

class QUrl;

class QWidget;

namespace tessello {

class DialogService;

// The address the "主页" entry opens.
inline constexpr const char* kHomePage = "https://tessello.org/";

// The version box's text: "Tessello 1.08", then the maker's notice.
QString VersionText();

// The help document in the language: <app>/帮助.html, or <app>/help_en.html in English.
QString HelpFile(const QString& appDir, Language language);
// Opens the help document with the desktop's browser (or `open`, for tests). When it is missing, or no browser
// can show it, a message box over `parent` says so and names the file.
void OpenHelp(QWidget* parent, DialogService& dialogs, const QString& appDir, Language language,
              const std::function<bool(const QUrl&)>& open = {});
void OpenHomePage(QWidget* parent, DialogService& dialogs);
void ShowVersion(QWidget* parent, DialogService& dialogs);

}  // namespace tessello
