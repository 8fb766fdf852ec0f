#include "commands/MediaProperties.h"

#include "commands/MediaAnswers.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "services/TextFiles.h"

namespace tessello {

namespace {

// Every line of the file ends in CR LF, and the block ends with one more, as a
// printed block does.
QByteArray AsPrintedBlock(const QString& report) {
  QByteArray bytes = report.toLocal8Bit();
  bytes.replace("\r\n", "\n");
  bytes.replace('\n', "\r\n");
  return bytes + "\r\n";
}

// Never through a link or into a FIFO left under the name.
void WriteInfoText(const QString& path, const QString& report) { WriteOwnFile(path, AsPrintedBlock(report)); }

}  // namespace

QString MediaInfoReportCommand(const PlatformProfile& profile, const QString& app, const QString& file) {
  const QString name = file.startsWith(QLatin1Char('-')) ? QLatin1Char('.') + profile.separator + file : file;
  return profile.ToolPath(app, QStringLiteral("MediaInfo")) + QStringLiteral(" \"") + name;
}

QString InfoTextPath(const PlatformProfile& profile, const QString& scratch) {
  return profile.Join(scratch, QStringLiteral("Info.txt"));
}

QString ShowFileProperties(Runner& runner, const QString& file) {
  QString report = DoubleQuotePathError(file);
  if (report.isEmpty() && IsSpecialFile(file)) report = SpecialFileError(file);
  if (report.isEmpty())
    report = runner.RunCaptured(MediaInfoReportCommand(runner.Profile(), runner.AppDir(), file), 256, 0);
  WriteInfoText(InfoTextPath(runner.Profile(), runner.WindowDir()), report);
  return report;
}

QString ShowCurrentSourceProperties(Runner& runner, QString& currentSource, const QStringList& joinList) {
  currentSource = PropertiesSource(currentSource, joinList);
  return ShowFileProperties(runner, currentSource);
}

QString WJSX(Runner& runner, QString& currentSource, const QStringList& joinList, int joinRow) {
  currentSource = joinRow >= 0 && joinRow < joinList.size() ? joinList.at(joinRow) : QString();
  return ShowFileProperties(runner, currentSource);
}

}  // namespace tessello
