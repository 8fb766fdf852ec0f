#include "runner/ProgramFolders.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace tessello {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else $HOME/<fallback>.
QString BaseFolder(const QProcessEnvironment& environment, const char* variable, const char* fallback) {
  const QString value = environment.value(QLatin1String(variable));
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  return QDir::cleanPath(environment.value(QStringLiteral("HOME")) + QLatin1Char('/') + QLatin1String(fallback));
}

FolderFacts Facts(const QString& folder) {
  FolderFacts facts;
  const QByteArray path = QFile::encodeName(folder);
  struct stat status {};
  if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return facts;
  facts.exists = true;
  facts.owner = status.st_uid;
  facts.mode = status.st_mode & 07777;
  // access() answers for this process's user, as root too (a read-only mount says no).
  facts.writable = ::access(path.constData(), W_OK | X_OK) == 0;
  return facts;
}

// Creates `folder` (and its parents) and keeps others out of it: scripts generated there are run and
// settings read from it. A folder that stays someone else's, or open to others, is a failure.
bool MakePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
  const FolderFacts facts = Facts(folder);
  return facts.exists && facts.writable && facts.owner == ::getuid() && (facts.mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

ProgramFolders ProgramFolders::AllIn(const QString& app) { return {app, app, app, {}}; }

ProgramFolders ProgramFolders::For(const QString& app, bool appPrivate, const QProcessEnvironment& environment) {
  if (appPrivate) return AllIn(app);
  const QString name = QStringLiteral("/tessello");
  return {app,
          BaseFolder(environment, "XDG_CONFIG_HOME", ".config") + name,
          BaseFolder(environment, "XDG_STATE_HOME", ".local/state") + name,
          {}};
}

bool ProgramFolders::IsPrivate(const FolderFacts& folder, unsigned user) {
  return folder.exists && folder.owner == user && (folder.mode & (S_IWGRP | S_IWOTH)) == 0 && folder.writable;
}

bool ProgramFolders::OthersMayWrite(const FolderFacts& folder, unsigned user) {
  if (!folder.exists) return false;
  return (folder.mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.owner != user && folder.owner != 0);
}

ProgramFolders ProgramFolders::Choose(const QString& app, QString* problem) {
  const unsigned user = ::getuid();
  const FolderFacts facts = Facts(app);
  const bool appPrivate = IsPrivate(facts, user);
  ProgramFolders folders = For(app, appPrivate, QProcessEnvironment::systemEnvironment());
  const QString tools = app + QStringLiteral("/TOOLS");
  if (OthersMayWrite(facts, user))
    folders.exposed = app;
  else if (OthersMayWrite(Facts(tools), user))
    folders.exposed = tools;
  if (problem != nullptr) problem->clear();
  if (appPrivate) return folders;
  for (const QString& folder : {folders.settings, folders.scratch}) {
    if (!MakePrivateFolder(folder)) {
      if (problem != nullptr) *problem = folder;
      break;
    }
  }
  return folders;
}

}  // namespace tessello
