// Prints the overhead per tool of StartTool + Shellabc (a program that exits at once, 200 times)
// and of RunCaptured on the same program, inside a running application object as in the program.
#include "runner/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace tessello;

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

  // A long report: about 15 MB through 256-byte chunks.
  clock.restart();
  const QString report = runner.RunCaptured(QStringLiteral("/usr/bin/seq 1 2000000"), 256, 0);
  const double reportMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

  std::printf("StartTool+Shellabc: %.2f ms per tool (%d runs of %s)\n", waited, runs, qPrintable(tool));
  std::printf("RunCaptured:        %.2f ms per tool (%d runs of /bin/echo 12)\n", captured, runs);
  std::printf("RunCaptured long:   %.1f MB in %.0f ms (%.0f MB/s, 256-byte chunks)\n", report.size() / 1e6, reportMs,
              report.size() / 1e3 / reportMs);
  return 0;
}
