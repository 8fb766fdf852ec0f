// Reading and writing ISO base media boxes (size, four-character type, payload).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mp4tags {

using Bytes = std::vector<std::uint8_t>;

// A four-character box type such as "moov"; "\xA9" "day" for the iTunes items.
using FourCC = std::string;

// One box inside a buffer or file: where it starts, how long its header and the whole box are.
struct BoxSpan {
  FourCC type;
  std::uint64_t offset = 0;       // of the size field
  std::uint64_t header_size = 0;  // 8, or 16 with a 64-bit size
  std::uint64_t size = 0;         // whole box, header included
  bool runs_to_end = false;       // size field 0: the box ends where its container (or the file) ends
  std::uint64_t payload_offset() const { return offset + header_size; }
  std::uint64_t end() const { return offset + size; }
};

// Splits bytes [begin, end) of `data` into boxes; throws ToolFailure when a box does not fit.
std::vector<BoxSpan> ParseBoxes(const Bytes& data, std::uint64_t begin, std::uint64_t end);

// Lists the top-level boxes of an open file of `file_size` bytes; throws when the layout is not an MP4's.
std::vector<BoxSpan> ScanTopLevel(int fd, std::uint64_t file_size);

// A box made of `type` and `payload` (32-bit size, or 64-bit when needed).
Bytes MakeBox(std::string_view type, const Bytes& payload);

void AppendU32(Bytes& out, std::uint32_t value);
void AppendBytes(Bytes& out, const Bytes& more);
std::uint32_t ReadU32(const std::uint8_t* p);
std::uint64_t ReadU64(const std::uint8_t* p);

// Reads exactly `size` bytes at `offset`; throws ToolFailure on error or short read.
Bytes ReadAt(int fd, std::uint64_t offset, std::uint64_t size);

}  // namespace mp4tags
