#pragma once
// A tab page whose own controls and job are not built yet: the user can choose a source and an
// output, and Start says plainly that this tab runs nothing yet. The real pages replace it tab by tab.

#include "operations/common/TabPage.h"

namespace tessello {

class PlaceholderPage : public TabPage {
  Q_OBJECT

 public:
  PlaceholderPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;

 private:
  void ChooseSource();
  void ChooseOutput();
};

}  // namespace tessello
