#pragma once
// The file-properties view of the side panel: MediaInfo's full report of a file,
// shown in the panel and saved as <scratch>/Info.txt.

#include "runner/PlatformProfile.h"

#include <QString>
#include <QStringList>

namespace tessello {

class Runner;

// <app>\TOOLS\MediaInfo.exe "<file>
// The program path is not quoted and the file's quote is never closed: the
// quoted argument runs to the end of the line. A file name that begins with "-"
// is given as .\<file> (./<file> here), so that it is never taken for an option.
QString MediaInfoReportCommand(const PlatformProfile& profile, const QString& app, const QString& file);

// <scratch>\Info.txt
QString InfoTextPath(const PlatformProfile& profile, const QString& scratch);

// Runs the report command through RunCaptured (chunk 256, no timeout), writes
// the report to <scratch>/Info.txt in the system's 8-bit encoding with CR LF line
// ends (replacing the file; a failed write is not reported) and returns the
// report as the runner returned it. A file name holding a double quote cannot
// be passed inside the quotes; then nothing runs and the report is the message
// that says so.
QString ShowFileProperties(Runner& runner, const QString& file);

// The side panel's button "A" and the menu entry 文件属性: reports on
// CurrentSource after PropertiesSource has put the join list's last entry in
// place of an empty or listed CurrentSource.
QString ShowCurrentSourceProperties(Runner& runner, QString& currentSource, const QStringList& joinList);

// The join list's menu entry 所选文件属性: CurrentSource becomes the entry at
// joinRow (empty text for a row outside the list), then its report is shown.
QString WJSX(Runner& runner, QString& currentSource, const QStringList& joinList, int joinRow);

}  // namespace tessello
