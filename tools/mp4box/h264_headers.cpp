/*
 * Reads only the H.264 parameter set and slice header fields that a picture's order count needs,
 * and skips every field before them in stream order so that the later reads stay aligned. parseSps
 * and parsePps return values that the caller keeps in tables indexed by the id they report.
 * parseSlice then finds its PPS, and through it its SPS, in those tables, so a picture's parameter
 * sets must be parsed before its slices. Any construct this reading does not cover, and any value
 * past its range, throws Unsupported instead of giving a partial result.
 */
#include "h264_headers.h"

#include <algorithm>
#include <iterator>

namespace h264 {

// Starts at index 1 to skip the NAL header byte, and drops each 0x03 that follows two zero bytes.
// For example 00 00 03 01 becomes 00 00 01. The zero count restarts after a dropped byte, so 00 00
// 03 00 00 03 loses both 03s.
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

namespace {

void skipScalingList(BitReader& r, int size) {
  int64_t last = 8, next = 8;
  for (int j = 0; j < size; ++j) {
    // Deltas are read only while next is non-zero. The double modulo keeps the result in 0..255
    // for negative sums: last 8 with delta -10 gives 254.
    if (next != 0) next = ((last + r.se()) % 256 + 256) % 256;
    last = next == 0 ? last : next;
  }
}

void skipRefPicListModification(BitReader& r) {
  if (!r.bit()) return;
  for (int n = 0;; ++n) {
    uint32_t idc = r.ue();
    if (idc == 3) return;
    // The n bound stops a damaged stream from looping without end.
    if (idc > 5 || n > 64) throw Unsupported{};
    r.ue();
  }
}

// Reads the luma denominator, then the chroma denominator when chroma is present. Each reference
// entry may carry a luma weight and offset, and two chroma weight and offset pairs when chroma is
// present.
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

}  // namespace

Sps parseSps(BitReader& r, uint32_t* id) {
  Sps sps;
  uint32_t profile = r.bits(8);
  r.bits(16);  // constraint flags, level
  *id = r.ue(31);
  static const uint32_t highProfiles[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
  if (std::find(std::begin(highProfiles), std::end(highProfiles), profile) != std::end(highProfiles)) {
    uint32_t chromaFormat = r.ue(3);
    if (chromaFormat == 3) sps.separateColourPlane = r.bit();
    // With separate colour planes each plane is coded as monochrome, so chromaArrayType becomes 0
    // and the pred weight table has no chroma entries.
    sps.chromaArrayType = sps.separateColourPlane ? 0 : chromaFormat;
    r.ue();  // bit depths, transform bypass
    r.ue();
    r.bit();
    if (r.bit()) {  // scaling matrices
      // 4:4:4 carries 12 lists and other formats carry 8. The first six are 4x4 lists with 16
      // entries, the rest 8x8 lists with 64.
      for (int i = 0; i < (chromaFormat == 3 ? 12 : 8); ++i)
        if (r.bit()) skipScalingList(r, i < 6 ? 16 : 64);
    }
  }
  // The field is coded minus 4, so 0 means 4 bits. The limit of 12 keeps the width at 16 bits or
  // less for bits().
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

SliceHeader parseSlice(BitReader& r, int nalType, bool reference, const std::array<Sps, 32>& spsTable,
                       const std::array<Pps, 256>& ppsTable) {
  SliceHeader h;
  h.idr = nalType == 5;
  h.reference = reference;
  r.ue();  // first_mb_in_slice
  // Types 5 to 9 mean the same as 0 to 4, so %5 folds them together. Type 3 (SP) is read like P
  // below.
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
      // The override is coded minus one, like the PPS defaults.
      l0 = r.ue(31) + 1;
      if (b) l1 = r.ue(31) + 1;
    }
  }
  if (p || b) skipRefPicListModification(r);
  if (b) skipRefPicListModification(r);
  if ((pps.weightedPred && p) || (pps.weightedBipredIdc == 1 && b)) skipPredWeightTable(r, sps, l0, l1, b);
  if (h.idr) {
    // An IDR slice carries two marking flags and no operation list.
    r.bits(2);
  } else if (r.bit()) {
    for (int n = 0;; ++n) {
      uint32_t op = r.ue();
      if (op == 0) break;
      if (op > 6 || n > 64) throw Unsupported{};
      // Operation 5 is the memory reset that starts a new run of order counts. The lines after it
      // skip each operation's operands.
      if (op == 5) h.memoryReset = true;
      if (op == 1 || op == 3) r.ue();
      if (op == 2) r.ue();
      if (op == 3 || op == 6) r.ue();
      if (op == 4) r.ue();
    }
  }
  return h;
}

}  // namespace h264
