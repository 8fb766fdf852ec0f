#pragma once

#include <QString>

#include <optional>

namespace tessello {

// The six user preferences kept in <app>/Setting.ini, section [Setting].
// Every getter reads the file afresh and judges its key by itself: a missing,
// empty or unconvertible value counts as the key's default. Every setter writes
// its key at once (there is no separate save); a failed write is lost quietly,
// but the setters return false so that a caller may tell.
class Settings {
 public:
  static constexpr const char* kFileName = "Setting.ini";
  static constexpr const char* kSection = "Setting";
  static constexpr const char* kTouMin = "TouMin";
  static constexpr const char* kQianDuan = "QianDuan";
  static constexpr const char* kTuoPan = "TuoPan";
  static constexpr const char* kFanjian = "Fanjian";
  static constexpr const char* kDanRu = "DanRu";
  static constexpr const char* kPlayercPath = "PlayercPath";

  static constexpr int kDefaultTouMin = 4;  // 90 % opacity
  static constexpr int kMinTouMin = 1;
  static constexpr int kMaxTouMin = 5;

  // appDir: the program folder, without a trailing separator.
  explicit Settings(const QString& appDir);

  QString filePath() const { return file_; }

  // Any key, as text ("" when missing); values are cut to 254 bytes.
  QString read(const QString& key) const;
  bool write(const QString& key, const QString& value);

  // Opacity level 1 (60 %) to 5 (100 %); anything else reads as 4.
  int touMin() const;
  bool setTouMin(int level);

  // The switches are on only when the stored value converts to exactly 1.
  bool qianDuan() const;  // keep the main window on top
  bool setQianDuan(bool on);
  bool tuoPan() const;  // minimise to the tray
  bool setTuoPan(bool on);
  bool fanjian() const;  // captions in Traditional Chinese
  bool setFanjian(bool traditional);
  bool danRu() const;  // fade-in of the secondary windows
  bool setDanRu(bool on);

  QString playercPath() const;
  bool setPlayercPath(const QString& path);

  // The whole number a stored value stands for: white space around it is
  // ignored, anything else (letters, a fraction, an empty value) is no number.
  static std::optional<int> wholeNumber(const QString& value);

 private:
  bool readSwitch(const char* key) const;
  bool writeSwitch(const char* key, bool on);

  QString file_;
};

}  // namespace tessello
