/*
 * Turns the commands a dry run recorded into lines a POSIX shell can run, splitting each command
 * text the way the runner does and quoting every word that needs it.
 */
#include "cli/DryRunRunner.h"

#include "runner/CommandLine.h"

#include <QRegularExpression>

namespace tessello {

QString ShellWord(const QString& word) {
  // Words made only of these characters print bare, e.g. out/clip.mp4; a space, quote, '$' or '*'
  // sends the word through single quoting.
  static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_./:=%,+@-]+$"));
  return kPlain.match(word).hasMatch() ? word : ShellSingleQuoted(word);
}

QStringList DryRunRunner::ShellTexts() const {
  const QString& separator = Profile().separator;
  // Each folder ends with the separator, so the splitter recognises it only as the start of a
  // path.
  const QStringList knownFolders = {Profile().ToolsFolder(AppDir()) + separator, ScratchDir() + separator,
                                    WindowDir() + separator};
  QStringList texts;
  for (const RunnerCall& call : Calls()) {
    const QString& operation = call.operation;
    // These three operations are left out of the printed lines.
    if (operation == QLatin1String("Shellabc") || operation == QLatin1String("Qkg") ||
        operation == QLatin1String("UpdateConsoleStyle"))
      continue;
    if (operation == QLatin1String("CopyViaBatch")) {
      // Already a shell line (file.bat's); in a subshell, so that its "exit 1" ends no terminal.
      QString line = call.text;
      // A trailing " #" is dropped before the line is wrapped in parentheses.
      if (line.endsWith(QLatin1String(" #"))) line.chop(2);
      texts << QLatin1Char('(') + line + QLatin1Char(')');
      continue;
    }
    const SplitCommand command = SplitCommandText(call.text, {}, knownFolders);
    QStringList words;
    // A script is shown run through sh.
    if (command.isScript) words << QStringLiteral("sh");
    words << ShellWord(command.program);
    for (const QString& argument : command.arguments) words << ShellWord(argument);
    // A recorded standard-output file becomes a shell redirection after the arguments.
    if (!command.standardOutputFile.isEmpty()) words << QStringLiteral(">") << ShellWord(command.standardOutputFile);
    texts << words.join(QLatin1Char(' '));
  }
  return texts;
}

}  // namespace tessello
