// Prints the overhead per tool of StartTool + Shellabc (a program that exits at once, 200 times)
// and of RunCaptured on the same program, inside a running application object as in the program.
#include "runner/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  ProcessRunner runner(QDir::tempPath());
  const QString tool = QStringLiteral("/bin/true");

  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < runs; ++i) runner.Shellabc(runner.StartTool(tool, kWindowHidden));
  const double waited = static_cast<double>(clock.nsecsElapsed()) / 1e6 / runs;

  clock.restart();
  for (int i = 0; i < runs; ++i) runner.RunCaptured(QStringLiteral("/bin/echo 12"), 256, 0);
  const double captured = static_cast<double>(clock.nsecsElapsed()) / 1e6 / runs;

  std::printf("StartTool+Shellabc: %.2f ms per tool (%d runs of %s)\n", waited, runs, qPrintable(tool));
  std::printf("RunCaptured:        %.2f ms per tool (%d runs of /bin/echo 12)\n", captured, runs);
  return 0;
}
