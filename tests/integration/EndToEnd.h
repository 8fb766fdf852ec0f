#pragma once
// The fixture of the end-to-end tests: a program folder whose name holds a space, with the real tools
// linked into its TOOLS folder; a source folder whose name holds spaces, Chinese characters and a quote;
// an output folder; the real ProcessRunner with the POSIX profile. Each test gets its own temporary
// folder. At the end every source file must be byte for byte what it was, and nothing may be left
// beside the sources (pieces and raw streams the tools write there are moved away by the jobs).

#include "commands/Mp4BoxCommands.h"
#include "runner/PlatformProfile.h"
#include "runner/ProcessRunner.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tessello;

// How a source clip is made: H.264 (keyframe every `gop` frames, no B-frames) and AAC.
struct SourceClip {
  int seconds = 4;
  int fps = 25;
  int gop = 25;
  bool audio = true;
  bool subtitles = false;  // two SubRip cues, "Hello" 0.5-1.5 s and "World" 2.0-2.8 s, as a text track
  QList<QPair<int, QString>> chapters = {};  // chapter marks: start in ms and title; each runs to the next
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const QString& App() const { return app_; }
  const QString& SourceDir() const { return sourceDir_; }
  const QString& OutDir() const { return outDir_; }
  const PlatformProfile& Profile() const { return profile_; }
  ProcessRunner& runner() { return *runner_; }
  const Mp4BoxCommands& box() const { return *box_; }

  // <folder>/<name> with the profile's separator, as the jobs build paths.
  QString In(const QString& folder, const QString& name) const { return profile_.Join(folder, name); }
  // <app>/TOOLS/<tool>, unquoted, as the command texts begin.
  QString Tool(const QString& tool) const { return profile_.ToolPath(app_, tool); }

  // Writes a clip into the source folder and remembers its bytes for the final comparison.
  QString MakeSource(const QString& name, const SourceClip& clip);
  // A clip whose video runs 1 s at firstFps and then 1 s at secondFps (frames keep their own times).
  QString MakeVariableRateSource(const QString& name, int firstFps, int secondFps);

  // StartTool with the console style, then Shellabc: one step of a job. Fails the test when nothing
  // could be started.
  void Run(const QString& commandText);

  // MediaInfo's answer through the runner's Output, as a whole number of milliseconds.
  std::optional<qint64> DurationMs(const QString& queryTemplate, const QString& file);

  // Names in a folder matching a wildcard pattern, sorted.
  static QStringList Matching(const QString& folder, const QString& pattern);

 private:
  void Remember(const QString& path);

  std::unique_ptr<QTemporaryDir> root_;
  QString app_, sourceDir_, outDir_;
  PlatformProfile profile_ = PlatformProfile::Posix();
  std::unique_ptr<ProcessRunner> runner_;
  std::unique_ptr<Mp4BoxCommands> box_;
  QMap<QString, QByteArray> sources_;  // file name in the source folder -> its bytes when made
};

// std::string of a QString (UTF-8), for the tool test support functions.
std::string S(const QString& text);
