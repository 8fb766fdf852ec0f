#include "runner/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <unistd.h>

namespace tessello {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else $HOME/<fallback>.
QString BaseFolder(const QProcessEnvironment& environment, const char* variable, const char* fallback) {
  const QString value = environment.value(QLatin1String(variable));
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  return QDir::cleanPath(environment.value(QStringLiteral("HOME")) + QLatin1Char('/') + QLatin1String(fallback));
}

// Creates `folder` (and its parents) and keeps others out of it: scripts generated there are run.
bool MakePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace

ProgramFolders ProgramFolders::AllIn(const QString& app) { return {app, app, app}; }

ProgramFolders ProgramFolders::For(const QString& app, bool appWritable, const QProcessEnvironment& environment) {
  if (appWritable) return AllIn(app);
  const QString name = QStringLiteral("/tessello");
  return {app, BaseFolder(environment, "XDG_CONFIG_HOME", ".config") + name,
          BaseFolder(environment, "XDG_STATE_HOME", ".local/state") + name};
}

ProgramFolders ProgramFolders::Choose(const QString& app, QString* problem) {
  // access() answers for this process's user, as root too (a read-only mount says no).
  const bool writable = ::access(QFile::encodeName(app).constData(), W_OK | X_OK) == 0;
  ProgramFolders folders = For(app, writable, QProcessEnvironment::systemEnvironment());
  if (problem != nullptr) problem->clear();
  if (writable) return folders;
  for (const QString& folder : {folders.settings, folders.scratch}) {
    if (!MakePrivateFolder(folder)) {
      if (problem != nullptr) *problem = folder;
      break;
    }
  }
  return folders;
}

}  // namespace tessello
