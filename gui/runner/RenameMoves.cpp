/*
 * Moves each planned file by a rename that refuses to replace its target, falling back to a hard
 * link plus unlink where that rename flag is unsupported. MoveByRename keeps the plan's order,
 * sets cross-device moves aside for a copy, and stops at the first other failure, naming it from
 * errno.
 */
#include "runner/RenameMoves.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessello {

namespace {

enum class Renamed { kDone, kNeedsCopy, kFailed };

// The file system cannot rename without replacing: a hard link fails on an existing target too.
Renamed LinkThenUnlink(const xcopy::Copy& move) {
  if (::link(move.from.c_str(), move.to.c_str()) != 0)
    return errno == EXDEV || errno == EPERM || errno == ENOTSUP || errno == ENOSYS ? Renamed::kNeedsCopy
                                                                                   : Renamed::kFailed;
  if (::unlink(move.from.c_str()) == 0) return Renamed::kDone;
  // Saved because the clean-up unlink below may change errno, which MoveByRename reads for its
  // message.
  const int error = errno;
  ::unlink(move.to.c_str());  // the source stays where it was
  errno = error;
  return Renamed::kFailed;
}

Renamed RenameOne(const xcopy::Copy& move) {
  if (::renameat2(AT_FDCWD, move.from.c_str(), AT_FDCWD, move.to.c_str(), RENAME_NOREPLACE) == 0) return Renamed::kDone;
  if (errno == EXDEV) return Renamed::kNeedsCopy;
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return LinkThenUnlink(move);
  return Renamed::kFailed;
}

}  // namespace

RenameOutcome MoveByRename(const std::vector<xcopy::Copy>& moves) {
  RenameOutcome outcome;
  for (const xcopy::Copy& move : moves) {
    switch (RenameOne(move)) {
      case Renamed::kDone:
        break;
      case Renamed::kNeedsCopy:
        outcome.left.push_back(move);
        break;
      case Renamed::kFailed:
        // errno still holds the failing call's code: RenameOne returns right after it, and
        // LinkThenUnlink restores it.
        outcome.error = "xcopy: " + move.from.string() + " -> " + move.to.string() + ": " + std::strerror(errno);
        return outcome;
    }
  }
  return outcome;
}

}  // namespace tessello
