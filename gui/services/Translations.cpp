/*
 * Chooses and installs the application's translators and keeps a shared, mutex-guarded map from
 * each translated text back to its source, so texts on screen can be translated again. UseLanguage
 * removes the current translators before installing the new one; the map is never cleared, so
 * texts translated under an earlier language still resolve.
 */
#include "services/Translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QMutex>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tessello {

namespace {

struct Remembered {
  QMutex lock;
  QHash<QString, QString> sources;  // translated text -> its source
};

Remembered& Memory() {
  static Remembered memory;
  return memory;
}

// A translator that also remembers where each of its translations came from.
class RememberingTranslator final : public QTranslator {
 public:
  // Only texts this translator translated are recorded; a later source giving the same translation
  // replaces the earlier entry.
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    const QString shown = QTranslator::translate(context, source, disambiguation, n);
    if (!shown.isEmpty()) {
      Remembered& memory = Memory();
      const QMutexLocker locker(&memory.lock);
      memory.sources.insert(shown, QString::fromUtf8(source));
    }
    return shown;
  }
};

// QCoreApplication does not own installed translators, so this list keeps each one alive while it
// is installed.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

bool Install(const QString& name, const QString& folder) {
  auto translator = std::make_unique<RememberingTranslator>();
  // A file that fails to load is dropped here and nothing is installed.
  if (!translator->load(name, folder)) return false;
  QCoreApplication::installTranslator(translator.get());
  Installed().push_back(std::move(translator));
  return true;
}

}  // namespace

QString EnvironmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return {};
}

Language LanguageForLocale(const QString& locale) {
  // Example: "zh_HK.UTF-8" gives Traditional, "zh_CN" or "zh" Simplified.
  if (!locale.startsWith(QLatin1String("zh"))) return Language::kEnglish;
  for (const char* region : {"zh_TW", "zh_HK", "zh_MO"})
    if (locale.startsWith(QLatin1String(region))) return Language::kTraditional;
  return Language::kSimplified;
}

bool UseLanguage(Language language) {
  // Each translator is removed from the application before the list frees it.
  for (const std::unique_ptr<QTranslator>& translator : Installed())
    QCoreApplication::removeTranslator(translator.get());
  Installed().clear();
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  switch (language) {
    case Language::kEnglish:  // Qt's own texts are English already
      return Install(QStringLiteral("tessello_en"), QStringLiteral(":/translations"));
    case Language::kSimplified:
      return Install(QStringLiteral("qtbase_zh_CN"), qtFolder);
    case Language::kTraditional:
      return Install(QStringLiteral("qtbase_zh_TW"), qtFolder);
  }
  // Reached only for a value outside the enumeration.
  return false;
}

QString SourceOfShown(const QString& shown) {
  Remembered& memory = Memory();
  const QMutexLocker locker(&memory.lock);
  return memory.sources.value(shown, shown);
}

}  // namespace tessello
