// Writing numbers: "%.6f" by exact integer arithmetic, digits several at a time.
#include "timecode_numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace timecode {
namespace {

__extension__ typedef unsigned __int128 Uint128;  // GCC and Clang

// Two decimal digits of every number below 100.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void PutPair(char* p, unsigned pair) { std::memcpy(p, kDigitPairs + 2 * pair, 2); }

// The eight digits of `n` < 10^8 as byte values 0 to 9, leading zeros included, in the memory
// order of a little-endian word: split into halves of four digits, pairs and single digits,
// all lanes at once.
std::uint64_t EightDigitValues(std::uint64_t n) {
  const std::uint64_t fours = n / 10'000 | (n % 10'000) << 32;
  const std::uint64_t high_pairs = ((fours * 10'486) >> 20) & 0x0000007F0000007F;  // / 100 for < 10^4
  const std::uint64_t pairs = ((fours - 100 * high_pairs) << 16) + high_pairs;
  const std::uint64_t high_digits = ((pairs * 103) >> 10) & 0x000F000F000F000F;  // / 10 for < 100
  return high_digits + ((pairs - 10 * high_digits) << 8);
}

constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte

// Decimal digits of `n` < 10^8 at `p` (little-endian only); returns the end. Writes 8
// characters.
char* PutUpTo8Digits(char* p, std::uint64_t n) {
  // All eight digits at once, the leading zeros (the lowest bytes) shifted out.
  // Counted from the number rather than the digits, so that the end is known early.
  int zeros = 7;
  for (std::uint64_t power = 10; power <= 10'000'000; power *= 10) zeros -= n >= power;
  const std::uint64_t word = (EightDigitValues(n) + kZeros) >> (8 * zeros);
  std::memcpy(p, &word, 8);
  return p + 8 - zeros;
}

// Decimal digits of `n` at `p`; returns the end. Writes up to 8 characters past the end.
char* PutUnsigned(char* p, std::uint64_t n) {
  if (std::endian::native == std::endian::little && n < 10'000'000'000'000'000) {
    if (n < 100'000'000) return PutUpTo8Digits(p, n);
    // The leading digits, then the last eight as one word.
    p = PutUpTo8Digits(p, n / 100'000'000);
    const std::uint64_t word = EightDigitValues(n % 100'000'000) + kZeros;
    std::memcpy(p, &word, 8);
    return p + 8;
  }
  int length = 1;
  for (std::uint64_t rest = n; rest >= 10; rest /= 10) ++length;
  char* end = p + length;
  char* q = end;
  while (n >= 100) {
    q -= 2;
    PutPair(q, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (n >= 10) {
    PutPair(q - 2, static_cast<unsigned>(n));
  } else {
    q[-1] = static_cast<char>('0' + n);
  }
  return end;
}

#if defined(__SSE2__)
// The eight digits of `n` < 10^8 in 16-bit lanes, the first digit first: the halves of four
// digits, each spread over four lanes and divided by 1000, 100, 10 and 1 at once, less ten
// times the lane before.
__m128i EightDigitLanes(std::uint32_t n) {
  const __m128i value = _mm_cvtsi32_si128(static_cast<int>(n));
  const __m128i high = _mm_srli_epi64(_mm_mul_epu32(value, _mm_set1_epi32(static_cast<int>(0xd1b71759))), 45);
  const __m128i low = _mm_sub_epi32(value, _mm_mul_epu32(high, _mm_set1_epi32(10'000)));
  const __m128i fours = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);  // both halves times 4
  const __m128i spread = _mm_unpacklo_epi32(_mm_unpacklo_epi16(fours, fours), _mm_unpacklo_epi16(fours, fours));
  const __m128i prefixes =
      _mm_mulhi_epu16(_mm_mulhi_epu16(spread, _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768)),
                      _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768));
  return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}

// `millionths` < 10^16 as "%.6f" at `p`, NUL-terminated; returns the end. Writes 16
// characters: all sixteen digits at once, then the leading zeros shifted out (one integer
// digit always stays) and the point set in before the last six.
char* PutMillionths(char* p, std::uint64_t millionths) {
  const __m128i digits =
      _mm_add_epi8(_mm_packus_epi16(EightDigitLanes(static_cast<std::uint32_t>(millionths / 100'000'000)),
                                    EightDigitLanes(static_cast<std::uint32_t>(millionths % 100'000'000))),
                   _mm_set1_epi8('0'));
  // Counted from the number rather than the digits, so that the next line's place is known
  // early.
  int zeros = 9;
  for (std::uint64_t power = 10'000'000; power <= 1'000'000'000'000'000; power *= 10) zeros -= millionths >= power;
  const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits));
  const auto second = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)));
  const Uint128 shifted = (static_cast<Uint128>(second) << 64 | first) >> (8 * zeros);
  const auto shifted_first = static_cast<std::uint64_t>(shifted);
  const auto shifted_second = static_cast<std::uint64_t>(shifted >> 64);
  std::memcpy(p, &shifted_first, 8);
  std::memcpy(p + 8, &shifted_second, 8);
  p += 10 - zeros;
  const std::uint64_t decimals = (second >> 16) << 8 | '.';  // the point, six digits, NUL
  std::memcpy(p, &decimals, 8);
  return p + 7;
}
#endif

// One when a quotient `quotient` with remainder `rest` must round up, half to even as printf
// does, `half` being half the divisor.
template <typename Unsigned>
std::uint64_t RoundsUp(std::uint64_t quotient, Unsigned rest, Unsigned half) {
  return static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & quotient);
}

// "%.6f" by exact integer arithmetic for |value| < 2^40 (over 10^12), the range of timestamps
// and rates: value = m / 2^s, so value * 10^6 = m * 10^6 / 2^s, rounded half to even like
// printf. Returns 0 for other values.
std::size_t FormatSmallFixed6(double value, char* text) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // magnitude = mantissa / 2^shift (subnormals have no implicit bit)
  const std::uint64_t mantissa = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = biased_exponent == 0 ? 1074 : 1075 - biased_exponent;
  if (shift < 13) return 0;  // 2^40 or more (or not finite)
  if (std::endian::native == std::endian::little && shift <= 52 &&
      (mantissa & ((std::uint64_t{1} << shift) - 1)) == 0) {
    // A whole number (1 or more): its digits and six zeros.
    char* p = text;
    if (negative) *p++ = '-';
    p = PutUnsigned(p, mantissa >> shift);
    std::memcpy(p, ".000000", 8);
    return static_cast<std::size_t>(p + 7 - text);
  }
  const Uint128 scaled = static_cast<Uint128>(mantissa) * 1'000'000;
  std::uint64_t millionths;  // below 2^40 * 10^6
  if (shift < 64) {
    // 2^-11 or more: the quotient and the remainder each fit 64 bits.
    const auto low = static_cast<std::uint64_t>(scaled);
    const auto high = static_cast<std::uint64_t>(scaled >> 64);
    millionths = low >> shift | high << (64 - shift);
    const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
    millionths += RoundsUp(millionths, rest, std::uint64_t{1} << (shift - 1));
  } else if (shift < 100) {
    millionths = static_cast<std::uint64_t>(scaled >> shift);
    const Uint128 rest = scaled - (static_cast<Uint128>(millionths) << shift);
    millionths += RoundsUp(millionths, rest, static_cast<Uint128>(1) << (shift - 1));
  } else {
    millionths = 0;  // below 2^-47: far from half a millionth
  }
  char* p = text;
  if (negative) *p++ = '-';
#if defined(__SSE2__)
  if (millionths < 10'000'000'000'000'000) return static_cast<std::size_t>(PutMillionths(p, millionths) - text);
#endif
  if (std::endian::native == std::endian::little && millionths < 10'000'000'000'000'000) {
    // At most 16 digits: the last eight are the last two integer digits and the six decimals,
    // and the point goes between them.
    const std::uint64_t leading = millionths / 100'000'000;
    const std::uint64_t last = EightDigitValues(millionths % 100'000'000) + kZeros;
    const std::uint64_t pointed = (last & 0xFFFF) | std::uint64_t{'.'} << 16 | (last >> 16) << 24;
    const std::uint64_t last_digit = last >> 56;
    if (leading != 0) p = PutUpTo8Digits(p, leading);
    if (millionths >= 10'000'000) {
      std::memcpy(p, &pointed, 8);
      p[8] = static_cast<char>(last_digit);
      p += 9;
    } else {
      // One integer digit: the leading zero is left out.
      const std::uint64_t word = pointed >> 8 | last_digit << 56;
      std::memcpy(p, &word, 8);
      p += 8;
    }
  } else {
    const std::uint64_t whole = millionths / 1'000'000;
    const auto decimals = static_cast<unsigned>(millionths - whole * 1'000'000);
    p = PutUnsigned(p, whole);
    *p = '.';
    PutPair(p + 1, decimals / 10'000);
    PutPair(p + 3, decimals / 100 % 100);
    PutPair(p + 5, decimals % 100);
    p += 7;
  }
  *p = '\0';
  return static_cast<std::size_t>(p - text);
}

}  // namespace

std::size_t FormatFixed6(double value, int width, char* text) {
  if (const std::size_t length = FormatSmallFixed6(value, text); length != 0) return length;
  if (!std::isfinite(value)) {
    // inf and nan are padded to the width, which finite values with 6 decimals never are.
    const int n = std::snprintf(text, kFixed6MaxLength + 1, "%*.6f", width, value);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }
  // Fixed notation with a precision is exact and rounds half to even, as glibc's printf does.
  const auto result = std::to_chars(text, text + kFixed6MaxLength, value, std::chars_format::fixed, 6);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  text[length] = '\0';
  return length;
}

std::size_t FormatFixed6Lines(double* time, double step, int count, int width, char* text) {
  char* p = text;
  double t = *time;
  for (int i = 0; i < count; ++i) {
    std::size_t length = FormatSmallFixed6(t, p);
    if (length == 0) length = FormatFixed6(t, width, p);
    p[length] = '\r';
    p[length + 1] = '\n';
    p += length + 2;
    t += step;
  }
  *time = t;
  return static_cast<std::size_t>(p - text);
}

}  // namespace timecode
