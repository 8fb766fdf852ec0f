#include "runner/PathCheck.h"

bool HasDoubleQuote(const QString& path) { return path.contains(QLatin1Char('"')); }

QString DoubleQuotePathError(const QString& path) {
  if (!HasDoubleQuote(path)) return {};
  return QStringLiteral("路径中含有双引号（\"），无法交给工具处理，请改名后再试：") + path;
}
