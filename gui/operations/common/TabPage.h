#pragma once
// What every tab page has in common, placed from the tab's layout: the clear ("-"), add-source
// ("+") and output ("......") buttons, the Start button Co1(N), the busy image Image5(N) and the two
// hidden path boxes. A tab's page derives from it: it makes its job from its controls when Start is
// pressed and extends the lock and the reset with its own controls. What a tab does when it is
// shown, when the hover colours reset or on the Delete key is the page's own hook; the main window
// knows no particular tab.

#include "operations/common/PageLayout.h"
#include "operations/common/TabJob.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace tessello {

class xpcmdbutton;
class DialogService;
class JobContext;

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

  // Hooks the main window calls without knowing the tab.
  virtual void Shown() {}                    // the tab came to the front
  virtual void ResetOptionLabels() {}        // option and check captions back to black
  virtual void DeleteKeyPressed() {}         // the Delete key, seen by the window before any control
  virtual void WindowBackgroundPressed() {}  // a mouse button went down on the window background

 signals:
  // Co1(N) was clicked.
  void StartRequested(int index);
  // The clear button was clicked; the window empties its report box and then runs Reset().
  void ClearRequested(int index);

 protected:
  JobContext& Context() const { return context_; }
  DialogService& Dialogs() const { return dialogs_; }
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
};

}  // namespace tessello
