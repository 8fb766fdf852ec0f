/*
 * Builds a temporary layout for runner tests: a program folder whose TOOLS folder links to the
 * probe, xcopy and, when configured, MediaInfo tools named at build time, plus helpers that read
 * or write whole files and find a folder on another file system. Both folder names contain a
 * space.
 */
#include "TestFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

TestFolder::TestFolder() : dir_(QDir::tempPath() + QStringLiteral("/runner test XXXXXX")) {
  QDir().mkpath(App() + QStringLiteral("/TOOLS"));
  QFile::link(QStringLiteral(RUNNER_PROBE), Probe());
  QFile::link(QStringLiteral(XCOPY_TOOL), App() + QStringLiteral("/TOOLS/xcopy"));
  // MediaInfo is linked only when its build-time path is non-empty.
  if (!QString(QStringLiteral(MEDIAINFO_TOOL)).isEmpty()) {
    QFile::link(QStringLiteral(MEDIAINFO_TOOL), App() + QStringLiteral("/TOOLS/MediaInfo"));
  }
}

QString TestFolder::App() const { return dir_.path() + QStringLiteral("/my app"); }

QString TestFolder::Make(const QString& name) const {
  const QString path = dir_.path() + QLatin1Char('/') + name;
  QDir().mkpath(path);
  return path;
}

QString TestFolder::Probe() const { return App() + QStringLiteral("/TOOLS/probe"); }

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool WriteAll(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

std::unique_ptr<QTemporaryDir> FolderOnAnotherFileSystem(const QString& path) {
  struct stat here {};
  struct stat shm {};
  // Null unless /dev/shm is writable and on a different device from path, so callers can skip
  // cross-device cases.
  if (::stat(QFile::encodeName(path).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
      here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
    return nullptr;
  auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tessello-test-XXXXXX"));
  return folder->isValid() ? std::move(folder) : nullptr;
}
