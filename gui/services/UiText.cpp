/*
 * Translates each text under the "UiText" context and remembers, for every translation that
 * differs from its source, the source it came from, so that SourceOf can map shown text back. The
 * memory is one process-wide table guarded by a mutex.
 */
#include "services/UiText.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace tessello {

namespace {

struct Remembered {
  QMutex lock;
  QHash<QString, QString> sources;  // translated text -> its source
};

Remembered& Memory() {
  static Remembered memory;
  return memory;
}

}  // namespace

QString UiText::tr(const char* source, const char* disambiguation, int n) {
  const QString shown = QCoreApplication::translate("UiText", source, disambiguation, n);
  const QString original = QString::fromUtf8(source);
  if (shown != original) {
    Remembered& memory = Memory();
    const QMutexLocker locker(&memory.lock);
    memory.sources.insert(shown, original);
  }
  return shown;
}

QString UiText::SourceOf(const QString& shown) {
  Remembered& memory = Memory();
  const QMutexLocker locker(&memory.lock);
  // Text that was never translated, or whose translation equals its source, comes back unchanged.
  return memory.sources.value(shown, shown);
}

}  // namespace tessello
