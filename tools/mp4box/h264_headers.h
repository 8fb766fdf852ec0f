#pragma once
// The fields of H.264 parameter sets and slice headers that a picture's order count is worked out from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace h264 {

// Thrown when the stream leaves the ground the order reading covers; H264DisplayOrder then answers nothing.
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
std::vector<uint8_t> rbsp(const uint8_t* nal, size_t size, size_t limit);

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

// Each reads its unit from just after the NAL header; throws Unsupported for what the order reading does not
// follow (slice groups, redundant pictures, field pictures, damaged fields).
Sps parseSps(BitReader& r, uint32_t* id);
Pps parsePps(BitReader& r, uint32_t* id);
SliceHeader parseSlice(BitReader& r, int nalType, bool reference, const std::array<Sps, 32>& spsTable,
                       const std::array<Pps, 256>& ppsTable);

}  // namespace h264
