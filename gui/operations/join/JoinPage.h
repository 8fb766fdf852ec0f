#pragma once
// Tab 1, 合并: the ordered list of files to join (RunState::JoinFiles, mirrored row for row by
// Lst_data), its editing by buttons, the Delete key, the list menu and dragging, list files, drops
// from a file manager, the force option and the output.

#include "operations/common/TabPage.h"

#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;

namespace tessello {

class JoinListBox;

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

 signals:
  // MediaInfo's report of the picked file, for the side panel's property box.
  void PropertiesReported(const QString& report);

 protected:
  bool ReadyToStart() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QStringList& Files() const;
  void ShowList();
  void AppendFile(const QString& path);
  void EnableRowActions(bool up, bool down, bool others);
  void Warn(const QString& text);

  JoinListBox* list_;
  QLabel* heading_;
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
};

}  // namespace tessello
