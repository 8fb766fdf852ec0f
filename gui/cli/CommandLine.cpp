#include "cli/CommandLine.h"

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliText.h"
#include "cli/CliUsage.h"
#include "services/Translations.h"

#include <QCoreApplication>

#include <cstdio>

namespace tessello {

int RunCommandLine(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tessello"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLO_VERSION));
  // Messages in the terminal's language: Chinese where it asks for Chinese, English everywhere else.
  UseLanguage(LanguageForLocale(EnvironmentLocale()));

  const CliRequest request = ReadCommandLine(QCoreApplication::arguments().mid(1));
  if (!request.error.isEmpty()) {
    QString text = QStringLiteral("tessello: ") + request.error + QLatin1Char('\n');
    const QString task = TaskName(request.task);
    text += task.isEmpty() || request.task == CliTask::kHelp
                ? CliText::tr("用 tessello --help 查看用法。\n")
                : CliText::tr("用 tessello %1 --help 查看用法。\n").arg(task);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (request.task == CliTask::kVersion) {
    std::printf("tessello %s\n", TESSELLO_VERSION);
    return 0;
  }
  if (request.task == CliTask::kHelp) {
    std::fputs(UsageText(request.helpTopic).toLocal8Bit().constData(), stdout);
    return 0;
  }
  return RunBatch(request);
}

}  // namespace tessello
