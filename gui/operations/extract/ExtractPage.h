#pragma once
// Tab 2, "抽出": one MP4 source, an output folder, a remove choice (video or audio) and nine extract
// options, each option beside its caption label La1(k), which darkens while the mouse is over the
// option. Label58 warns when the first video and first audio tracks differ by a second or more.

#include "operations/common/TabPage.h"
#include "operations/extract/ExtractRecord.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace tessello {

// Tab 2's layout table (ExtractTable.cpp).
const PageLayout& ExtractLayout();

class ExtractPage final : public TabPage {
  Q_OBJECT

 public:
  ExtractPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void Reset() override;  // QiChu2
  void ResetOptionLabels() override;
  // The source as "+" takes it, with the warning when its video and audio lengths differ.
  void TakeSource(const QString& file) override;

  // The values Start would read now.
  ExtractRecord Record() const;

  QLabel* DurationWarning() const { return warning_; }  // Label58
  QRadioButton* RemoveOption(int k) const { return remove_.at(k); }
  QCheckBox* ExtractCheck(int k) const { return extract_.at(k); }
  QLabel* Caption(int k) const { return captions_.at(k); }  // La1(k)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ChooseSource();
  void ChooseOutput();
  void ShowDurationWarning(const QString& source);

  QLabel* warning_;
  QLabel* background_;  // Label64
  QButtonGroup* removeGroup_;
  QList<QRadioButton*> remove_;
  QList<QCheckBox*> extract_;
  QList<QLabel*> captions_;
};

}  // namespace tessello
