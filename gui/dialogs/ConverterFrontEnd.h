#pragma once
// The timecode converter front end: the user picks a timecode file and an output file, the direction and the
// numbers Horlex needs, and starts Horlex hidden. The window does not wait for it: when Horlex ends, the window
// tells the user how it went and answers its opener through ConversionEnded.
#include "dialogs/SkinnedDialog.h"

#include <QString>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tessello {

class DialogService;
class Runner;
class xpcmdbutton;

class ConverterFrontEnd : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr const char* kV1ToV2 = "v1->v2";
  static constexpr const char* kV2ToV1 = "v2->v1";

  ConverterFrontEnd(Runner& runner, DialogService& dialogs, QWidget* mainWindow);

  // The numbers Horlex accepts: a positive whole frame count; a positive decimal frame rate or a fraction of two
  // positive whole numbers (30000/1001); a positive decimal tolerance.
  static bool IsFrameCount(const QString& text);
  static bool IsFrameRate(const QString& text);
  static bool IsTolerance(const QString& text);

  QLineEdit* Text1() const { return input_; }
  QLineEdit* Text2() const { return output_; }
  QLineEdit* Text3(int index) const { return numbers_[index]; }
  QComboBox* Combo1() const { return direction_; }
  xpcmdbutton* c4() const { return start_; }

  // What the buttons do, callable by tests.
  void ChooseInput();   // c2; the direction follows the file's v1 or v2 header
  void ChooseOutput();  // c3
  void ClearFields();   // c1
  void Start();         // c4

 signals:
  void ConversionStarted(const QString& commandText);
  // Horlex ended; message is its own line for that outcome.
  void ConversionEnded(int exitCode, const QString& message);

 private:
  void ApplyDirection(const QString& direction);
  void FollowFileVersion(const QString& file);
  void UpdateStartButton();
  void Report(int exitCode);
  void Refuse(const QString& text);

  Runner& runner_;
  DialogService& dialogs_;
  QLineEdit* input_;
  QLineEdit* output_;
  QLineEdit* numbers_[3];
  QComboBox* direction_;
  xpcmdbutton* start_;
  // The file names the open and save dialogs remember between choices.
  QString openName_;
  QString saveName_;
};

// Shows the converter front end over the main window (not modal), making it when it is not open; one at a time.
ConverterFrontEnd* ShowConverterFrontEnd(Runner& runner, DialogService& dialogs, QWidget* mainWindow, bool fadeIn);

}  // namespace tessello
