/*
 * Decodes and builds ISO base media boxes: a 32-bit big-endian size, a four-character type, then
 * the payload, where size 1 means a 64-bit size follows and size 0 means the box runs to the end
 * of its container. ScanTopLevel walks the open file header by header through ReadAt and
 * DecodeHeader, while ParseBoxes walks a buffer already in memory. Both throw ToolFailure for any
 * box that overruns its bounds. MakeBox switches to the 64-bit form only when the 32-bit size
 * cannot hold the box.
 */
#include "mp4_box.h"

#include "tool_failure.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mp4tags {
namespace {

const char kNotMp4[] = "not an MP4 file, or the file is damaged or truncated";

// Reads the header at `offset` from `header` (at least 16 bytes available or fewer near the end).
BoxSpan DecodeHeader(const std::uint8_t* header, std::uint64_t available, std::uint64_t offset, std::uint64_t limit) {
  // Eight bytes, size and type, are the least any header needs.
  if (available < 8) throw tools::ToolFailure(kNotMp4);
  BoxSpan box;
  box.offset = offset;
  box.type.assign(reinterpret_cast<const char*>(header + 4), 4);
  box.header_size = 8;
  box.size = ReadU32(header);
  if (box.size == 1) {
    if (available < 16) throw tools::ToolFailure(kNotMp4);
    box.size = ReadU64(header + 8);
    box.header_size = 16;
  } else if (box.size == 0) {
    // For example, a size field of 0 at offset 100 with a limit of 1000 gives a size of 900.
    box.size = limit - offset;  // runs to the end of its container
    box.runs_to_end = true;
  }
  // Comparing with `limit - offset` instead of computing `offset + size` keeps a huge 64-bit size
  // from wrapping around.
  if (box.size < box.header_size || box.size > limit - offset) throw tools::ToolFailure(kNotMp4);
  return box;
}

}  // namespace

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint64_t ReadU64(const std::uint8_t* p) { return (std::uint64_t{ReadU32(p)} << 32) | ReadU32(p + 4); }

void AppendU32(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void AppendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes MakeBox(std::string_view type, const Bytes& payload) {
  Bytes box;
  const std::uint64_t size = payload.size() + 8;
  if (size <= 0xFFFFFFFFu) {
    AppendU32(box, static_cast<std::uint32_t>(size));
    box.insert(box.end(), type.begin(), type.end());
  } else {
    AppendU32(box, 1);
    box.insert(box.end(), type.begin(), type.end());
    // The 64-bit header is 8 bytes longer, so the written size is the payload plus 16; for
    // example, a payload of 0x100000000 bytes gives 0x100000010.
    AppendU32(box, static_cast<std::uint32_t>((size + 8) >> 32));
    AppendU32(box, static_cast<std::uint32_t>(size + 8));
  }
  AppendBytes(box, payload);
  return box;
}

std::vector<BoxSpan> ParseBoxes(const Bytes& data, std::uint64_t begin, std::uint64_t end) {
  std::vector<BoxSpan> boxes;
  std::uint64_t pos = begin;
  while (pos < end) {
    // QuickTime user data may end with a 32-bit zero terminator instead of a box.
    if (end - pos < 8 &&
        std::all_of(data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(end),
                    [](std::uint8_t b) { return b == 0; })) {
      break;
    }
    // Every box is at least 8 bytes long, so the loop always moves forward.
    BoxSpan box = DecodeHeader(data.data() + pos, end - pos, pos, end);
    pos = box.end();
    boxes.push_back(std::move(box));
  }
  return boxes;
}

Bytes ReadAt(int fd, std::uint64_t offset, std::uint64_t size) {
  Bytes out(size);
  std::uint64_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw tools::ToolFailure(std::string("cannot read the file: ") + std::strerror(errno));
    // A read that returns nothing means the file ended early, which is treated as a truncated
    // file.
    if (got == 0) throw tools::ToolFailure(kNotMp4);
    done += static_cast<std::uint64_t>(got);
  }
  return out;
}

std::vector<BoxSpan> ScanTopLevel(int fd, std::uint64_t file_size) {
  std::vector<BoxSpan> boxes;
  std::uint64_t pos = 0;
  while (pos < file_size) {
    // At most 16 bytes, enough for a 64-bit header, are read for each box; payloads are skipped,
    // so large media data costs only one small read.
    const std::uint64_t want = std::min<std::uint64_t>(16, file_size - pos);
    const Bytes header = ReadAt(fd, pos, want);
    BoxSpan box = DecodeHeader(header.data(), want, pos, file_size);
    for (char c : box.type) {
      // Top-level types are printable; anything else means this is not a box at all.
      if (c < 0x20 || c > 0x7E) throw tools::ToolFailure(kNotMp4);
    }
    pos = box.end();
    boxes.push_back(std::move(box));
  }
  // This rejects other formats whose first bytes happen to decode as a box header.
  if (boxes.empty() || (boxes.front().type != "ftyp" && boxes.front().type != "moov" && boxes.front().type != "free" &&
                        boxes.front().type != "skip" && boxes.front().type != "wide" && boxes.front().type != "mdat")) {
    throw tools::ToolFailure(kNotMp4);
  }
  return boxes;
}

}  // namespace mp4tags
