#include "services/DialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

namespace tessello {

namespace {

const QString kGroup = QStringLiteral("Folders/");

}  // namespace

DialogFolders::DialogFolders(QString iniFile) : iniFile_(std::move(iniFile)) {}

DialogFolders DialogFolders::In(const QString& settingsFolder) {
  return DialogFolders(QDir(settingsFolder).filePath(QStringLiteral("Folders.ini")));
}

QString DialogFolders::KindOf(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList patterns;
  for (qsizetype i = 1; i < parts.size(); i += 2) {
    // Some filters end a pattern list with ";", which leaves an empty pattern.
    for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString p = pattern.trimmed().toLower();
      if (!p.isEmpty() && p != QLatin1String("*.*") && !patterns.contains(p)) patterns << p;
    }
  }
  patterns.sort();
  return patterns.isEmpty() ? QStringLiteral("*.*") : patterns.join(QLatin1Char(';'));
}

// Not a pattern list, so no filter can share it.
QString DialogFolders::FolderKind() { return QStringLiteral("folders"); }

QString DialogFolders::StartFolder(const QString& kind) const {
  // Read afresh each time: another window of the program may have remembered a folder since.
  const QString folder = QSettings(iniFile_, QSettings::IniFormat).value(kGroup + kind).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return FirstFolder();
}

void DialogFolders::Remember(const QString& kind, const QString& folder) {
  if (folder.isEmpty()) return;
  QSettings settings(iniFile_, QSettings::IniFormat);
  settings.setValue(kGroup + kind, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString DialogFolders::FirstFolder() {
  const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (!videos.isEmpty() && QFileInfo(videos).isDir()) return videos;
  return QDir::homePath();
}

}  // namespace tessello
