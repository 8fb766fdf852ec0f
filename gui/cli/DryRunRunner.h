#pragma once
// The runner of --dry-run: it starts no tool and records every command text a job builds, in order, so
// that they can be printed. MediaInfo's answers about the files come from the real MediaInfo, so that
// the job decides as it would for real (a split's duration, the tracks to extract); everything a tool
// would have made is missing, so a dry run shows the steps up to the first that needs a tool's result.

#include "runner/RecordingRunner.h"

namespace tessello {

class DryRunRunner final : public RecordingRunner {
 public:
  // queries: the real runner that answers MediaInfo's questions.
  DryRunRunner(ProgramFolders folders, PlatformProfile profile, Runner& queries)
      : RecordingRunner(std::move(folders), std::move(profile)), queries_(queries) {}

  QString Output(const QString& queryTemplate, const QString& file) override {
    RecordingRunner::Output(queryTemplate, file);
    return queries_.Output(queryTemplate, file);
  }

  // The recorded commands as lines a POSIX shell runs as this program would: the program and each
  // argument as the runner splits the text, quoted for the shell.
  QStringList ShellTexts() const;

 private:
  Runner& queries_;
};

// One word as a POSIX shell reads it back unchanged: as it is when it holds only harmless characters,
// else in single quotes.
QString ShellWord(const QString& word);

}  // namespace tessello
