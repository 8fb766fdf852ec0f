#pragma once
// Tab 1, 合并: the ordered list of files to join (the session's join list, which Lst_data shows), its editing by
// buttons, the Delete key, the list menu and dragging, list files, drops from a file manager, the force option and the
// output.

#include "commands/MediaAnswers.h"
#include "operations/common/TabPage.h"

#include <QHash>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QStringListModel;

namespace tessello {

class JoinListBox;

// Tab 1's layout table (JoinTable.cpp).
const PageLayout& JoinLayout();

class JoinPage : public TabPage {
  Q_OBJECT

 public:
  JoinPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void LockForJob() override;
  void Unlock() override;
  void Reset() override;  // QiChu1
  void ResetOptionLabels() override;
  void DeleteKeyPressed() override;
  void WindowBackgroundPressed() override;
  // A file given from outside joins the list's end, as "+" adds it.
  void TakeSource(const QString& file) override;

  // --- the list's operations (buttons, menu entries, key) ---
  void AddFile();         // comman1
  void ChooseOutput();    // comman2
  void MoveUp();          // up, menuBGS
  void MoveDown();        // down, menuBGX
  void DeleteRow();       // Del, menuBGSC, the Delete key
  void ClearList();       // menuBGQ
  void ImportList();      // load, menuBGDR
  void ExportList();      // save, menuBGDC
  void BrowseFolder();    // menuBLLWJ
  void ShowProperties();  // menuBWJSX
  // A left press on a row, and its release onto target (the same row: a plain click).
  void PressRow(int row);
  void ReleaseRow(int source, int target);
  // Local files dropped on the list.
  void DropFiles(const QStringList& paths);
  // Replaces the list with the lines of a list file; the list stays when the file cannot be read.
  bool LoadJoinList(const QString& path);
  // Disables Del, up, down and the menu entries that act on a picked row.
  void QC();

  int JoinRow() const { return joinRow_; }
  const QString& FileFolder() const { return fileFolder_; }

  JoinListBox* List() const { return list_; }
  QMenu* ListMenu() const { return menu_; }
  QCheckBox* ForceOption() const { return force_; }

  // How a folder is opened in the desktop's file manager; tests record it instead.
  void SetFolderOpener(std::function<bool(const QString& folder)> opener) { openFolder_ = std::move(opener); }

 protected:
  bool ReadyToStart() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QStringListModel& Rows() const;
  QStringList Files() const;
  void MoveRow(int from, int to);
  void AppendFile(const QString& path);
  void EnableRowActions(bool up, bool down, bool others);
  // Marks every row as matching the first file or not; a file is asked about once, when it joins the list.
  void CheckRows();
  void Warn(const QString& text);

  JoinListBox* list_;
  QLabel* forceLabel_;
  QLabel* hoverArea_;  // Label62
  QCheckBox* force_;
  xpcmdbutton* up_;
  xpcmdbutton* down_;
  xpcmdbutton* del_;
  xpcmdbutton* load_;
  xpcmdbutton* save_;
  QMenu* menu_;
  QAction* menuBGS_;
  QAction* menuBGX_;
  QAction* menuBGSC_;
  QAction* menuBWJSX_;
  QAction* menuBLLWJ_;
  int joinRow_ = 0;
  QString fileFolder_;
  std::function<bool(const QString&)> openFolder_;
  QHash<QString, std::optional<JoinFacts>> facts_;  // by path, for the files in the list
};

}  // namespace tessello
