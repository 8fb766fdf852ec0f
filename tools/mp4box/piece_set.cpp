/*
 * Publishes the pieces of one split as a group. commitAll checks each target name and commits
 * nothing if one names a non-regular file. It then commits the pieces in the order they were
 * added, and on failure unlinks the ones already committed.
 */
#include "piece_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include "tool_failure.h"

void PieceSet::add(std::unique_ptr<tools::OutputFile> piece) { pieces_.push_back(std::move(piece)); }

void PieceSet::commitAll() {
  for (const auto& piece : pieces_) {
    struct stat info {};
    // lstat does not follow links, so a symlink at the name is refused; a name that does not exist
    // yet passes.
    if (::lstat(piece->path().c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw tools::ToolFailure("cannot write \"" + piece->path() +
                               "\": " + (S_ISDIR(info.st_mode) ? "a folder" : "something that is not a file") +
                               " has that name; no piece was written");
  }
  size_t moved = 0;
  try {
    for (; moved < pieces_.size(); ++moved) pieces_[moved]->commit();
  } catch (const tools::ToolFailure& failure) {
    for (size_t i = 0; i < moved; ++i) ::unlink(pieces_[i]->path().c_str());
    throw tools::ToolFailure(std::string(failure.what()) + "; no piece was kept");
  }
}
