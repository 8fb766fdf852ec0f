#pragma once
// The pictures of a raw H.264 stream and their display order, found in one reading of the file: FFmpeg's H.264
// parser cuts the stream into pictures, and their order comes from the SPS's and slice headers' fields,
// without decoding a picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress.h"

// A read-only view of a whole regular file.
class MappedFile {
 public:
  // nullptr when `path` is not a regular file that can be mapped.
  static std::unique_ptr<MappedFile> Open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Drops the pages before `offset` from this process's memory (they stay cached, and are read again if
  // touched), so that the memory used does not grow with the file.
  void doneBefore(size_t offset);
  // Copies `size` bytes at `offset` into `to` by reading the file, which costs less than faulting the mapped
  // pages in a second time; false on a read error.
  bool copy(size_t offset, size_t size, uint8_t* to) const;

 private:
  MappedFile(int fd, const uint8_t* data, size_t size) : fd_(fd), data_(data), size_(size) {}
  int fd_;
  const uint8_t* data_;
  size_t size_;
  size_t released_ = 0;
};

// One picture: its bytes in the file, exactly as FFmpeg's raw H.264 demuxer would give them as a packet.
struct H264Picture {
  int64_t offset = 0;
  int32_t size = 0;
  bool key = false;  // an IDR picture, or one a recovery point names: a sync sample
};

struct H264Pictures {
  std::vector<H264Picture> pictures;  // in decode order
  std::vector<int64_t> position;      // display position of each
};

// The pictures of the Annex B stream in `file`, ordered by their picture order count (following the three
// counting methods) within each run that starts at an IDR picture or a memory reset. Empty (std::nullopt)
// when the stream holds something this reading does not follow (field pictures, slice groups, redundant or
// partitioned slices, a second view, damaged headers, bytes outside any picture); the caller then decodes
// instead. The bytes read count toward `progress`.
std::optional<H264Pictures> H264DisplayOrder(MappedFile& file, tools::Progress& progress);
