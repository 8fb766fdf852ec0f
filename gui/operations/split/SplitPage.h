#pragma once
// Tab 0, 分割: one MP4 file cut into pieces by size, by duration, by chapter or as one time range.
// Choosing the source reads its chapters into <app>/chapterB.txt; the chapter-table button loads them
// into the page's chapter table and asks for the chapter picker, whose answer comes back through
// ChapterChosen.

#include "operations/common/TabPage.h"

#include <array>

class QButtonGroup;
class QRadioButton;

namespace tessello {

// Tab 0's layout table (SplitTable.cpp).
const PageLayout& SplitLayout();

class SplitPage : public TabPage {
  Q_OBJECT

 public:
  SplitPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void LockForJob() override;
  void Unlock() override;
  void Reset() override;
  void ResetOptionLabels() override;

  // The source's chapters, as the picker lists them and a chapter job cuts them.
  ChapterTable& Chapters() { return chapters_; }

  // How long the chapter-table button waits before the picker shows (the list is read meanwhile).
  void SetPickerDelay(int milliseconds) { pickerDelayMs_ = milliseconds; }

  // The picker's answer: "all" or a 1-based chapter number; selects the chapter mode.
  void ChapterChosen(const QString& choice) override;
  // Loads <app>/chapterB.txt into the chapter table and, after the delay, asks for the picker. While
  // the chapters of a new source are still being read, the picker waits for them.
  void OpenChapterPicker();

  // The source as "+" takes it: its size, duration and chapters are read.
  void TakeSource(const QString& file) override;

 protected:
  void SetInputsLocked(bool locked) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpTimeBoxes();
  void ChooseSource();
  void ChooseOutput();
  void ClearBoxes();
  void SelectNoMode();
  void ShowChapterButton(bool pressed);
  void ShowPicker();

  std::array<QLineEdit*, 10> te3_{};
  QRadioButton* option9_ = nullptr;   // by size
  QRadioButton* option10_ = nullptr;  // by duration
  QRadioButton* option11_ = nullptr;  // range
  QRadioButton* option12_ = nullptr;  // by chapter
  QButtonGroup* modes_ = nullptr;
  QLabel* label48_ = nullptr;  // source size
  QLabel* label49_ = nullptr;  // source duration
  QLabel* ctn_ = nullptr;      // chapter choice
  QLabel* chaptergy_ = nullptr;
  QLabel* chapterLab_ = nullptr;
  ChapterTable chapters_;         // the source's chapters, as the picker lists them
  bool jobRan_ = false;           // a job locked the tab: its reset puts the placeholders back
  bool readingChapters_ = false;  // the chapter script of the new source is still running
  bool pickerWaiting_ = false;
  int pickerDelayMs_ = 1000;
};

}  // namespace tessello
