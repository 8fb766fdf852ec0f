#pragma once
// `tessello <task> [options] FILE...`: the tabs' jobs without a window. Makes a QCoreApplication only,
// so that no display is needed, runs each job through RunJob with the real runner (or prints its
// command texts for --dry-run) and returns the exit status: 0 every job done, 1 a job failed, 2 a
// usage error or a refusal.

namespace tessello {

// argc and argv as main got them; call only when IsCommandLineTask(argv[1]).
int RunCommandLine(int argc, char** argv);

}  // namespace tessello
