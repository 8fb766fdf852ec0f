// Changing a file in place so that a failure part-way leaves it as it was.
#pragma once

#include "mp4_box.h"

#include <string>
#include <vector>

namespace mp4tags {

struct Patch {
  std::uint64_t offset = 0;
  Bytes bytes;
};

// Byte ranges to overwrite (or append) and the file's length afterwards. The patches are written in their order,
// each on disk before the next: a file that grows is first extended to its new length, a file that shrinks is
// cut after the last patch. The order is what keeps the file usable at every moment (see PlanMovieBoxChange).
struct FileChange {
  std::vector<Patch> patches;
  std::uint64_t new_length = 0;
};

// Where the undo record of `path` is kept while a change is being applied.
std::string JournalPathOf(const std::string& path);

// What RollBackInterruptedChange found.
enum class Rollback {
  kNone,       // no record, or an incomplete one (the earlier run never touched the file): nothing to do
  kUndone,     // an interrupted change was undone
  kUntrusted,  // a record not made by the file's owner (or root), writable by others, or not a plain file
  kStale,      // a record of an earlier change, but the file is in no state that change could have left
};

// Looks for the undo record of an earlier run. Only a record that is a plain file (not a link), owned by the file's
// owner or root and writable by nobody else, made for this file (same device and inode), and whose file is exactly
// in a state the interrupted change could have left (length, and the content of every patched region) is applied:
// the old bytes are put back. Every other record is removed unapplied.
Rollback RollBackInterruptedChange(int fd, const std::string& path);

// Writes the undo record of `change` (flushed to disk) and nothing else: what ApplyJournaled does first.
void SaveUndoRecord(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change);

// Saves the bytes that `change` overwrites or cuts off, together with the old length, in the undo record (flushed to
// disk), applies the change, flushes the file and removes the record. When writing fails (disk full, file-size limit,
// I/O error) the old bytes are written back and the old length restored before ToolFailure is thrown.
void ApplyJournaled(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change);

}  // namespace mp4tags
