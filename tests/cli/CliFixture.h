// The built program run as a user runs it from a terminal or a script: no display (DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM unset), a program folder of its own whose name holds a space, with the real tools, in
// a work folder whose name holds Chinese and a space.
#pragma once

#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clitest {

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal, or stopped by the watchdog
  QString out;
  QString err;
  bool hung = false;  // still running when the watchdog ran out, then killed
};

// What a run by RunBytes gets besides its arguments.
struct RunSetup {
  long long fileSizeLimit = -1;    // ulimit -f, in bytes; -1 for none
  std::vector<std::string> unset;  // further variables taken from the environment
  int watchdogSeconds = 60;        // a job refused at its check ends at once; one that waits on a FIFO never does
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs `tessello <arguments>` in the work folder (or folder) with no display.
  Outcome Run(const QStringList& arguments, const QString& folder = {});
  // The same with the arguments as bytes, as a shell passes them (a name need not be UTF-8).
  Outcome RunBytes(const std::vector<std::string>& arguments, const RunSetup& setup = {});

  // An MP4 clip (H.264 with a key frame every second, AAC) in the work folder.
  QString Clip(const QString& name, int seconds = 4);

  QString In(const QString& name) const { return work_ + QLatin1Char('/') + name; }
  std::string Path(const QString& name) const { return In(name).toStdString(); }
  static QByteArray Bytes(const QString& path);
  static int Ms(const std::string& file);
  QStringList Names(const QString& folder, const QString& pattern) const;

  QTemporaryDir root_;
  QString app_, work_;
  QString language_ = QStringLiteral("zh_CN.UTF-8");  // the messages below are checked in the source language
};

}  // namespace clitest
