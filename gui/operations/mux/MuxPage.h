#pragma once
// Tab 3 "封装": the video, frame rate, two audio, delay, subtitle, chapter and timecode boxes, filled by
// one "+" that routes each file by its extension (and a text file by its first line), the output
// chooser, and the buttons that open the subtitle editor, the chapter editor and the timecode converter.

#include "operations/common/TabPage.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessello {

// Tab 3's layout table (MuxTable.cpp).
const PageLayout& MuxLayout();

// Command1 and Command2 ask the window for the chapter editor and the timecode converter.
class MuxPage : public TabPage {
  Q_OBJECT

 public:
  MuxPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void Reset() override;  // QiChu3

  QLineEdit* TextT1(int i) const { return textT1_.at(static_cast<size_t>(i)); }
  QComboBox* Combo1() const { return combo1_; }
  QToolButton* UpDownUp() const { return up_; }
  QToolButton* UpDownDown() const { return down_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }

  // Routes a file as "+" does (the dialog's answer, or a file given by a test).
  void AddFile(const QString& file);
  void TakeSource(const QString& file) override { AddFile(file); }
  // The spinner's two arrows.
  void DelayUp();
  void DelayDown();

 protected:
  bool ReadyToStart() const override;
  void SetInputsLocked(bool locked) override;

 private:
  void ChooseFile();
  void ChooseOutput();
  void SendTabKey();
  void StartSubtitleEditor();
  void ShowSecondAudio(bool shown);

  std::array<QLineEdit*, 7> textT1_{};
  QComboBox* combo1_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
};

}  // namespace tessello
