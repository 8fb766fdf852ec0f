#include "cli/CommandLine.h"

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliText.h"
#include "cli/CliUsage.h"
#include "runner/ProgramFolders.h"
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
  // The tools of a program folder others may write could be theirs: say so before any runs.
  if (const QString exposed = ProgramFolders::Choose(QCoreApplication::applicationDirPath(), nullptr).exposed;
      !exposed.isEmpty()) {
    const QString warning =
        CliText::tr("警告：其他用户可以写入文件夹“%1”：其中的工具可能被他人替换，再由你运行。").arg(exposed);
    std::fputs((QStringLiteral("tessello: ") + warning + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
  }
  return RunBatch(request);
}

}  // namespace tessello
