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

// Byte ranges to overwrite (or append) and the file's length afterwards.
struct FileChange {
    std::vector<Patch> patches;
    std::uint64_t new_length = 0;
};

// Where the undo record of `path` is kept while a change is being applied.
std::string JournalPathOf(const std::string& path);

// If an earlier run was interrupted after its undo record was complete, puts the old bytes back and removes the
// record; an incomplete record (the file was never touched) is just removed. Returns true when it rolled back.
bool RollBackInterruptedChange(int fd, const std::string& path);

// Writes the undo record of `change` (flushed to disk) and nothing else: what ApplyJournaled does first.
void SaveUndoRecord(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change);

// Saves the bytes that `change` overwrites or cuts off, together with the old length, in the undo record (flushed to disk),
// applies the change, flushes the file and removes the record. When writing fails (disk full, file-size limit,
// I/O error) the old bytes are written back and the old length restored before ToolFailure is thrown.
void ApplyJournaled(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change);

}  // namespace mp4tags
