#pragma once
// What the tabs share for the whole run, and nothing else: the current source, the join list and the names the
// tabs' two file dialogs remember. The main window owns one and lends it to every page through JobContext;
// what only one tab needs lives in that tab.

#include <QString>
#include <QStringList>
#include <QStringListModel>

namespace tessello {

class Session {
 public:
  // The file most recently chosen as a source on any tab or dropped onto the join list; the side panel reports
  // on it, and every tab reset empties it.
  QString CurrentSource;

  // The join tab's files, in join order; the join list shows this model.
  QStringListModel& JoinList() { return joinList_; }
  QStringList JoinFiles() const { return joinList_.stringList(); }
  void SetJoinFiles(const QStringList& files) { joinList_.setStringList(files); }

  // The tabs share one open dialog and one save dialog, and each remembers the last name it returned: a
  // cancelled dialog that was not emptied first gives that name back. Selecting or resetting a tab empties both.
  QString OpenDialogName;
  QString SaveDialogName;
  void ForgetDialogNames() {
    OpenDialogName.clear();
    SaveDialogName.clear();
  }

 private:
  QStringListModel joinList_;
};

}  // namespace tessello
