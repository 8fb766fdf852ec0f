/*
 * Finds skin pictures by case-insensitive lookup and loads them, choosing the twice-sized drawing
 * on high-density screens.
 */
#include "services/SkinPictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace tessello {

namespace {

// An exact-case match wins; otherwise the first entry equal to the name without regard to case, in
// listing order; empty when none.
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

QPixmap LoadSkinPixmap(const QString& path, qreal ratio) {
  if (path.isEmpty()) return {};
  const QPixmap picture(path);
  // At a ratio of 1 or below no 2x file is looked for.
  if (picture.isNull() || ratio <= 1) return picture;
  const QFileInfo info(path);
  const QString sharp = Entry(info.dir(), info.completeBaseName() + QStringLiteral("@2x.png"), QDir::Files);
  if (sharp.isEmpty()) return picture;
  QPixmap big(sharp);
  // A 2x drawing of another size would move or cut the controls laid out on the 1x one.
  if (big.size() != picture.size() * 2) return picture;
  big.setDevicePixelRatio(2);
  return big;
}

qreal SkinPixelRatio() {
  // Also 1 when the application is only a core application or none exists yet.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

}  // namespace tessello
