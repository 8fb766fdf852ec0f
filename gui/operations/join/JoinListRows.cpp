// The join list's row commands: a row pressed and released elsewhere moves there, up, down, delete and clear,
// each keeping the session's join list and the buttons that apply to the selected row in step.
#include "operations/join/JoinPage.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/join/JoinListBox.h"

#include <QLineEdit>

namespace tessello {

namespace {

// The path up to and including its last separator; empty text when it has none.
QString FolderOfPath(const QString& path) {
  const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.left(cut + 1);
}

}  // namespace

void JoinPage::MoveRow(int from, int to) {
  // The model's destination is the row before which the moved row goes, counted before the move.
  Rows().moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
  list_->setCurrentRow(-1);
}

void JoinPage::PressRow(int row) {
  const QStringList files = Files();
  if (row < 0 || row >= files.size() || files[row].isEmpty()) {
    QC();
    window()->setFocus();
    return;
  }
  EnableRowActions(true, true, true);
  SourceBox()->setText(files[row]);
  SourceBox()->show();
  fileFolder_ = FolderOfPath(files[row]);
}

void JoinPage::ReleaseRow(int source, int target) {
  const int count = Rows().rowCount();
  if (source >= 0 && source < count && target >= 0 && target < count && source != target) {
    // The dragged row lands on the target's place: after a lower row, before a higher one.
    MoveRow(source, target);
  }
  const int current = source >= 0 && target >= 0 && target < count ? target : -1;
  if (current < 0) {
    window()->setFocus();
    QC();
  } else {
    if (current == 0) {
      up_->setEnabled(false);
      menuBGS_->setEnabled(false);
    }
    if (current == count - 1) {
      down_->setEnabled(false);
      menuBGX_->setEnabled(false);
    }
  }
  joinRow_ = current;
  // The picked row stays highlighted while the row commands apply to it.
  list_->setCurrentRow(del_->isEnabled() ? current : -1);
}

void JoinPage::MoveUp() {
  list_->setFocus();
  int current = joinRow_;
  if (current > 0 && current < Rows().rowCount()) {
    MoveRow(current, current - 1);
    --current;
  }
  if (current <= 0) {
    up_->setEnabled(false);
    menuBGS_->setEnabled(false);
  }
  joinRow_ = current;
  list_->setCurrentRow(current);
  if (current >= 0) {
    down_->setEnabled(true);
    menuBGX_->setEnabled(true);
  }
}

void JoinPage::MoveDown() {
  list_->setFocus();
  const int count = Rows().rowCount();
  int current = joinRow_;
  if (current >= 0 && current < count - 1) {
    MoveRow(current, current + 1);
    ++current;
  }
  if (current >= count - 1) {
    down_->setEnabled(false);
    menuBGX_->setEnabled(false);
  }
  joinRow_ = current;
  list_->setCurrentRow(current);
  if (current >= 0) {
    up_->setEnabled(true);
    menuBGS_->setEnabled(true);
  }
}

void JoinPage::DeleteRow() {
  window()->setFocus();
  const int row = joinRow_;
  if (row >= 0 && row < Rows().rowCount()) Rows().removeRows(row, 1);
  QC();
  SourceBox()->clear();
  SourceBox()->hide();
  joinRow_ = row >= 0 ? row - 1 : -1;
  list_->setCurrentRow(-1);
}

void JoinPage::ClearList() {
  Shared().SetJoinFiles({});
  list_->setCurrentRow(-1);
  QC();
  joinRow_ = -1;
  SourceBox()->clear();
  SourceBox()->hide();
}

}  // namespace tessello
