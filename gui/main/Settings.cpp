#include "main/Settings.h"

#include "main/PrivateProfile.h"

namespace tessello {

Settings::Settings(const QString& appDir) : file_(appDir + QLatin1Char('/') + QLatin1String(kFileName)) {}

QString Settings::read(const QString& key) const {
  return readProfileString(file_, QLatin1String(kSection), key);
}

bool Settings::write(const QString& key, const QString& value) {
  return writeProfileString(file_, QLatin1String(kSection), key, value);
}

std::optional<int> Settings::wholeNumber(const QString& value) {
  const QString trimmed = value.trimmed();
  bool ok = false;
  const int number = trimmed.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

int Settings::touMin() const {
  const auto level = wholeNumber(read(QLatin1String(kTouMin)));
  if (!level || *level < kMinTouMin || *level > kMaxTouMin) return kDefaultTouMin;
  return *level;
}

bool Settings::setTouMin(int level) {
  return write(QLatin1String(kTouMin), QString::number(level));
}

bool Settings::readSwitch(const char* key) const { return wholeNumber(read(QLatin1String(key))) == 1; }

bool Settings::writeSwitch(const char* key, bool on) {
  return write(QLatin1String(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::qianDuan() const { return readSwitch(kQianDuan); }
bool Settings::setQianDuan(bool on) { return writeSwitch(kQianDuan, on); }
bool Settings::tuoPan() const { return readSwitch(kTuoPan); }
bool Settings::setTuoPan(bool on) { return writeSwitch(kTuoPan, on); }
bool Settings::fanjian() const { return readSwitch(kFanjian); }
bool Settings::setFanjian(bool traditional) { return writeSwitch(kFanjian, traditional); }
bool Settings::danRu() const { return readSwitch(kDanRu); }
bool Settings::setDanRu(bool on) { return writeSwitch(kDanRu, on); }

QString Settings::playercPath() const { return read(QLatin1String(kPlayercPath)); }
bool Settings::setPlayercPath(const QString& path) { return write(QLatin1String(kPlayercPath), path); }

}  // namespace tessello
