#pragma once
// What every tab page has in common, built from the tab's layout: the clear ("-"), add-source ("+") and
// output ("......") buttons, the Start button Co1(N), the busy image Image5(N), the two hidden path boxes,
// and then the page's own controls from the layout's table. A tab's page derives from it: it wires its
// controls, makes its job from them when Start is pressed and extends the lock and the reset. What a tab
// does when it is shown, when the hover colours reset or on the Delete key is the page's own hook; what it
// asks of the window goes through the signals below. The main window knows no particular tab.

#include "controls/ControlTable.h"
#include "operations/common/ChapterTable.h"
#include "operations/common/PageLayout.h"
#include "operations/common/SourceFacts.h"
#include "operations/common/TabJob.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace tessello {

class xpcmdbutton;
class DialogService;
class JobContext;
class Session;

class TabPage : public QWidget {
  Q_OBJECT

 public:
  TabPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  int Index() const { return layout_.index; }
  const PageLayout& Layout() const { return layout_; }

  xpcmdbutton* ClearButton() const { return clear_; }
  xpcmdbutton* AddButton() const { return add_; }
  xpcmdbutton* OutputButton() const { return output_; }
  xpcmdbutton* StartButton() const { return start_; }  // Co1(N)
  QLabel* BusyImage() const { return busy_; }          // Image5(N)
  QLineEdit* SourceBox() const { return sourceBox_; }
  QLineEdit* OutputBox() const { return outputBox_; }

  // Reads the page's inputs into the job's record. Called when Start is pressed, before the lock.
  virtual std::unique_ptr<TabJob> MakeJob() = 0;

  // The page's share of LockTab: text inputs locked, Start hidden, the three buttons disabled, the
  // path boxes hidden.
  virtual void LockForJob();
  // The tab's reset (QiChu0 to QiChu5): back to idle. Pages extend it with their own controls.
  virtual void Reset();
  // After a cancelled job: the lock undone, every input as the user set it, Start shown again.
  virtual void Unlock();

  // The tab was selected: the shared file dialogs forget their names, then the page's own hook runs.
  void Select();

  // A file given from outside (the program opened with it) becomes the tab's source, as if "+" had chosen it.
  virtual void TakeSource(const QString& file);

  // Hooks the main window calls without knowing the tab.
  virtual void Shown() {}                    // the tab came to the front
  virtual void ResetOptionLabels() {}        // option and check captions back to black
  virtual void DeleteKeyPressed() {}         // the Delete key, seen by the window before any control
  virtual void WindowBackgroundPressed() {}  // a mouse button went down on the window background
  virtual void ChapterChosen(const QString& choice) { (void)choice; }  // the chapter picker's answer

 signals:
  // Co1(N) was clicked.
  void StartRequested(int index);
  // The clear button was clicked; the window empties its report box and then runs Reset().
  void ClearRequested(int index);
  // What a page may ask of the window: a report for the side panel, the chapter editor, the timecode
  // converter, the chapter picker over this table (its answer comes back through ChapterChosen).
  void PropertiesReported(const QString& report);
  void ChapterEditorRequested();
  void ConverterRequested();
  void ChapterPickerRequested(const tessello::ChapterTable& table);

 protected:
  JobContext& Context() const { return context_; }
  Session& Shared() const;
  DialogService& Dialogs() const { return dialogs_; }
  // What the pages learn about a chosen file; the tools that answer run there, never in a page.
  SourceFacts Facts() const { return SourceFacts(context_); }
  // One of the page's own controls, made from its table.
  template <class T>
  T* Control(const QString& name) const {
    return controls_.Get<T>(name);
  }
  template <class T>
  T* Control(const char* name) const {
    return controls_.Get<T>(name);
  }

  // The tabs' shared open dialog (the "+" buttons) and save dialog (the "......" buttons that name a file).
  // The filter is given without its "All files" entry, which every filter ends with. kLastName: a cancel
  // gives back the name the dialog returned last (empty after a tab selection or reset); kEmptied: the
  // dialog is emptied first, so a cancel gives empty text.
  enum class OnCancel { kLastName, kEmptied };
  QString AskOpen(const QString& filter, OnCancel onCancel);
  QString AskSave(const QString& filter, OnCancel onCancel);
  // The save dialog in its open form, for an output that may not exist yet (see DialogService::OutputFile).
  QString AskOutput(const QString& filter, int* entry, OnCancel onCancel);
  static QString WithAllFiles(const QString& filter);
  // True when the job has what it needs to start; by default a source and an output.
  virtual bool ReadyToStart() const;
  // Shows Co1(N) exactly when ReadyToStart holds.
  void UpdateStartButton();
  // Puts a chosen path into a path box and shows the box (empty text hides it).
  void ShowPath(QLineEdit* box, const QString& path);
  // Locks or unlocks the page's text inputs (the path boxes here; pages add their own).
  virtual void SetInputsLocked(bool locked);

 private:
  const PageLayout& layout_;
  JobContext& context_;
  DialogService& dialogs_;
  xpcmdbutton* clear_;
  xpcmdbutton* add_;
  xpcmdbutton* output_;
  xpcmdbutton* start_;
  QLabel* busy_;
  QLineEdit* sourceBox_;
  QLineEdit* outputBox_;
  BuiltControls controls_;
};

}  // namespace tessello
