// libFuzzer targets for the parsers that read files a user hands to the tools: the timecode reader (v1 and v2,
// FUZZ_TIMECODES) and mp4tags' box reader and movie-box editor (FUZZ_MP4TAGS). A parser may refuse any input with
// ToolFailure; anything else (a crash, a sanitizer report, a hang) is a finding. Built by fuzz_parsers.sh.
#include "tool_failure.h"

#if defined(FUZZ_TIMECODES)
#include "timecode_io.h"
#elif defined(FUZZ_MP4TAGS)
#include "layout_plan.h"
#include "moov_editor.h"
#include "mp4_box.h"
#include "tag_request.h"
#endif

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The input as a file without touching the disk: a memory file reached through /proc.
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("fuzz", 0)) {
    for (std::size_t done = 0; fd_ >= 0 && done < size;) {
      const ssize_t put = ::write(fd_, data + done, size - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
  }
  ~MemoryFile() { ::close(fd_); }
  int fd() const { return fd_; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  MemoryFile file(data + 1, size - 1);
  try {
#if defined(FUZZ_TIMECODES)
    // The first byte picks the format and the number of frames a v1 file is expanded to.
    tools::ReadTimecodes(file.path(), data[0] & 1 ? 1 : 2, data[0] >> 1);
#elif defined(FUZZ_MP4TAGS)
    const auto top = mp4tags::ScanTopLevel(file.fd(), size - 1);
    for (std::size_t i = 0; i < top.size(); ++i) {
      if (top[i].type != "moov") continue;
      const mp4tags::Bytes moov = mp4tags::ReadAt(file.fd(), top[i].offset, top[i].size);
      // The first byte picks the edit: set a text item, or remove every kind.
      mp4tags::IlstEdit edit;
      edit.remove = mp4tags::ItemsOfRemoveLetter("AabcdDgGPstTwy"[data[0] % 14]);
      if (data[0] & 0x80)
        edit.add = mp4tags::MakeDataItem(
            "\xA9"
            "ART",
            1, mp4tags::Bytes(data[0], 'x'));
      const mp4tags::Bytes edited = mp4tags::EditMovieBox(moov, {edit});
      mp4tags::PlanMovieBoxChange(top, i, edited, size - 1);
    }
#endif
  } catch (const tools::ToolFailure&) {
  }
  return 0;
}
