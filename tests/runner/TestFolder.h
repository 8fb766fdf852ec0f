#pragma once
// A temporary program folder laid out like build/app (its name holds a space), with the probe,
// xcopy and MediaInfo linked into TOOLS.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "runner/PlatformProfile.h"

using namespace tessello;

class TestFolder {
 public:
  TestFolder();
  bool IsValid() const { return dir_.isValid(); }
  // <app>
  QString App() const;
  // A folder inside the temporary folder (created), for sources and outputs.
  QString Make(const QString& name) const;
  // <app>/TOOLS/probe
  QString Probe() const;

 private:
  QTemporaryDir dir_;
};

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& content);

// A temporary folder on another file system than `path` (a tmpfs at /dev/shm), where a move must copy;
// nullptr when this machine has none.
std::unique_ptr<QTemporaryDir> FolderOnAnotherFileSystem(const QString& path);
