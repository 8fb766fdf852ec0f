// The tools of a job alone: runs the command texts a dry run printed (one per line on standard input), one
// after another, each split by the runner's own rules and waited for, with no job around them. A copy line
// of file.bat runs under /bin/sh, as the runner runs file.bat. Stops with exit status 1 at the first text
// whose tool fails.
//
//   tessello split --dry-run --size 100000 a.mp4 | job_bench_texts

#include "runner/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

using namespace tessello;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream input(stdin);
  while (!input.atEnd()) {
    const QString text = input.readLine().trimmed();
    if (text.isEmpty()) continue;
    SplitCommand command;
    if (text.startsWith(QLatin1String("cp "))) {
      command.program = QStringLiteral("/bin/sh");
      command.arguments = {QStringLiteral("-c"), text};
    } else {
      command = SplitCommandText(text);
    }
    // A dry run names the scratch folder of a run that no longer exists: the tools write there all the same.
    for (const QString& argument : std::as_const(command.arguments))
      if (QDir::isAbsolutePath(argument) && !QFileInfo::exists(QFileInfo(argument).path()))
        QDir().mkpath(QFileInfo(argument).path());
    QProcess tool;
    tool.setProgram(command.program);
    tool.setArguments(command.arguments);
    tool.setStandardOutputFile(command.standardOutputFile.isEmpty() ? QProcess::nullDevice()
                                                                    : command.standardOutputFile);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start();
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
      std::fprintf(stderr, "failed: %s\n", qPrintable(text));
      return 1;
    }
  }
  return 0;
}
