// The runner's file steps: moving a job's pieces (a rename where it can, xcopy where it must) and the
// one-line batch copy.
#include "runner/ProcessRunner.h"

#include "runner/CommandTexts.h"
#include "runner/RenameMoves.h"
#include "services/UiText.h"
#include "xcopy/XcopyPlan.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessello {

namespace {

// What tells one regular file apart from another, and from itself after a rewrite.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool SameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileIdentity& other) const {
    return SameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

}  // namespace

// What a begun move or copy must know once its process has ended.
struct ProcessRunner::FileStepState {
  // A move: the copies xcopy makes (those the renames left) and what stood at their targets before.
  std::vector<xcopy::Copy> copies;
  std::vector<std::optional<FileIdentity>> before;
  // A copy: the name the batch line copies into before it renames it to the destination.
  std::filesystem::path part;
};

FileStepStart ProcessRunner::BeginMove(const QString& destination, const QString& source) {
  const std::string from = source.toLocal8Bit().toStdString();
  const std::string to = destination.toLocal8Bit().toStdString();
  // On one file system the move is a rename; xcopy copies only what lies on another (a plan it
  // cannot make is left to xcopy too, which says why).
  if (const xcopy::Plan moves = xcopy::PlanCopies(from, to); moves.error.empty()) {
    const RenameOutcome renamed = MoveByRename(moves.copies);
    if (!renamed.error.empty()) return {0, {1, QString::fromLocal8Bit(renamed.error.c_str())}};
    if (renamed.left.empty()) return {0, {0, {}}};
  }

  // Which files xcopy will copy (those the renames left), and what stood at their targets before it ran.
  auto state = std::make_shared<FileStepState>();
  state->copies = xcopy::PlanCopies(from, to).copies;
  for (const xcopy::Copy& copy : state->copies) state->before.push_back(IdentityOf(copy.to));

  const qint64 pid = StartTool(XcopyCommand(Profile(), AppDir(), source, destination), kWindowHidden);
  if (pid == 0) return {0, {127, LastStartError()}};
  fileSteps_[pid] = std::move(state);
  return {pid, {}};
}

FileStepStart ProcessRunner::BeginCopy(const QString& source, const QString& destination) {
  const QString batch = BatchFilePath(Profile(), ScratchDir());
  const QByteArray line = (BatchCopyLine(Profile(), source, destination) + QStringLiteral("\r\n")).toLocal8Bit();
  QSaveFile file(batch);
  // flush() is checked apart: commit() would put a short write (full disk) in place as if complete.
  if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.flush() || !file.commit()) {
    // An earlier file.bat would copy some other file over some other destination: never run it.
    QFile::remove(batch);
    return {0, {1, UiText::tr("无法写入 ") + batch}};
  }
  const qint64 pid = StartTool(batch, kWindowHidden);
  if (pid == 0) return {0, {127, LastStartError()}};
  auto state = std::make_shared<FileStepState>();
  // The name the batch line copies into before it renames the copy (BatchCopyLine).
  state->part = QFile::encodeName(destination + QStringLiteral(".tessello-copy")).toStdString();
  fileSteps_[pid] = std::move(state);
  return {pid, {}};
}

ToolExit ProcessRunner::FinishFileStep(qint64 processId, const ToolExit& processEnd) {
  const auto found = fileSteps_.find(processId);
  if (found == fileSteps_.end()) return processEnd;
  const std::shared_ptr<FileStepState> state = found->second;
  fileSteps_.erase(found);
  const bool stopped = stoppedFileSteps_.erase(processId) != 0;
  namespace fs = std::filesystem;
  std::error_code error;

  // A copy that did not end well leaves its partial file (cp's target before the rename) behind.
  if (!state->part.empty()) {
    if (!processEnd.Succeeded() || stopped) fs::remove(state->part, error);
    return processEnd;
  }

  // A stopped xcopy leaves the file it was writing under its own partial name; every source stays.
  if (stopped) {
    for (const xcopy::Copy& copy : state->copies) {
      // The tool's own name for the copy it is writing: the target's, then ".xcopy-<its process id>".
      const fs::path partial = copy.to.string() + ".xcopy-" + std::to_string(processId);
      if (fs::is_regular_file(fs::symlink_status(partial, error))) fs::remove(partial, error);
    }
    return processEnd;
  }

  // Delete a source-side file only when its copy is really there: a failed copy (full disk,
  // missing folder) must not lose the pieces or any file of the user's that matches the pattern,
  // a file that was at the target already is no proof of a copy, and only equal bytes (not an
  // equal size) show that the copy is whole.
  for (size_t i = 0; i < state->copies.size(); ++i) {
    const xcopy::Copy& copy = state->copies[i];
    const std::optional<FileIdentity> after = IdentityOf(copy.to);
    const std::optional<FileIdentity> original = IdentityOf(copy.from);
    if (!after || !original || after->SameFile(*original) || after == state->before[i]) continue;
    if (after->size != original->size || !xcopy::SameContent(copy.from, copy.to)) continue;
    fs::remove(copy.from, error);  // a failing delete is ignored
  }
  return processEnd;
}

}  // namespace tessello
