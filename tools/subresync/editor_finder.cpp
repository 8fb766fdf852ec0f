/*
 * Searches the executable path for each known subtitle editor in preference order and returns the
 * first full path found, or empty.
 */
#include "editor_finder.h"

#include <QStandardPaths>

namespace subresync {

QStringList KnownSubtitleEditors() {
  return {"subtitleeditor", "gaupol", "aegisub", "aegisub-3.2", "subtitlecomposer", "jubler"};
}

QString FindSubtitleEditor() {
  for (const QString& name : KnownSubtitleEditors()) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

}  // namespace subresync
