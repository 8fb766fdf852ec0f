#pragma once
// The program's three languages and the translators that bring them: English from the program's own
// translation file, Qt's own texts (file dialogs, message box buttons, context menus) in Chinese from Qt's.

#include <QString>

namespace tessello {

enum class Language { kSimplified, kTraditional, kEnglish };

// The locale the environment asks messages in: LC_ALL, else LC_MESSAGES, else LANG ("" when none is set).
QString EnvironmentLocale();
// The language a first start takes from a locale name: zh_TW, zh_HK, zh_MO Traditional, any other zh
// Simplified, anything else (en_US.UTF-8, C, "") English.
Language LanguageForLocale(const QString& locale);

// Replaces the application's translators by those of the language. Returns false when one of them could not
// be loaded (the texts then stay in Chinese, the source language).
bool UseLanguage(Language language);

// The source text a translated text came from (the text itself when no translation gave it), so that a caption
// already on screen can be shown again in another language.
QString SourceOfShown(const QString& shown);

}  // namespace tessello
