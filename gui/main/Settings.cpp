/*
 * Every key lives in the one section kSection of file_ and goes through readProfileString and
 * writeProfileString. Getters turn the raw text into a typed value, falling back to a default.
 * Switches and levels go through WholeNumber. Language combines two keys, Language and Fanjian.
 */
#include "main/Settings.h"

#include "main/PrivateProfile.h"

#include <QFile>

#include <sys/stat.h>

namespace tessello {

Settings::Settings(const QString& folder) : file_(folder + QLatin1Char('/') + QLatin1String(kFileName)) {}

bool Settings::Exists() const {
  // Only a file that could be read counts: a link or a FIFO under the name is no earlier start.
  struct stat status {};
  // lstat does not follow a link, so a link to a regular file still counts as absent.
  return ::lstat(QFile::encodeName(file_).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString Settings::Read(const QString& key) const { return readProfileString(file_, QLatin1String(kSection), key); }

bool Settings::Write(const QString& key, const QString& value) {
  return writeProfileString(file_, QLatin1String(kSection), key, value);
}

bool Settings::Storable(const QString& value) { return profileValueStorable(value); }

std::optional<int> Settings::WholeNumber(const QString& value) {
  // For example, " 3 " trims to "3" and converts. "3.5", "0x3", "" or a number beyond int's range
  // make toInt fail, which gives nullopt.
  const QString trimmed = value.trimmed();
  bool ok = false;
  const int number = trimmed.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

int Settings::TouMin() const {
  const auto level = WholeNumber(Read(QLatin1String(kTouMin)));
  // For example, a stored "7" or "abc" reads as kDefaultTouMin (4), and a stored "5" reads as 5.
  if (!level || *level < kMinTouMin || *level > kMaxTouMin) return kDefaultTouMin;
  return *level;
}

bool Settings::SetTouMin(int level) { return Write(QLatin1String(kTouMin), QString::number(level)); }

// nullopt never equals 1, so a missing or unconvertible value is off. A stored " 1" or "01" is on,
// and "true" is off.
bool Settings::ReadSwitch(const char* key) const { return WholeNumber(Read(QLatin1String(key))) == 1; }

bool Settings::WriteSwitch(const char* key, bool on) {
  return Write(QLatin1String(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::QianDuan() const { return ReadSwitch(kQianDuan); }
bool Settings::SetQianDuan(bool on) { return WriteSwitch(kQianDuan, on); }
bool Settings::TuoPan() const { return ReadSwitch(kTuoPan); }
bool Settings::SetTuoPan(bool on) { return WriteSwitch(kTuoPan, on); }
bool Settings::Fanjian() const { return ReadSwitch(kFanjian); }
bool Settings::SetFanjian(bool traditional) { return WriteSwitch(kFanjian, traditional); }
Language Settings::StoredLanguage() const {
  // The match is exact after trimming, so "EN" or "english" falls through to the Chinese scripts.
  if (Read(QLatin1String(kLanguage)).trimmed() == QLatin1String("en")) return Language::kEnglish;
  return Fanjian() ? Language::kTraditional : Language::kSimplified;
}

bool Settings::SetLanguage(Language language) {
  if (language == Language::kEnglish) {
    // Fanjian keeps the last Chinese script, written as 0 or 1 whatever it held before.
    return SetFanjian(Fanjian()) && Write(QLatin1String(kLanguage), QStringLiteral("en"));
  }
  // Both Chinese scripts store "zh" and leave the choice of script to Fanjian.
  return SetFanjian(language == Language::kTraditional) && Write(QLatin1String(kLanguage), QStringLiteral("zh"));
}

bool Settings::DanRu() const { return ReadSwitch(kDanRu); }
bool Settings::SetDanRu(bool on) { return WriteSwitch(kDanRu, on); }

QString Settings::PlayercPath() const { return Read(QLatin1String(kPlayercPath)); }
bool Settings::SetPlayercPath(const QString& path) { return Write(QLatin1String(kPlayercPath), path); }

}  // namespace tessello
