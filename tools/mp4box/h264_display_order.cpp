#include "h264_display_order.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "h264_headers.h"

namespace {

using h264::BitReader;
using h264::Pps;
using h264::rbsp;
using h264::SliceHeader;
using h264::Sps;
using h264::Unsupported;

// The picture order count of each picture in decode order, following the three counting methods.
class PocCounter {
 public:
  // The count of this picture; *startsRun is set when the pictures before it are all shown first.
  int64_t next(const SliceHeader& h, const Sps& sps, bool* startsRun) {
    *startsRun = h.idr || afterReset_;
    const int64_t maxFrameNum = int64_t{1} << sps.log2MaxFrameNum;
    if (h.idr) {
      prevMsb_ = prevLsb_ = 0;
      prevFrameNumOffset_ = 0;
    } else if (afterReset_) {
      prevMsb_ = 0;
      prevLsb_ = resetTop_;
      prevFrameNumOffset_ = 0;
      prevFrameNum_ = 0;
    }
    int64_t frameNumOffset = 0;
    if (!h.idr) frameNumOffset = prevFrameNum_ > h.frameNum ? prevFrameNumOffset_ + maxFrameNum : prevFrameNumOffset_;

    int64_t top = 0, bottom = 0;
    if (sps.pocType == 0) {
      const int64_t maxLsb = int64_t{1} << sps.log2MaxPocLsb;
      const int64_t lsb = h.pocLsb;
      int64_t msb = prevMsb_;
      if (lsb < prevLsb_ && prevLsb_ - lsb >= maxLsb / 2)
        msb += maxLsb;
      else if (lsb > prevLsb_ && lsb - prevLsb_ > maxLsb / 2)
        msb -= maxLsb;
      top = msb + lsb;
      bottom = top + h.deltaPocBottom;
      if (h.reference) {
        prevMsb_ = msb;
        prevLsb_ = lsb;
      }
    } else if (sps.pocType == 1) {
      const auto cycle = static_cast<int64_t>(sps.offsetForRefFrame.size());
      int64_t absFrameNum = cycle != 0 ? frameNumOffset + h.frameNum : 0;
      if (!h.reference && absFrameNum > 0) --absFrameNum;
      int64_t expected = 0;
      if (absFrameNum > 0) {
        const int64_t perCycle =
            std::accumulate(sps.offsetForRefFrame.begin(), sps.offsetForRefFrame.end(), int64_t{0});
        // Offsets of up to 2^31 per frame could overflow over a long stream: no real stream comes near.
        if (__builtin_mul_overflow((absFrameNum - 1) / cycle, perCycle, &expected) || expected > (int64_t{1} << 60) ||
            expected < -(int64_t{1} << 60))
          throw Unsupported{};
        for (int64_t i = 0; i <= (absFrameNum - 1) % cycle; ++i)
          expected += sps.offsetForRefFrame[static_cast<size_t>(i)];
      }
      if (!h.reference) expected += sps.offsetForNonRefPic;
      top = expected + h.deltaPoc[0];
      bottom = top + sps.offsetForTopToBottomField + h.deltaPoc[1];
    } else {
      top = bottom = h.idr ? 0 : 2 * (frameNumOffset + h.frameNum) - (h.reference ? 0 : 1);
    }
    prevFrameNum_ = h.frameNum;
    prevFrameNumOffset_ = frameNumOffset;
    afterReset_ = h.memoryReset;
    int64_t poc = std::min(top, bottom);
    if (h.memoryReset) {
      // The picture's counts become relative to itself: it starts the next run.
      resetTop_ = top - poc;
      *startsRun = true;
      poc = 0;
    }
    return poc;
  }

 private:
  int64_t prevMsb_ = 0, prevLsb_ = 0;
  int64_t prevFrameNum_ = 0, prevFrameNumOffset_ = 0;
  bool afterReset_ = false;
  int64_t resetTop_ = 0;
};

// A read-only view of a whole file.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw Unsupported{};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
      ::close(fd);
      throw Unsupported{};
    }
    size_ = static_cast<size_t>(info.st_size);
    void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) throw Unsupported{};
    data_ = static_cast<const uint8_t*>(map);
    ::madvise(map, size_, MADV_SEQUENTIAL);
  }
  ~MappedFile() { ::munmap(const_cast<uint8_t*>(data_), size_); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Drops the pages before `offset` from this process's memory (they stay cached), every 8 MB, so that the
  // memory used does not grow with the file.
  void doneBefore(size_t offset) {
    constexpr size_t kStep = 8 << 20;  // a multiple of any page size
    if (offset < released_ + kStep) return;
    const size_t upTo = offset / kStep * kStep;
    ::madvise(const_cast<uint8_t*>(data_) + released_, upTo - released_, MADV_DONTNEED);
    released_ = upTo;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t released_ = 0;
};

// The position just past the next 00 00 01 start code at or after `from`, or `size` when there is none.
size_t nextNal(const uint8_t* data, size_t size, size_t from) {
  for (size_t at = from + 2; at < size;) {
    const void* one = std::memchr(data + at, 1, size - at);
    if (!one) return size;
    at = static_cast<size_t>(static_cast<const uint8_t*>(one) - data);
    if (data[at - 1] == 0 && data[at - 2] == 0) return at + 1;
    ++at;
  }
  return size;
}

struct Picture {
  int64_t poc;
  bool startsRun;
};

std::vector<Picture> picturesOf(MappedFile& file, tools::Progress& progress) {
  const uint8_t* data = file.data();
  const size_t size = file.size();
  std::array<Sps, 32> spsTable;
  std::array<Pps, 256> ppsTable;
  PocCounter counter;
  std::vector<Picture> pictures;
  bool pictureOpen = false;  // a slice was seen and no NAL unit since closed its picture
  uint32_t lastMb = 0;
  for (size_t nal = nextNal(data, size, 0); nal < size;) {
    const size_t end = nextNal(data, size, nal);
    size_t length = (end < size ? end - 3 : size) - nal;
    const uint8_t* unit = data + nal;
    file.doneBefore(nal);
    progress.Reach(static_cast<int64_t>(nal));
    nal = end;
    if (length == 0) continue;
    const int type = unit[0] & 0x1F;
    const bool reference = (unit[0] >> 5) != 0;
    if (type == 6 || type == 7 || type == 8 || type == 9) pictureOpen = false;
    if (type == 7 || type == 8) {
      std::vector<uint8_t> bytes = rbsp(unit, length, 4096);
      BitReader r(bytes.data(), bytes.size());
      uint32_t id = 0;
      if (type == 7) {
        Sps sps = parseSps(r, &id);
        spsTable[id] = sps;
      } else {
        Pps pps = parsePps(r, &id);
        ppsTable[id] = pps;
      }
    } else if (type == 2 || type == 3 || type == 4 || type == 20) {
      throw Unsupported{};  // partitioned slices, or a second view
    } else if (type == 1 || type == 5) {
      // first_mb_in_slice lies in the first bytes; only a picture's first slice is read further.
      std::vector<uint8_t> bytes = rbsp(unit, length, 16);
      BitReader r(bytes.data(), bytes.size());
      const uint32_t mb = r.ue();
      // FFmpeg's parser starts a packet at a slice that does not continue the picture before it.
      const bool starts = !pictureOpen || mb <= lastMb;
      pictureOpen = true;
      lastMb = mb;
      if (!starts) continue;
      bytes = rbsp(unit, length, 1024);
      BitReader header(bytes.data(), bytes.size());
      SliceHeader h = parseSlice(header, type, reference, spsTable, ppsTable);
      Picture picture{};
      picture.poc = counter.next(h, spsTable[h.spsId], &picture.startsRun);
      pictures.push_back(picture);
    }
  }
  return pictures;
}

}  // namespace

std::optional<std::vector<int64_t>> H264DisplayOrder(const std::string& path, tools::Progress& progress) {
  try {
    MappedFile file(path);
    progress.Expect(static_cast<int64_t>(file.size()));
    std::vector<Picture> pictures = picturesOf(file, progress);
    if (pictures.empty()) return std::nullopt;
    // Within each run, pictures are shown by their order count; a run is shown after the one before it.
    std::vector<int64_t> position(pictures.size());
    std::vector<size_t> order;
    auto placeRun = [&](size_t from, size_t to) {
      order.resize(to - from);
      std::iota(order.begin(), order.end(), from);
      std::stable_sort(order.begin(), order.end(),
                       [&](size_t a, size_t b) { return pictures[a].poc < pictures[b].poc; });
      for (size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<int64_t>(from + i);
    };
    size_t runStart = 0;
    for (size_t i = 1; i < pictures.size(); ++i) {
      if (!pictures[i].startsRun) continue;
      placeRun(runStart, i);
      runStart = i;
    }
    placeRun(runStart, pictures.size());
    return position;
  } catch (const Unsupported&) {
    return std::nullopt;
  }
}
