#pragma once
// Stand-ins for the window's ways out (dialogs, sounds), a tab page whose job a test writes, and the window
// built over them.
#include "main/frmTabFormLux.h"
#include "operations/TabPages.h"
#include "operations/common/JobRun.h"
#include "operations/common/TabPage.h"
#include "runner/RecordingRunner.h"
#include "services/DialogService.h"
#include "services/SoundPlayer.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tessello::testkit {

// Answers dialogs from queues and records every message box, and the title and filter each file dialog showed.
class ScriptedDialogs final : public DialogService {
 public:
  QStringList openAnswers, saveAnswers, folderAnswers;
  struct Message {
    QMessageBox::Icon icon;
    QString title, text;
  };
  QList<Message> messages;
  QStringList asked;  // "open: <title> | <filter>", "save: ...", "folder: <title>"
  int beeps = 0;

  QString OpenFile(QWidget*, const QString& title, const QString& filter) override {
    asked << QStringLiteral("open: %1 | %2").arg(title, filter);
    return next(openAnswers);
  }
  QString SaveFile(QWidget*, const QString& title, const QString& filter) override {
    asked << QStringLiteral("save: %1 | %2").arg(title, filter);
    return next(saveAnswers);
  }
  QString Folder(QWidget*, const QString& title) override {
    asked << QStringLiteral("folder: %1").arg(title);
    return next(folderAnswers);
  }
  QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                                      QMessageBox::StandardButtons) override {
    messages.append({icon, title, text});
    return QMessageBox::Ok;
  }
  void Beep() override { ++beeps; }

 private:
  static QString next(QStringList& answers) { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// Records which sounds were started.
class RecordingSounds final : public SoundPlayer {
 public:
  QStringList played;
  void Play(const QString& wavPath) override { played.append(wavPath); }
};

// A page whose job runs the steps a test gives it (or refuses with the text a test gives it) and that counts its
// resets and the hooks the window calls.
class ScriptedPage final : public TabPage {
 public:
  using Steps = std::function<void(JobRun&)>;

  ScriptedPage(int index, JobContext& context, DialogService& dialogs, QWidget* parent)
      : TabPage(TabLayout(index), context, dialogs, parent) {}

  Steps steps;
  QString refusal;
  int resets = 0;
  int deleteKeys = 0;
  int shown = 0;

  std::unique_ptr<TabJob> MakeJob() override;
  void Reset() override {
    TabPage::Reset();
    ++resets;
  }
  void DeleteKeyPressed() override { ++deleteKeys; }
  void Shown() override { ++shown; }
  // Fills both path boxes so that Start shows, as a page's own handlers would.
  void MakeReady(const QString& source, const QString& output);
};

// A program folder in a temporary directory, with the sounds the window plays (empty files are enough for a
// recording player), a "sleeper" tool that sleeps for the seconds given as its argument, a "waiter" tool that
// runs until the file given as its argument exists (tests end a tool when they are ready, not after a guessed time)
// a "progresser" tool that writes progress records and stops at 50 % until the file given as its argument exists,
// and a "failer" tool that writes two lines to standard error and exits with the code given as its argument.
class AppFolder {
 public:
  AppFolder();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  bool isValid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
};

// The main window over six scripted pages and the stand-ins above, in its own program folder.
struct WindowHarness {
  AppFolder app;
  ScriptedDialogs dialogs;
  RecordingSounds sounds;
  std::unique_ptr<Runner> runner;  // declared before the window, so that it outlives it
  std::unique_ptr<frmTabFormLux> window;
  int endRequests = 0;  // what ends the program, counted instead

  // Builds the window over the runner and loads it.
  void open(std::unique_ptr<Runner> over);
  ScriptedPage& page(int i) const { return *static_cast<ScriptedPage*>(window->picTab(i)); }
  RecordingRunner& recording() const { return static_cast<RecordingRunner&>(*runner); }
};

// The main window over the program's own pages, loaded from a Setting.ini of the test's choosing (none:
// a first start). Closing it closes the small windows it opened.
struct RealWindow {
  AppFolder app;
  ScriptedDialogs dialogs;
  RecordingSounds sounds;
  RecordingRunner runner{app.path(), PlatformProfile::Posix()};
  std::unique_ptr<frmTabFormLux> window;

  explicit RealWindow(const QByteArray* ini);
  ~RealWindow();
  // A key of Setting.ini as stored, "<missing>" or "<no file>".
  QString stored(const QByteArray& key) const;
};

// Every one-line caption of every open window that its label cuts off, with the room it needs and has.
QStringList ClippedCaptions();

}  // namespace tessello::testkit
