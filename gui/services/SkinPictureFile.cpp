#include "services/SkinPictureFile.h"

#include <QDir>

namespace tessello {

namespace {

QString Entry(const QDir& dir, const QString& name, QDir::Filters kind) {
  const QStringList entries = dir.entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden);
  if (entries.contains(name)) return dir.filePath(name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return {};
}

}  // namespace

QString SkinPictureFile(const QString& appDir, const QString& name) {
  const QString folder = Entry(QDir(appDir), QStringLiteral("SKIN"), QDir::Dirs);
  if (folder.isEmpty()) return {};
  return Entry(QDir(folder), name, QDir::Files);
}

}  // namespace tessello
