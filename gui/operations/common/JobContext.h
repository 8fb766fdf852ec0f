#pragma once
// What pages, jobs and dialogs share with the main window: the runner that starts the tools, its
// platform profile and program folder, and the run's state. Every path a job hands to a command
// text is built here through the profile, so that the Windows texts read <app>\add.mp4.

#include "runner/PlatformProfile.h"

#include <QString>

namespace tessello {

class Runner;
struct RunState;

class JobContext {
 public:
  JobContext(Runner& runner, RunState& state);

  Runner& runner() const { return runner_; }
  RunState& State() const { return state_; }
  const PlatformProfile& Profile() const;
  // <app>: the program folder, no trailing separator.
  const QString& AppDir() const;

  // <scratch><sep><name>: the scratch files and scripts (add.mp4, test.mp4, chapterB.txt, Info.txt,
  // ...), kept in the program folder unless it cannot be written (ProgramFolders).
  QString ScratchPath(const QString& name) const;

 private:
  Runner& runner_;
  RunState& state_;
};

}  // namespace tessello
