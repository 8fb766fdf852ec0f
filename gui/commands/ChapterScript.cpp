#include "commands/ChapterScript.h"

#include <QFile>
#include <QSaveFile>

namespace tessello {

namespace {

// hh:mm:ss.mmm, the spaces that pad MediaInfo's first column, ": " and the chapter's name. The padding
// is not counted: its width is MediaInfo's own and differs between versions (29 spaces today).
const char* const kChapterLine = R"(\([0-9]\{2\}:[0-9]\{2\}:[0-9]\{2\}.[0-9]\{3\}\) \{1,\}: \(.*\)$)";

QString ChapterNumber(int k) { return k < 10 ? QStringLiteral("0%1").arg(k) : QString::number(k); }

// The k-th chapter line becomes the pair CHAPTERkk=<time> and CHAPTERkkNAME=<name>.
QString Expression(int k) {
  const QString number = ChapterNumber(k);
  return QStringLiteral("%1s/%2/CHAPTER%3=\\1\\r\\nCHAPTER%3NAME=\\2\\r/p")
      .arg(k)
      .arg(QString::fromLatin1(kChapterLine), number);
}

}  // namespace

QByteArray ChapterScriptText(const PlatformProfile& profile, const QString& app, const QString& source) {
  const QString tools = profile.ToolsFolder(app);
  // A name that begins with "-" would be read as one of MediaInfo's options.
  const QString media = source.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + source : source;
  QString numbering;
  for (int k = 1; k <= kMaxScriptChapters; ++k) numbering += QStringLiteral(" -e ") + ShellSingleQuoted(Expression(k));
  // Each line ends in " #" so that the CR of its CR LF is a comment, not part of the last word.
  const QStringList lines = {
      QStringLiteral("MEDIA_FILE_=%1 #").arg(ShellSingleQuoted(media)),
      QStringLiteral("MediaInfo_=%1 #").arg(ShellSingleQuoted(profile.Join(tools, QStringLiteral("MediaInfo")))),
      QStringLiteral("sed_=%1 #").arg(ShellSingleQuoted(profile.Join(tools, QStringLiteral("sed")))),
      // The first menu section, its chapter lines only, then numbered line by line.
      QStringLiteral("\"$MediaInfo_\" \"$MEDIA_FILE_\" | \"$sed_\" -n -e '/^Menu\\( #1\\)\\{0,1\\}$/,/^$/p' | "
                     "\"$sed_\" -n -e '/^%1/p' | \"$sed_\" -n%2 #")
          .arg(QString::fromLatin1(kChapterLine).chopped(1), numbering),
      QStringLiteral("printf '\\r\\n' #"),
  };
  QByteArray text;
  for (const QString& line : lines) text += line.toLocal8Bit() + "\r\n";
  return text;
}

bool WriteChapterScript(const PlatformProfile& profile, const QString& app, const QString& source,
                        const QString& scriptPath) {
  const QByteArray text = ChapterScriptText(profile, app, source);
  QSaveFile file(scriptPath);
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return true;
  QFile::remove(scriptPath);
  return false;
}

QString ChapterScriptCommand(const PlatformProfile& profile, const QString& app, const QString& scriptName,
                             const QString& source, const QString& output) {
  return QLatin1Char('"') + profile.Join(profile.ToolsFolder(app), scriptName) + QStringLiteral(" \" ") +
         Quoted(source) + QStringLiteral(" > ") + Quoted(output);
}

}  // namespace tessello
