#include "h264_display_order.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace {

// Thrown inside the reader when the stream leaves the ground it covers; turned into std::nullopt.
struct Unsupported {};

// Bits of an RBSP (emulation prevention bytes removed).
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), bits_(size * 8) {}

  uint32_t bit() {
    if (pos_ >= bits_) throw Unsupported{};
    uint32_t b = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1;
    ++pos_;
    return b;
  }
  uint32_t bits(int n) {
    uint32_t v = 0;
    while (n-- > 0) v = (v << 1) | bit();
    return v;
  }
  uint32_t ue() {
    int zeros = 0;
    while (bit() == 0)
      if (++zeros > 31) throw Unsupported{};
    return static_cast<uint32_t>((uint64_t{1} << zeros) - 1 + bits(zeros));
  }
  int32_t se() {
    uint32_t k = ue();
    return k & 1 ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
  }
  // An ue() that must not exceed `limit`.
  uint32_t ue(uint32_t limit) {
    uint32_t v = ue();
    if (v > limit) throw Unsupported{};
    return v;
  }

 private:
  const uint8_t* data_;
  size_t bits_;
  size_t pos_ = 0;
};

// The NAL unit's payload without its header byte and emulation prevention bytes, at most `limit` bytes.
std::vector<uint8_t> rbsp(const uint8_t* nal, size_t size, size_t limit) {
  std::vector<uint8_t> out;
  out.reserve(std::min(size, limit));
  int zeros = 0;
  for (size_t i = 1; i < size && out.size() < limit; ++i) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    out.push_back(nal[i]);
  }
  return out;
}

struct Sps {
  bool valid = false;
  uint32_t chromaArrayType = 1;
  bool separateColourPlane = false;
  uint32_t log2MaxFrameNum = 4;
  uint32_t pocType = 0;
  uint32_t log2MaxPocLsb = 4;
  bool deltaPicOrderAlwaysZero = false;
  int32_t offsetForNonRefPic = 0;
  int32_t offsetForTopToBottomField = 0;
  std::vector<int32_t> offsetForRefFrame;
  bool frameMbsOnly = true;
};

struct Pps {
  bool valid = false;
  uint32_t spsId = 0;
  bool bottomFieldPicOrderInFramePresent = false;
  uint32_t refIdxL0Default = 1;
  uint32_t refIdxL1Default = 1;
  bool weightedPred = false;
  uint32_t weightedBipredIdc = 0;
};

void skipScalingList(BitReader& r, int size) {
  int64_t last = 8, next = 8;
  for (int j = 0; j < size; ++j) {
    if (next != 0) next = ((last + r.se()) % 256 + 256) % 256;
    last = next == 0 ? last : next;
  }
}

Sps parseSps(BitReader& r, uint32_t* id) {
  Sps sps;
  uint32_t profile = r.bits(8);
  r.bits(16);  // constraint flags, level
  *id = r.ue(31);
  static const uint32_t highProfiles[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
  if (std::find(std::begin(highProfiles), std::end(highProfiles), profile) != std::end(highProfiles)) {
    uint32_t chromaFormat = r.ue(3);
    if (chromaFormat == 3) sps.separateColourPlane = r.bit();
    sps.chromaArrayType = sps.separateColourPlane ? 0 : chromaFormat;
    r.ue();  // bit depths, transform bypass
    r.ue();
    r.bit();
    if (r.bit()) {  // scaling matrices
      for (int i = 0; i < (chromaFormat == 3 ? 12 : 8); ++i)
        if (r.bit()) skipScalingList(r, i < 6 ? 16 : 64);
    }
  }
  sps.log2MaxFrameNum = r.ue(12) + 4;
  sps.pocType = r.ue(2);
  if (sps.pocType == 0) {
    sps.log2MaxPocLsb = r.ue(12) + 4;
  } else if (sps.pocType == 1) {
    sps.deltaPicOrderAlwaysZero = r.bit();
    sps.offsetForNonRefPic = r.se();
    sps.offsetForTopToBottomField = r.se();
    uint32_t cycle = r.ue(255);
    for (uint32_t i = 0; i < cycle; ++i) sps.offsetForRefFrame.push_back(r.se());
  }
  r.ue();   // max_num_ref_frames
  r.bit();  // gaps_in_frame_num_value_allowed_flag
  r.ue();   // size in macroblocks
  r.ue();
  sps.frameMbsOnly = r.bit();
  sps.valid = true;
  return sps;
}

Pps parsePps(BitReader& r, uint32_t* id) {
  Pps pps;
  *id = r.ue(255);
  pps.spsId = r.ue(31);
  r.bit();  // entropy_coding_mode_flag
  pps.bottomFieldPicOrderInFramePresent = r.bit();
  if (r.ue() != 0) throw Unsupported{};  // slice groups
  pps.refIdxL0Default = r.ue(31) + 1;
  pps.refIdxL1Default = r.ue(31) + 1;
  pps.weightedPred = r.bit();
  pps.weightedBipredIdc = r.bits(2);
  r.se();  // pic_init_qp, pic_init_qs, chroma_qp_index_offset
  r.se();
  r.se();
  r.bit();  // deblocking_filter_control_present_flag, constrained_intra_pred_flag
  r.bit();
  if (r.bit()) throw Unsupported{};  // redundant pictures
  pps.valid = true;
  return pps;
}

// What the order needs of a picture's first slice.
struct SliceHeader {
  uint32_t spsId = 0;
  bool idr = false;
  bool reference = false;
  uint32_t frameNum = 0;
  uint32_t pocLsb = 0;
  int32_t deltaPocBottom = 0;
  int32_t deltaPoc[2] = {0, 0};
  bool memoryReset = false;  // memory_management_control_operation 5
};

void skipRefPicListModification(BitReader& r) {
  if (!r.bit()) return;
  for (int n = 0;; ++n) {
    uint32_t idc = r.ue();
    if (idc == 3) return;
    if (idc > 5 || n > 64) throw Unsupported{};
    r.ue();
  }
}

void skipPredWeightTable(BitReader& r, const Sps& sps, uint32_t l0, uint32_t l1, bool b) {
  r.ue();
  if (sps.chromaArrayType != 0) r.ue();
  for (int list = 0; list < (b ? 2 : 1); ++list) {
    for (uint32_t i = 0; i < (list == 0 ? l0 : l1); ++i) {
      if (r.bit()) {
        r.se();
        r.se();
      }
      if (sps.chromaArrayType != 0 && r.bit())
        for (int j = 0; j < 4; ++j) r.se();
    }
  }
}

SliceHeader parseSlice(BitReader& r, int nalType, bool reference, const std::array<Sps, 32>& spsTable,
                       const std::array<Pps, 256>& ppsTable) {
  SliceHeader h;
  h.idr = nalType == 5;
  h.reference = reference;
  r.ue();  // first_mb_in_slice
  const uint32_t sliceType = r.ue(9) % 5;
  const Pps& pps = ppsTable[r.ue(255)];
  if (!pps.valid || !spsTable[pps.spsId].valid) throw Unsupported{};
  const Sps& sps = spsTable[pps.spsId];
  h.spsId = pps.spsId;
  if (sps.separateColourPlane) r.bits(2);
  h.frameNum = r.bits(static_cast<int>(sps.log2MaxFrameNum));
  if (!sps.frameMbsOnly && r.bit()) throw Unsupported{};  // a field picture
  if (h.idr) r.ue();
  if (sps.pocType == 0) {
    h.pocLsb = r.bits(static_cast<int>(sps.log2MaxPocLsb));
    if (pps.bottomFieldPicOrderInFramePresent) h.deltaPocBottom = r.se();
  } else if (sps.pocType == 1 && !sps.deltaPicOrderAlwaysZero) {
    h.deltaPoc[0] = r.se();
    if (pps.bottomFieldPicOrderInFramePresent) h.deltaPoc[1] = r.se();
  }
  if (!reference) return h;  // only a reference picture can reset the memory
  const bool p = sliceType == 0 || sliceType == 3, b = sliceType == 1;
  if (b) r.bit();  // direct_spatial_mv_pred_flag
  uint32_t l0 = pps.refIdxL0Default, l1 = pps.refIdxL1Default;
  if (p || b) {
    if (r.bit()) {
      l0 = r.ue(31) + 1;
      if (b) l1 = r.ue(31) + 1;
    }
  }
  if (p || b) skipRefPicListModification(r);
  if (b) skipRefPicListModification(r);
  if ((pps.weightedPred && p) || (pps.weightedBipredIdc == 1 && b)) skipPredWeightTable(r, sps, l0, l1, b);
  if (h.idr) {
    r.bits(2);
  } else if (r.bit()) {
    for (int n = 0;; ++n) {
      uint32_t op = r.ue();
      if (op == 0) break;
      if (op > 6 || n > 64) throw Unsupported{};
      if (op == 5) h.memoryReset = true;
      if (op == 1 || op == 3) r.ue();
      if (op == 2) r.ue();
      if (op == 3 || op == 6) r.ue();
      if (op == 4) r.ue();
    }
  }
  return h;
}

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

std::vector<Picture> picturesOf(MappedFile& file) {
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

std::optional<std::vector<int64_t>> H264DisplayOrder(const std::string& path) {
  try {
    MappedFile file(path);
    std::vector<Picture> pictures = picturesOf(file);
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
