// mp4tags: sets or removes iTunes-style metadata items of an MP4 file in place.
#include "journaled_patch.h"
#include "layout_plan.h"
#include "moov_editor.h"
#include "mp4_box.h"
#include "special_files.h"
#include "tag_request.h"
#include "tool_failure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Holds the file's descriptor for the whole run, with an exclusive lock that keeps two runs from
// changing the same file at once.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(tools::OpenRegularFile(path, O_RDWR)) {
    // LOCK_NB makes a second run fail at once instead of waiting; the descriptor is closed here
    // because a throwing constructor never reaches the destructor.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      throw tools::ToolFailure("\"" + path + "\" is being changed by another program");
    }
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  // Read only after any rollback, since undoing an interrupted change can restore a different
  // length.
  std::uint64_t Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw tools::ToolFailure(std::string("cannot read the file: ") + std::strerror(errno));
    return static_cast<std::uint64_t>(st.st_size);
  }

 private:
  int fd_;
};

int Mp4Tags(int argc, char** argv) {
  const mp4tags::TagRequest request = mp4tags::ParseTagRequest(argc, argv);
  OpenFile file(request.file);
  // The rollback comes before the scan, so the boxes are read from the file as it stood before any
  // half-applied change.
  switch (mp4tags::RollBackInterruptedChange(file.fd(), request.file)) {
    case mp4tags::Rollback::kUndone:
      std::fprintf(stderr, "mp4tags: undid an interrupted earlier change of \"%s\"\n", request.file.c_str());
      break;
    case mp4tags::Rollback::kUntrusted:
      std::fprintf(stderr, "mp4tags: ignored an undo record beside \"%s\" that another user could have written\n",
                   request.file.c_str());
      break;
    case mp4tags::Rollback::kNone:
    case mp4tags::Rollback::kStale:  // made for an earlier content of the file: of no use now
      break;
  }
  const std::uint64_t size = file.Size();
  const auto top = mp4tags::ScanTopLevel(file.fd(), size);
  // top.size() marks "not found"; a second 'moov' is refused, since readers would take only the
  // first one.
  std::size_t moov_index = top.size();
  for (std::size_t i = 0; i < top.size(); ++i) {
    if (top[i].type != "moov") continue;
    if (moov_index != top.size()) throw tools::ToolFailure("the file holds more than one movie box");
    moov_index = i;
  }
  if (moov_index == top.size()) throw tools::ToolFailure("not an MP4 file, or the file is damaged or truncated");

  const mp4tags::Bytes old_moov = mp4tags::ReadAt(file.fd(), top[moov_index].offset, top[moov_index].size);
  const mp4tags::Bytes new_moov = mp4tags::EditMovieBox(old_moov, request.edits);
  // Identical bytes mean nothing is written, not even an undo record.
  if (new_moov == old_moov) return 0;
  // The length read before planning is the old length that the undo record keeps.
  mp4tags::ApplyJournaled(file.fd(), request.file, size, mp4tags::PlanMovieBoxChange(top, moov_index, new_moov, size));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("mp4tags", Mp4Tags, argc, argv); }
