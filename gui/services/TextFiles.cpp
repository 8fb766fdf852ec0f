#include "services/TextFiles.h"

#include <QFile>

namespace tessello {

bool cleartxt(const QString& txtpath) {
  QFile file(txtpath);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace tessello
