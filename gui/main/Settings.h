#pragma once

#include "services/Translations.h"

#include <QString>

#include <optional>

namespace tessello {

// The six user preferences kept in Setting.ini, section [Setting], in the folder
// ProgramFolders chooses (<app> only when the program folder is private to the user).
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
  // "en" for English; anything else leaves the language to Fanjian, which stays a valid 0 or 1 for a
  // program that knows only the two Chinese scripts.
  static constexpr const char* kLanguage = "Language";

  static constexpr int kDefaultTouMin = 4;  // 90 % opacity
  static constexpr int kMinTouMin = 1;
  static constexpr int kMaxTouMin = 5;

  // appDir: the program folder, without a trailing separator.
  explicit Settings(const QString& folder);

  QString FilePath() const { return file_; }
  // False before the first start has written anything (and while the name holds no regular file).
  bool Exists() const;

  // Any key, as text ("" when missing); a value reads back as it was written.
  QString Read(const QString& key) const;
  bool Write(const QString& key, const QString& value);
  // False for a value that every write refuses: one with a line break or NUL.
  static bool Storable(const QString& value);

  // Opacity level 1 (60 %) to 5 (100 %); anything else reads as 4.
  int TouMin() const;
  bool SetTouMin(int level);

  // The switches are on only when the stored value converts to exactly 1.
  bool QianDuan() const;  // keep the main window on top
  bool SetQianDuan(bool on);
  bool TuoPan() const;  // minimise to the tray
  bool SetTuoPan(bool on);
  bool Fanjian() const;  // captions in Traditional Chinese
  bool SetFanjian(bool traditional);
  Language StoredLanguage() const;
  bool SetLanguage(Language language);
  bool DanRu() const;  // fade-in of the secondary windows
  bool SetDanRu(bool on);

  QString PlayercPath() const;
  bool SetPlayercPath(const QString& path);

  // The whole number a stored value stands for: white space around it is
  // ignored, anything else (letters, a fraction, an empty value) is no number.
  static std::optional<int> WholeNumber(const QString& value);

 private:
  bool ReadSwitch(const char* key) const;
  bool WriteSwitch(const char* key, bool on);

  QString file_;
};

}  // namespace tessello
