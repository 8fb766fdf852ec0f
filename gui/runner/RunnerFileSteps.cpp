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

ToolExit ProcessRunner::MoveWithXcopy(const QString& destination, const QString& source) {
  const std::string from = source.toLocal8Bit().toStdString();
  const std::string to = destination.toLocal8Bit().toStdString();
  // On one file system the move is a rename; xcopy copies only what lies on another (a plan it
  // cannot make is left to xcopy too, which says why).
  if (const xcopy::Plan moves = xcopy::PlanCopies(from, to); moves.error.empty()) {
    const RenameOutcome renamed = MoveByRename(moves.copies);
    if (!renamed.error.empty()) return {1, QString::fromLocal8Bit(renamed.error.c_str())};
    if (renamed.left.empty()) return {0, {}};
  }

  // Which files xcopy will copy (those the renames left), and what stood at their targets before it ran.
  const xcopy::Plan plan = xcopy::PlanCopies(from, to);
  std::vector<std::optional<FileIdentity>> before;
  for (const xcopy::Copy& copy : plan.copies) before.push_back(IdentityOf(copy.to));

  const QString command = XcopyCommand(Profile(), AppDir(), source, destination);
  const qint64 pid = StartTool(command, kWindowHidden);
  if (pid == 0) return {127, LastStartError()};
  const ToolExit copied = Shellabc(pid);

  // Delete a source-side file only when its copy is really there: a failed copy (full disk,
  // missing folder) must not lose the pieces or any file of the user's that matches the pattern,
  // a file that was at the target already is no proof of a copy, and only equal bytes (not an
  // equal size) show that the copy is whole.
  namespace fs = std::filesystem;
  for (size_t i = 0; i < plan.copies.size(); ++i) {
    const xcopy::Copy& copy = plan.copies[i];
    const std::optional<FileIdentity> after = IdentityOf(copy.to);
    const std::optional<FileIdentity> original = IdentityOf(copy.from);
    if (!after || !original || after->SameFile(*original) || after == before[i]) continue;
    if (after->size != original->size || !xcopy::SameContent(copy.from, copy.to)) continue;
    std::error_code error;
    fs::remove(copy.from, error);  // a failing delete is ignored
  }
  return copied;
}

ToolExit ProcessRunner::CopyViaBatch(const QString& source, const QString& destination) {
  const QString batch = BatchFilePath(Profile(), ScratchDir());
  const QByteArray line = (BatchCopyLine(Profile(), source, destination) + QStringLiteral("\r\n")).toLocal8Bit();
  QSaveFile file(batch);
  // flush() is checked apart: commit() would put a short write (full disk) in place as if complete.
  if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.flush() || !file.commit()) {
    // An earlier file.bat would copy some other file over some other destination: never run it.
    QFile::remove(batch);
    return {1, UiText::tr("无法写入 ") + batch};
  }
  const qint64 pid = StartTool(batch, kWindowHidden);
  if (pid == 0) return {127, LastStartError()};
  return Shellabc(pid);
}

}  // namespace tessello
