#include "layout_plan.h"

#include "tool_failure.h"

#include <algorithm>

namespace mp4tags {
namespace {

bool IsFreeSpace(const FourCC& type) { return type == "free" || type == "skip"; }

// Movie fragments (and their index) must follow the movie box: readers take the track setup from it before
// they meet the first fragment, and the fragment index is found from the file's last bytes.
bool IsFragmented(const std::vector<BoxSpan>& top) {
  for (const BoxSpan& box : top) {
    if (box.type == "moof" || box.type == "mfra" || box.type == "sidx") return true;
  }
  return false;
}

// The header that turns `size` bytes into one free box; its payload is whatever the bytes already hold, so
// free space is never rewritten (a file may keep megabytes of padding behind its movie box).
Bytes FreeHeader(std::uint64_t size, bool wide) {
  Bytes header;
  if (wide || size > 0xFFFFFFFFu) {
    AppendU32(header, 1);
    header.insert(header.end(), {'f', 'r', 'e', 'e'});
    AppendU32(header, static_cast<std::uint32_t>(size >> 32));
    AppendU32(header, static_cast<std::uint32_t>(size));
  } else {
    AppendU32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {'f', 'r', 'e', 'e'});
  }
  return header;
}

}  // namespace

FileChange PlanMovieBoxChange(const std::vector<BoxSpan>& top, std::size_t moov_index, const Bytes& new_moov,
                              std::uint64_t file_size) {
  const BoxSpan& moov = top[moov_index];
  std::uint64_t region_end = moov.end();
  for (std::size_t i = moov_index + 1; i < top.size() && IsFreeSpace(top[i].type); ++i) region_end = top[i].end();
  const std::uint64_t region_size = region_end - moov.offset;

  FileChange change;
  if (region_end == file_size) {
    change.patches.push_back({moov.offset, new_moov});
    change.new_length = moov.offset + new_moov.size();
    return change;
  }
  change.new_length = file_size;
  if (new_moov.size() == region_size || new_moov.size() + 8 <= region_size) {
    Bytes bytes = new_moov;
    if (new_moov.size() < region_size) AppendBytes(bytes, FreeHeader(region_size - new_moov.size(), false));
    change.patches.push_back({moov.offset, std::move(bytes)});
    return change;
  }
  if (IsFragmented(top)) {
    throw tools::ToolFailure(
        "the tags do not fit into the room of the movie box of this fragmented MP4, and "
        "its movie box cannot move behind the fragments");
  }
  // A box whose size field says "to the end of the file" must get its real size before anything is appended.
  const BoxSpan& last = top.back();
  if (last.runs_to_end) {
    if (last.header_size != 8 || last.size > 0xFFFFFFFFu) {
      throw tools::ToolFailure("the metadata does not fit in front of the media data of this file");
    }
    Bytes size_field;
    AppendU32(size_field, static_cast<std::uint32_t>(last.size));
    change.patches.push_back({last.offset, size_field});
  }
  // The new movie box is appended typed 'free', so no reader takes it while it is incomplete; then it becomes
  // 'moov' (for a moment the file holds two, and readers take the first, the old one); only then does the old
  // one become 'free'. A run killed at any point leaves a playable file.
  Bytes appended = new_moov;
  std::copy_n("free", 4, appended.begin() + 4);
  change.patches.push_back({file_size, std::move(appended)});
  change.patches.push_back({file_size + 4, Bytes{'m', 'o', 'o', 'v'}});
  change.patches.push_back({moov.offset, FreeHeader(moov.size, moov.header_size == 16)});
  change.new_length = file_size + new_moov.size();
  return change;
}

}  // namespace mp4tags
