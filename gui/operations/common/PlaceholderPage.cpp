/*
 * Gives a tab with no controls of its own a working "+" and "......". A chosen file becomes the
 * shared current source and fills the source box, and a chosen folder fills the output box; once
 * both hold text, the base page shows Start. The job always refuses, so RunJob returns kRefused
 * with this text before any step runs.
 */
#include "operations/common/PlaceholderPage.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunState.h"
#include "services/DialogService.h"
#include "services/OutputFolder.h"

#include <QLineEdit>

namespace tessello {

namespace {

// Refuses at Start: nothing runs and nothing is announced.
class NotBuiltJob final : public TabJob {
 public:
  QString Refusal(const JobContext&) const override {
    return QStringLiteral("这个标签页的功能还没有完成，本次没有运行任何工具，输入保持不变。");
  }
  void RunSteps(JobRun&) override {}
};

}  // namespace

PlaceholderPage::PlaceholderPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(layout, context, dialogs, parent) {
  connect(AddButton(), &xpcmdbutton::Click, this, &PlaceholderPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &PlaceholderPage::ChooseOutput);
}

std::unique_ptr<TabJob> PlaceholderPage::MakeJob() { return std::make_unique<NotBuiltJob>(); }

void PlaceholderPage::ChooseSource() {
  const QString file = Dialogs().OpenFile(this, QString(), QStringLiteral("所有文件(*.*)|*.*"));
  // A cancelled dialog gives empty text, and returning here keeps the previous source, box and
  // shared current source as they were.
  if (file.isEmpty()) return;
  Context().State().CurrentSource = file;
  ShowPath(SourceBox(), file);
}

void PlaceholderPage::ChooseOutput() {
  const QString folder = BrowseOutputFolder(Dialogs(), this);
  // On a cancel the output box keeps its earlier folder.
  if (folder.isEmpty()) return;
  ShowPath(OutputBox(), folder);
}

}  // namespace tessello
