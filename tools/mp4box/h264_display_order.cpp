#include "h264_display_order.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "av_helpers.h"
#include "h264_headers.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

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

constexpr size_t kSliceHeadBytes = 1024;  // more than any slice header the order reading follows

struct Picture {
  int64_t poc;
  bool startsRun;
};

// Reads the parameter sets in front of a picture and its first slice's header. Only the picture's head is
// walked: the parser ends a picture before any parameter set, so none can follow its first slice.
class HeadReader {
 public:
  Picture read(const uint8_t* data, size_t size) {
    for (size_t nal = nextNal(data, size, 0); nal < size;) {
      const int type = data[nal] & 0x1F;
      // A slice's header lies in its first bytes (with room for emulation prevention bytes): the rest of the
      // picture is not searched.
      const size_t searched = type == 1 || type == 5 ? std::min(size, nal + 2 * kSliceHeadBytes) : size;
      const size_t end = nextNal(data, searched, nal);
      const size_t length = (end < searched ? end - 3 : searched) - nal;
      const uint8_t* unit = data + nal;
      nal = end;
      if (length == 0) continue;
      const bool reference = (unit[0] >> 5) != 0;
      if (type == 7 || type == 8) {
        std::vector<uint8_t> bytes = rbsp(unit, length, 4096);
        BitReader r(bytes.data(), bytes.size());
        uint32_t id = 0;
        if (type == 7) {
          Sps sps = parseSps(r, &id);
          spsTable_[id] = sps;
        } else {
          Pps pps = parsePps(r, &id);
          ppsTable_[id] = pps;
        }
      } else if (type == 2 || type == 3 || type == 4 || type == 14 || type == 15 || type == 20) {
        throw Unsupported{};  // partitioned slices, or a second view
      } else if (type == 1 || type == 5) {
        std::vector<uint8_t> bytes = rbsp(unit, length, kSliceHeadBytes);
        BitReader header(bytes.data(), bytes.size());
        SliceHeader h = parseSlice(header, type, reference, spsTable_, ppsTable_);
        Picture picture{};
        picture.poc = counter_.next(h, spsTable_[h.spsId], &picture.startsRun);
        return picture;
      }
    }
    throw Unsupported{};  // bytes that hold no picture
  }

 private:
  std::array<Sps, 32> spsTable_;
  std::array<Pps, 256> ppsTable_;
  PocCounter counter_;
};

struct ParserDeleter {
  void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};

// The pictures as the raw H.264 demuxer cuts them: its parser, fed the mapped bytes in large pieces, so that a
// picture is handed back where it lies instead of being copied.
std::vector<Picture> picturesOf(MappedFile& file, std::vector<H264Picture>& cut, tools::Progress& progress) {
  tools::CodecContextPtr context(avcodec_alloc_context3(nullptr));
  std::unique_ptr<AVCodecParserContext, ParserDeleter> parser(av_parser_init(AV_CODEC_ID_H264));
  if (!context || !parser) throw Unsupported{};
  context->codec_type = AVMEDIA_TYPE_VIDEO;
  context->codec_id = AV_CODEC_ID_H264;
  HeadReader heads;
  std::vector<Picture> pictures;
  int64_t offset = 0;  // where the next picture starts: the parser hands back every byte, in order
  auto take = [&](const uint8_t* data, int size) {
    if (size <= 0) return;
    pictures.push_back(heads.read(data, static_cast<size_t>(size)));
    const AVCodecParserContext* p = parser.get();
    // What the demuxer makes of the parser's verdict on a packet.
    const bool key = p->key_frame == 1 || (p->key_frame == -1 && p->pict_type == AV_PICTURE_TYPE_I);
    cut.push_back(H264Picture{offset, size, key});
    offset += size;
  };
  // The parser reads a little past the bytes it is given: the file's last bytes go to it from a padded copy, as
  // the mapping may end right after them.
  constexpr size_t kPiece = 64 << 20;
  const size_t tailAt = file.size() - std::min<size_t>(file.size(), 64 << 10);
  std::vector<uint8_t> tail(file.data() + tailAt, file.data() + file.size());
  tail.resize(tail.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  for (size_t at = 0; at < file.size();) {
    const uint8_t* from = at < tailAt ? file.data() + at : tail.data() + (at - tailAt);
    const size_t end = at < tailAt ? tailAt : file.size();
    uint8_t* out = nullptr;
    int outSize = 0;
    const int used = av_parser_parse2(parser.get(), context.get(), &out, &outSize, from,
                                      static_cast<int>(std::min(kPiece, end - at)), AV_NOPTS_VALUE, AV_NOPTS_VALUE,
                                      static_cast<int64_t>(at));
    if (used < 0) throw Unsupported{};
    at += static_cast<size_t>(used);
    take(out, outSize);
    file.doneBefore(at);
    progress.Reach(static_cast<int64_t>(at));
  }
  for (;;) {
    uint8_t* out = nullptr;
    int outSize = 0;
    av_parser_parse2(parser.get(), context.get(), &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (outSize <= 0) break;
    take(out, outSize);
  }
  if (offset != static_cast<int64_t>(file.size())) throw Unsupported{};
  return pictures;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<size_t>(info.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  ::madvise(map, size, MADV_SEQUENTIAL);
  return std::unique_ptr<MappedFile>(new MappedFile(fd, static_cast<const uint8_t*>(map), size));
}

MappedFile::~MappedFile() {
  ::munmap(const_cast<uint8_t*>(data_), size_);
  ::close(fd_);
}

bool MappedFile::copy(size_t offset, size_t size, uint8_t* to) const {
  while (size > 0) {
    const ssize_t n = ::pread(fd_, to, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // the file was cut short since it was read
    if (n <= 0) return false;
    to += n;
    offset += static_cast<size_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

void MappedFile::doneBefore(size_t offset) {
  constexpr size_t kStep = 8 << 20;  // a multiple of any page size
  if (offset < released_ + kStep) return;
  const size_t upTo = offset / kStep * kStep;
  ::madvise(const_cast<uint8_t*>(data_) + released_, upTo - released_, MADV_DONTNEED);
  released_ = upTo;
}

std::optional<H264Pictures> H264DisplayOrder(MappedFile& file, tools::Progress& progress) {
  try {
    progress.Expect(static_cast<int64_t>(file.size()));
    H264Pictures result;
    std::vector<Picture> pictures = picturesOf(file, result.pictures, progress);
    if (pictures.empty()) return std::nullopt;
    // Within each run, pictures are shown by their order count; a run is shown after the one before it.
    std::vector<int64_t>& position = result.position;
    position.resize(pictures.size());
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
    return result;
  } catch (const Unsupported&) {
    return std::nullopt;
  }
}
