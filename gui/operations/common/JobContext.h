#pragma once
// What pages, jobs and dialogs share with the main window: the runner that starts the tools, its
// platform profile and program folder, the run's session and the jobs' serials. Every path a job hands to a command
// text is built here through the profile, so that the Windows texts read <app>\add.mp4.

#include "runner/PlatformProfile.h"

#include <QString>

namespace tessello {

class Runner;
class Session;

// The serials put in front of output names; each job kind counts its own, from 0, for as long as the context
// lives (a window's run, a command line's batch).
struct JobSerials {
  int split = 0;
  int extract = 0;
};

class JobContext {
 public:
  JobContext(Runner& runner, Session& session);

  Runner& runner() const { return runner_; }
  Session& State() const { return session_; }
  JobSerials& Serials() { return serials_; }
  const PlatformProfile& Profile() const;
  // <app>: the program folder, no trailing separator.
  const QString& AppDir() const;

  // <scratch><sep><name>: the scratch files and scripts (add.mp4, test.mp4, chapterB.txt, Info.txt,
  // ...), kept in the program folder unless it cannot be written (ProgramFolders).
  QString ScratchPath(const QString& name) const;

 private:
  Runner& runner_;
  Session& session_;
  JobSerials serials_;
};

}  // namespace tessello
