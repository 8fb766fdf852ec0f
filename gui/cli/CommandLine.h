#pragma once
// `tessello <task> [options] FILE...`: the tabs' jobs without a window. Makes a QCoreApplication only,
// so that no display is needed, runs each job through RunJob with the real runner (or prints its
// command texts for --dry-run) and returns the exit status: 0 every job done, 1 a job failed, 2 a
// usage error or a refusal.

namespace tessello {

// True when main hands its arguments to RunCommandLine instead of starting the window: the first
// argument is a task (or a mistyped one), help or version, or the window would have no display to open
// on (Qt would abort).
bool WantsCommandLine(int argc, char** argv);

// argc and argv as main got them; call only when WantsCommandLine. Without a task it says that the
// window needs a display.
int RunCommandLine(int argc, char** argv);

}  // namespace tessello
