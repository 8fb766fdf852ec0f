/*
 * Finds skin pictures in a folder under the application directory, matching the folder and file
 * names without regard to case. It fills SkinPictures from a fixed table of file names and member
 * pointers. SkinFilePath resolves the folder first and then the file, both through findEntry.
 * LoadSkin loads each table entry in order, stops at the first that yields a null pixmap and names
 * that file in failedFile.
 */
#include "appearance/WindowEffects.h"

#include <QDir>
#include <QFileInfo>

namespace tessello {

namespace {

// The entry of `dir` named `name` without regard to case; an exact match wins.
QString findEntry(const QDir& dir, const QString& name, QDir::Filters kind) {
  // An empty name would otherwise resolve to the directory itself.
  if (name.isEmpty()) return {};
  const QFileInfo exact(dir.filePath(name));
  if (exact.exists() && ((kind & QDir::Dirs) ? exact.isDir() : exact.isFile())) return exact.filePath();
  // With no exact hit, hidden entries are listed too, and the first case-insensitive match in
  // listing order is returned.
  const QStringList entries = dir.entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

}  // namespace

QString SkinFilePath(const QString& appDir, const QString& folder, const QString& fileName) {
  const QString folderPath = findEntry(QDir(appDir), folder, QDir::Dirs);
  if (folderPath.isEmpty()) return {};
  return findEntry(QDir(folderPath), fileName, QDir::Files);
}

QPixmap LoadSkinPicture(const QString& appDir, const QString& folder, const QString& fileName, qreal ratio) {
  return LoadSkinPixmap(SkinFilePath(appDir, folder, fileName), ratio);
}

SkinPictures LoadSkin(const QString& appDir, const QString& folder, qreal ratio) {
  SkinPictures skin;
  const struct {
    const char* file;
    QPixmap SkinPictures::*target;
  } order[] = {
      {"back.gif", &SkinPictures::back},          {"close.gif", &SkinPictures::Go},
      {"closeover.gif", &SkinPictures::closeMeb}, {"close.gif", &SkinPictures::closeMea},
      {"backTab.gif", &SkinPictures::tabLow},     {"currentTab.gif", &SkinPictures::tabHigh},
      {"small.gif", &SkinPictures::small},        {"smallover.gif", &SkinPictures::smallMeb},
      {"small.gif", &SkinPictures::smallMea},     {"dianb.gif", &SkinPictures::dianb},
      {"diana.gif", &SkinPictures::diana},        {"toumingb.gif", &SkinPictures::toumingb},
      {"touminga.gif", &SkinPictures::touminga},  {"00.gif", &SkinPictures::chaptergy1},
      {"01.gif", &SkinPictures::chaptergy2},      {"back0.bmp", &SkinPictures::Picture1},
  };
  // close.gif and small.gif each fill two members, and each entry loads its file separately.
  for (const auto& step : order) {
    QPixmap picture = LoadSkinPicture(appDir, folder, QString::fromLatin1(step.file), ratio);
    if (picture.isNull()) {
      skin.failedFile = QString::fromLatin1(step.file);
      return skin;
    }
    skin.*step.target = picture;
  }
  // back1.bmp goes to the last tab page, which then lends it to the other five. Always the 1x picture: the pages
  // scale it to their size in device pixels and tile it.
  const QPixmap pages = LoadSkinPicture(appDir, folder, QStringLiteral("back1.bmp"), 1);
  if (pages.isNull()) {
    skin.failedFile = QStringLiteral("back1.bmp");
    return skin;
  }
  // All six tab pages share the same 1x pixmap.
  for (QPixmap& page : skin.picTab) page = pages;
  return skin;
}

}  // namespace tessello
