/*
 * Holds the parts every runner shares: construction, the console style switch, the MediaInfo
 * query, and the waiting forms of move and copy, each a Begin step followed by FinishFileStep.
 */
#include "runner/Runner.h"

#include "runner/PathCheck.h"

#include "runner/CommandTexts.h"

#include <utility>

namespace tessello {

Runner::Runner(QString app, PlatformProfile profile) : Runner(ProgramFolders::AllIn(app), std::move(profile)) {}

// windowFolder_ is built from folders_.scratch, which works because folders_ is declared first and
// so is set first.
Runner::Runner(ProgramFolders folders, PlatformProfile profile)
    : folders_(std::move(folders)), profile_(std::move(profile)), windowFolder_(folders_.scratch) {}

Runner::~Runner() = default;

void Runner::UpdateConsoleStyle(int checkBoxValue) {
  if (checkBoxValue == 0) {
    consoleWindowStyle_ = kWindowHidden;
  } else if (checkBoxValue == 1) {
    consoleWindowStyle_ = kWindowNormal;
  }
}

namespace {

// A process id of 0 means the Begin step already ended, so its outcome is returned without
// waiting.
ToolExit WaitAndFinish(Runner& runner, const FileStepStart& begun) {
  if (begun.processId == 0) return begun.ended;
  return runner.FinishFileStep(begun.processId, runner.Shellabc(begun.processId));
}

}  // namespace

ToolExit Runner::MoveWithXcopy(const QString& destination, const QString& source) {
  return WaitAndFinish(*this, BeginMove(destination, source));
}

ToolExit Runner::CopyViaBatch(const QString& source, const QString& destination) {
  return WaitAndFinish(*this, BeginCopy(source, destination));
}

QString Runner::Output(const QString& queryTemplate, const QString& file) {
  // MediaInfo would wait for ever on a FIFO: such a file has no answer.
  if (IsSpecialFile(file)) return {};
  return RunCaptured(MediaInfoQueryCommand(profile_, folders_.app, queryTemplate, file), 256, 0);
}

}  // namespace tessello
