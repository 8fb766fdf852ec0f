/*
 * Builds the controls every tab shares from the tab's layout and runs them through the life cycle
 * the window drives: LockForJob while a job runs, then Reset back to idle or Unlock after a
 * cancel. Start is visible only while ReadyToStart holds, and ShowPath and Unlock re-check it each
 * time. The three dialog helpers keep their remembered names in the Session, shared with every
 * other tab; Select and Reset empty them.
 */
#include "operations/common/TabPage.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "services/DialogService.h"
#include "services/TextFiles.h"
#include "services/UiText.h"

#include <QLabel>
#include <QLineEdit>

namespace tessello {

TabPage::TabPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent)
    : QWidget(parent), layout_(layout), context_(context), dialogs_(dialogs) {
  setObjectName(QStringLiteral("picTab(%1)").arg(layout.index));
  setAutoFillBackground(true);
  // The page is a control of its own: mouse input on it is not input on the window background (which
  // resets the hover colours and opens the main popup menu).
  setAttribute(Qt::WA_NoMousePropagation);

  // Each cast relies on the layout row building the widget type named here.
  clear_ = static_cast<xpcmdbutton*>(BuildControl(this, layout.clear));
  add_ = static_cast<xpcmdbutton*>(BuildControl(this, layout.add));
  output_ = static_cast<xpcmdbutton*>(BuildControl(this, layout.output));
  start_ = static_cast<xpcmdbutton*>(BuildControl(this, layout.start));
  busy_ = static_cast<QLabel*>(BuildControl(this, layout.busy));
  sourceBox_ = static_cast<QLineEdit*>(BuildControl(this, layout.sourceBox));
  outputBox_ = static_cast<QLineEdit*>(BuildControl(this, layout.outputBox));
  controls_ = BuildControls(this, layout.rows);

  // The signals carry the page's index, so the window can act on this tab without knowing its
  // type.
  connect(start_, &xpcmdbutton::Click, this, [this] { emit StartRequested(Index()); });
  connect(clear_, &xpcmdbutton::Click, this, [this] { emit ClearRequested(Index()); });
}

void TabPage::LockForJob() {
  SetInputsLocked(true);
  start_->hide();
  clear_->setEnabled(false);
  add_->setEnabled(false);
  output_->setEnabled(false);
  sourceBox_->hide();
  outputBox_->hide();
}

void TabPage::Reset() {
  clear_->setEnabled(true);
  add_->setEnabled(true);
  output_->setEnabled(true);
  SetInputsLocked(false);
  // With both boxes emptied, the default ReadyToStart is false, so hiding Start here matches what
  // UpdateStartButton would do.
  sourceBox_->clear();
  sourceBox_->hide();
  outputBox_->clear();
  outputBox_->hide();
  start_->hide();
  // The current source and the dialog names live in the shared Session, so resetting one tab
  // empties them for every tab.
  Shared().CurrentSource.clear();
  Shared().ForgetDialogNames();
  cleartxt(context_.ScratchPath(QStringLiteral("Info.txt")));
}

void TabPage::Unlock() {
  clear_->setEnabled(true);
  add_->setEnabled(true);
  output_->setEnabled(true);
  SetInputsLocked(false);
  // A box comes back only if it holds text. Start then follows ReadyToStart, so a job cancelled
  // with both paths set shows Start again.
  sourceBox_->setVisible(!sourceBox_->text().isEmpty());
  outputBox_->setVisible(!outputBox_->text().isEmpty());
  UpdateStartButton();
}

void TabPage::Select() {
  Shared().ForgetDialogNames();
  Shown();
}

void TabPage::TakeSource(const QString& file) {
  Shared().CurrentSource = file;
  ShowPath(sourceBox_, file);
}

Session& TabPage::Shared() const { return context_.State(); }

QString TabPage::WithAllFiles(const QString& filter) {
  return filter + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*");
}

QString TabPage::AskOpen(const QString& filter, OnCancel onCancel) {
  QString& remembered = Shared().OpenDialogName;
  // kEmptied clears the shared name first, so a cancel returns empty. kLastName makes a cancel
  // return the last name returned since the last tab selection or reset.
  if (onCancel == OnCancel::kEmptied) remembered.clear();
  if (const QString chosen = dialogs_.OpenFile(this, QString(), WithAllFiles(filter)); !chosen.isEmpty())
    remembered = chosen;
  return remembered;
}

QString TabPage::AskSave(const QString& filter, OnCancel onCancel) {
  QString& remembered = Shared().SaveDialogName;
  if (onCancel == OnCancel::kEmptied) remembered.clear();
  if (const QString chosen = dialogs_.SaveFile(this, QString(), WithAllFiles(filter)); !chosen.isEmpty())
    remembered = chosen;
  return remembered;
}

QString TabPage::AskOutput(const QString& filter, int* entry, OnCancel onCancel) {
  // Shares SaveDialogName with AskSave, so a name returned here is what a later AskSave cancel
  // gives back, and the reverse.
  QString& remembered = Shared().SaveDialogName;
  if (onCancel == OnCancel::kEmptied) remembered.clear();
  if (const QString chosen = dialogs_.OutputFile(this, QString(), WithAllFiles(filter), entry); !chosen.isEmpty())
    remembered = chosen;
  return remembered;
}

bool TabPage::ReadyToStart() const { return !sourceBox_->text().isEmpty() && !outputBox_->text().isEmpty(); }

void TabPage::UpdateStartButton() { start_->setVisible(ReadyToStart()); }

void TabPage::ShowPath(QLineEdit* box, const QString& path) {
  box->setText(path);
  // A box whose layout row has width 0 is never shown. It still holds the path, so ReadyToStart
  // and a page's MakeJob read it as usual.
  const bool placed = (box == sourceBox_ ? layout_.sourceBox : layout_.outputBox).width > 0;
  box->setVisible(!path.isEmpty() && placed);
  UpdateStartButton();
}

void TabPage::SetInputsLocked(bool locked) {
  sourceBox_->setReadOnly(locked);
  outputBox_->setReadOnly(locked);
}

}  // namespace tessello
