/*
 * Turns MediaInfo's full report into chapter list text and saves it: ChapterListFromReport walks
 * the report line by line, entering a menu section at its heading and numbering the matching
 * chapter lines; WriteChapterListOf runs MediaInfo through the runner, passes the captured report
 * to it, and commits the result through QSaveFile.
 */
#include "commands/ChapterReport.h"

#include "commands/ChapterList.h"
#include "commands/MediaProperties.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace tessello {

QByteArray ChapterListFromReport(const QString& report) {
  static const QRegularExpression kSection(QStringLiteral("^Menu( #\\d+)?$"));
  static const QRegularExpression kChapter(QStringLiteral("^(\\d{2}:\\d{2}:\\d{2}.\\d{3}) +: (.*)$"));
  QByteArray list;
  int count = 0;
  bool inSection = false;
  for (QString line : report.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!inSection) {
      inSection = kSection.match(line).hasMatch();
      continue;
    }
    if (line.isEmpty()) {
      if (count > 0) break;  // the first section with chapters is the list
      // A section with no chapter lines ends here, and the scan looks for the next menu heading.
      inSection = false;
      continue;
    }
    const QRegularExpressionMatch chapter = kChapter.match(line);
    // Chapters past the 66th are skipped, but the scan still runs to the section's empty line.
    if (!chapter.hasMatch() || count == kMaxListedChapters) continue;
    ++count;
    const QString key = QStringLiteral("CHAPTER") + ChapterKey(count);
    list += (key + QLatin1Char('=') + chapter.captured(1)).toLocal8Bit() + "\r\n";
    list += (key + QStringLiteral("NAME=") + chapter.captured(2)).toLocal8Bit() + "\r\n";
  }
  // The closing CR LF is added even when no chapter matched, so an empty report gives exactly
  // "\r\n".
  return list + "\r\n";
}

bool WriteChapterListOf(Runner& runner, const QString& source, const QString& output) {
  // Such a source gets false before MediaInfo is started, and the output file is left as it was.
  if (IsSpecialFile(source)) return false;
  const QString report = runner.RunCaptured(MediaInfoReportCommand(runner.Profile(), runner.AppDir(), source), 256, 0);
  const QByteArray list = ChapterListFromReport(report);
  QSaveFile file(output);
  return file.open(QIODevice::WriteOnly) && file.write(list) == list.size() && file.commit();
}

}  // namespace tessello
