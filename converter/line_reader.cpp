#include "line_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace timecode {
namespace {

// Large blocks: the lines are short and numerous.
constexpr std::size_t kBlockSize = 256 * 1024;

// The line ends are found 64 characters at a time, up to 64 past the end of the data.
constexpr std::size_t kScanSlack = 65;

#if !defined(__SSE2__)
// One bit per byte of `word` (in memory order) that equals `c`.
unsigned BytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kLows = 0x7f7f7f7f7f7f7f7f;
  const std::uint64_t x = word ^ (0x0101010101010101 * static_cast<unsigned char>(c));
  // The top bit of each byte of ~(((x & 0x7f..) + 0x7f..) | x) is set exactly for a zero byte.
  const std::uint64_t zero = ~(((x & kLows) + kLows) | x | kLows);
  return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080) >> 56);
}
#endif

// Bit i is set when p[i] ends a line: an LF, or a CR not followed by LF (p[64] is read to
// tell for the last character).
std::uint64_t LineEndMask(const char* p) {
  std::uint64_t lf = 0;
  std::uint64_t cr = 0;
#if defined(__SSE2__)
  for (int i = 0; i < 4; ++i) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto bits = [](__m128i equal) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal)) & 0xffff);
    };
    lf |= bits(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))) << (16 * i);
    cr |= bits(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))) << (16 * i);
  }
#else
  for (int i = 0; i < 8; ++i) {
    std::uint64_t word;
    std::memcpy(&word, p + 8 * i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    lf |= static_cast<std::uint64_t>(BytesEqual(word, '\n')) << (8 * i);
    cr |= static_cast<std::uint64_t>(BytesEqual(word, '\r')) << (8 * i);
  }
#endif
  const std::uint64_t lf_next = (lf >> 1) | (static_cast<std::uint64_t>(p[64] == '\n') << 63);
  return lf | (cr & ~lf_next);
}

}  // namespace

bool ReadLine(std::FILE* in, char* line, int size) {
  int length = 0;
  while (length < size - 1) {
    const int c = std::getc(in);
    if (c == EOF) break;
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::getc(in);
      if (next != EOF) std::ungetc(next, in);
      if (next != '\n') break;
    }
  }
  line[length] = '\0';
  return length > 0;
}

// One spare character after the block for the NUL of a last line without a line end, and
// the slack of the scan.
LineReader::LineReader(std::FILE* in) : in_(in), buffer_(new char[kBlockSize + 1 + kScanSlack]()) {}

void LineReader::Refill() {
  const std::size_t kept = end_ - begin_;
  std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const std::size_t wanted = kBlockSize - end_;
  const std::size_t got = std::fread(buffer_.get() + end_, 1, wanted, in_);
  end_ += got;
  if (got < wanted) at_end_ = true;
  mask_base_ = 0;
  mask_ = LineEndMask(buffer_.get());
  rescan_ = false;
}

const char* LineReader::PeekAfterRefill(std::size_t* length) {
  if (terminator_ != nullptr) Unterminate();
  if (!at_end_) Refill();
  *length = end_ - begin_;
  return *length >= kPeekLength ? buffer_.get() + begin_ : nullptr;
}

const char* LineReader::Next(bool terminate) {
  if (terminator_ != nullptr) Unterminate();
  // A whole piece plus one character to tell a lone CR from CR LF, unless the input ends.
  if (!at_end_ && end_ - begin_ <= static_cast<std::size_t>(kLineBufferSize)) Refill();
  if (begin_ == end_) return nullptr;
  if (rescan_) {
    mask_base_ = begin_;
    mask_ = LineEndMask(buffer_.get() + begin_);
    rescan_ = false;
  }

  char* const buffer = buffer_.get();
  const std::size_t begin = begin_;
  const std::size_t limit = begin + (end_ - begin < kLineBufferSize - 1 ? end_ - begin : kLineBufferSize - 1);
  std::size_t base = mask_base_;
  std::uint64_t mask = mask_;
  while (mask == 0 && base + 64 < limit) {
    base += 64;
    mask = LineEndMask(buffer + base);
  }
  const std::size_t end = mask == 0 ? limit : base + static_cast<std::size_t>(std::countr_zero(mask));
  char* const line = buffer + begin;
  if (end >= limit) {
    // A piece cut at the buffer's size, or the input's last line without a line end: the
    // NUL takes the place of the next piece's first character until the next call, and the
    // scan resumes there.
    mask_base_ = limit;
    mask_ = LineEndMask(buffer + limit);
    saved_ = buffer[limit];
    buffer[limit] = '\0';
    terminator_ = buffer + limit;
    line_end_ = limit;
    begin_ = limit;
    return line;
  }
  // The line end itself becomes the NUL, so the next line's characters stay untouched.
  mask_base_ = base;
  mask_ = mask & (mask - 1);
  line_end_ = end;
  if (terminate) buffer[end] = '\0';
  begin_ = end + 1;
  return line;
}

}  // namespace timecode
