#pragma once
// The main window's side panel Picture1: the player row (choose the player cmdbutton2, play xpcmdbutton2, the
// player's path sText), the properties button xpcmdbutton1, the report box Texx under its caption Lab1(44),
// and the console switch Check1(0) with its caption La3(0), which sends the jobs' command lines and their
// tools' text to the console window.

#include <QObject>
#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tessello {

class ConsoleWindow;
class DialogService;
class JobContext;
class JobFrame;
class ReportBox;
class Runner;
class Settings;
class xpcmdbutton;

class SidePanel : public QObject {
  Q_OBJECT
 public:
  // The panel is made on `window`, which is also the parent of its message boxes and of the console.
  SidePanel(QWidget& window, Runner& runner, DialogService& dialogs, Settings& settings, JobContext& context);

  // The report box gives the focus on to this widget (the first page).
  void SetFocusTarget(QWidget* target);
  // The console follows the jobs of the frame while the switch is on.
  void FollowJobs(JobFrame& frame);

  // The player button: asks for the media player and stores its path.
  void ChoosePlayer();
  // The play button: the stored player with the current source as its one argument, or the desktop's own
  // application when no player is chosen.
  void Play();
  // The properties button: MediaInfo's report of the current source into Texx and <scratch>/Info.txt.
  void ShowProperties();
  // The job log in the report box, newest job last.
  void ShowJobLog();
  void ShowReport(const QString& report);
  // The stored player's path, shown once chosen.
  void SetPlayerPath(const QString& path);
  // The console switch's caption back to black.
  void ResetOptionLabel();
  // The console window; made on first use.
  ConsoleWindow* Console();
  // The report box's caption Lab1(44): what the box shows.
  QLabel* Caption() const { return caption_; }

  QLabel* Picture1() const { return picture1_; }
  ReportBox* Texx() const { return texx_; }
  QCheckBox* Check1() const { return check1_; }
  QLabel* La3() const { return la3_; }
  QLineEdit* sText() const { return sText_; }
  xpcmdbutton* cmdbutton2() const { return cmdbutton2_; }
  xpcmdbutton* xpcmdbutton1() const { return xpcmdbutton1_; }
  xpcmdbutton* xpcmdbutton2() const { return xpcmdbutton2_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCaption();

  QWidget& window_;
  Runner& runner_;
  DialogService& dialogs_;
  Settings& settings_;
  JobContext& context_;
  ConsoleWindow* console_ = nullptr;  // made when a job first needs it; closing only hides it
  QSet<int> consoleJobs_;             // tabs whose running job writes to the console
  JobFrame* frame_ = nullptr;
  bool showsJobLog_ = false;  // the box holds the job log, not a report

  QLabel* picture1_ = nullptr;
  QLabel* caption_ = nullptr;
  ReportBox* texx_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QLabel* la3_ = nullptr;
  QLineEdit* sText_ = nullptr;
  xpcmdbutton* cmdbutton2_ = nullptr;
  xpcmdbutton* xpcmdbutton1_ = nullptr;
  xpcmdbutton* xpcmdbutton2_ = nullptr;
};

}  // namespace tessello
