/*
 * Checks the paths the user supplies: texts for double quotes and wildcards, and what stat finds
 * at a path.
 */
#include "runner/PathCheck.h"

#include "services/UiText.h"

#include <QFile>

#include <sys/stat.h>

namespace tessello {

bool HasDoubleQuote(const QString& path) { return path.contains(QLatin1Char('"')); }

QString DoubleQuotePathError(const QString& path) {
  if (!HasDoubleQuote(path)) return {};
  return UiText::tr("路径中含有双引号（\"），无法交给工具处理，请改名后再试：") + path;
}

QString WildcardNameError(const QString& path) {
  // When there is no '/', lastIndexOf gives -1 and mid(0) is the whole path; only the last
  // component is checked, so wildcards in folder names pass.
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) return {};
  return UiText::tr("文件名中含有通配符（* 或 ?），无法收集输出文件，请改名后再试：") + path;
}

bool IsRegularFile(const QString& path) {
  struct stat status {};
  // stat follows links; the empty check keeps an empty path from ever reaching stat.
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsSpecialFile(const QString& path) {
  struct stat status {};
  // When stat fails (nothing there), this is false, just as IsRegularFile is.
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

QString SpecialFileError(const QString& path) {
  return UiText::tr("“%1”不是普通文件（可能是文件夹、管道或设备），无法读取。").arg(path);
}

}  // namespace tessello
