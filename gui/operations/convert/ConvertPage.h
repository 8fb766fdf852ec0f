#pragma once
// Tab 4, "转换": one source, one output, and the boxes and options that pick the conversion (a new
// frame rate for AVI to MP4, a pixel aspect ratio, hint tracks, 3GPP).

#include "operations/common/TabPage.h"

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessello {

// Tab 4's layout table (ConvertTable.cpp).
const PageLayout& ConvertLayout();

class ConvertPage : public TabPage {
  Q_OBJECT

 public:
  ConvertPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void Reset() override;
  void ResetOptionLabels() override;
  // The source as "+" takes it, with its pixel aspect ratio.
  void TakeSource(const QString& file) override;

 protected:
  void SetInputsLocked(bool locked) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseSource();
  void ChooseOutput();
  void PaintOptionLabel(int index, bool hovered);

  std::array<QLineEdit*, 3> numbers_{};     // T1(0) frame rate, T1(1) and T1(2) the SAR
  QLineEdit* sourceRatio_ = nullptr;        // Text11
  std::array<QRadioButton*, 3> options_{};  // Option2(0..2)
  std::array<QLabel*, 3> optionLabels_{};   // La2(0..2)
  QButtonGroup* optionGroup_ = nullptr;
  QLabel* hoverCover_ = nullptr;  // Label65
  int outputEntry_ = 1;           // the output dialog's filter entry, kept between choices
};

}  // namespace tessello
