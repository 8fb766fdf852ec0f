// Reading numbers: the plain decimal forms of timecode files in one pass, everything else through the C library.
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space as isspace() sees it in the "C" locale, which is what scanf and strtod skip.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// Exact powers of ten: every one up to 10^22 is a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Parses a plain decimal "[-]digits[.digits]" at `p` (white space already skipped) that ends
// before a character no number reader could continue with. Anything else (a '+', hex, an
// exponent, inf, nan, a lone '.') is left to the C library: returns false then.
// One pass: up to 19 digits forming an integer below 2^53 with at most 22 decimals give
// integer / 10^decimals, one correctly rounded division of two exact doubles, which is what
// strtod returns; longer numbers go through from_chars.
bool ParsePlainDecimal(const char* p, double* value) {
  const char* q = p;
  const bool negative = *q == '-';
  if (negative) ++q;
  if (!IsDigit(*q)) return false;
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  for (; IsDigit(*q); ++q, ++count) digits = digits * 10 + static_cast<unsigned>(*q - '0');
  if (*q == '.') {
    ++q;
    if (!IsDigit(*q)) return false;
    const char* first_decimal = q;
    for (; IsDigit(*q); ++q) digits = digits * 10 + static_cast<unsigned>(*q - '0');
    decimals = static_cast<int>(q - first_decimal);
    count += decimals;
  }
  if (*q == '.' || IsAlnum(*q)) return false;
  if (count <= 19 && digits <= (std::uint64_t{1} << 53) && decimals <= 22) {
    double magnitude = static_cast<double>(digits);
    if (decimals != 0) magnitude /= kPowersOfTen[decimals];
    *value = negative ? -magnitude : magnitude;
    return true;
  }
  const auto [end, error] = std::from_chars(p, q, *value);
  return error == std::errc() && end == q;
}

// The number of leading digits among the eight characters of `word` (memory order).
int LeadingDigits(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  // Top bit of a byte set when it is below '0', above '9' or not ASCII; the lowest is exact,
  // since the digits below it neither borrow nor carry.
  const std::uint64_t other = ((word - kOnes * '0') | (word + kOnes * (0x80 - '9' - 1)) | word) & (kOnes * 0x80);
  return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of the first `count` (1 to 8) digits of `word` (memory order).
std::uint64_t DigitsValue(std::uint64_t word, int count) {
  std::uint64_t digits = (word - 0x3030303030303030) << (8 * (8 - count));  // leading zeros
  digits = digits * 10 + (digits >> 8);
  constexpr std::uint64_t kPairMask = 0x000000FF000000FF;
  digits =
      (((digits & kPairMask) * (100 + (1000000ULL << 32))) + (((digits >> 16) & kPairMask) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(digits);
}

std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

constexpr std::uint64_t kIntegerPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// "[-]digits[.digits]" at `p` (no blanks before it) read eight digits at a time: the end of
// the number with its value, or nullptr for any other form (and for 16 or more integer
// digits, 8 or more decimals, 20 or more digits in all, or digits of 2^53 or more). What
// follows the number is not looked at; at most 26 characters are read.
const char* ParseOrdinaryDouble(const char* p, double* value) {
  if constexpr (std::endian::native != std::endian::little) {
    return nullptr;
  } else {
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits;
    int whole;
    const std::uint64_t w0 = Load8(p);
    const int n0 = LeadingDigits(w0);
    if (n0 == 0) return nullptr;
    if (n0 < 8) {
      digits = DigitsValue(w0, n0);
      whole = n0;
    } else {
      const std::uint64_t w1 = Load8(p + 8);
      const int n1 = LeadingDigits(w1);
      if (n1 == 8) return nullptr;
      digits = DigitsValue(w0, 8);
      if (n1 != 0) digits = digits * kIntegerPowersOfTen[n1] + DigitsValue(w1, n1);
      whole = 8 + n1;
    }
    p += whole;
    int decimals = 0;
    if (*p == '.') {
      const std::uint64_t w2 = Load8(p + 1);
      decimals = LeadingDigits(w2);
      if (decimals == 0 || decimals == 8 || whole + decimals > 19) return nullptr;
      digits = digits * kIntegerPowersOfTen[decimals] + DigitsValue(w2, decimals);
      p += 1 + decimals;
    }
    // An integer below 2^53 and a power of ten up to 10^7 are exact doubles: one correctly
    // rounded division, as strtod gives.
    if (digits > (std::uint64_t{1} << 53)) return nullptr;
    double magnitude = static_cast<double>(digits);
    if (decimals != 0) magnitude /= kPowersOfTen[decimals];
    *value = negative ? -magnitude : magnitude;
    return p;
  }
}

#if defined(__SSE2__)
// "digits[.digits]" at `p` (no sign) when the digits and the point take at most 16
// characters, read all at once: the end of the number with its magnitude, or nullptr (then
// ParseOrdinaryDouble decides). The integer digits move one place on into the point's place,
// so the digits stand together as N * 10^k in 16 places: with N below 2^53 the quotient of
// two exact doubles is the correctly rounded value, as strtod gives. Reads 17 characters.
const char* ParseShortDecimal(const char* p, double* magnitude) {
  const __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  // One bit per character that is not a digit, and one past the 16.
  const unsigned others = (~static_cast<unsigned>(_mm_movemask_epi8(is_digit)) & 0xFFFF) | 0x10000;
  const int point = std::countr_zero(others);
  if (point == 0 || point == 16) return nullptr;
  int end = point;   // the character after the number
  int last = point;  // where the last digit stands once the integer digits have moved
  int decimals = 0;
  if (p[point] == '.') {
    end = std::countr_zero(others & ~((2U << point) - 1));
    decimals = end - point - 1;
    if (decimals == 0 || (end == 16 && IsDigit(p[16]))) return nullptr;  // more decimals: longer
    last = end - 1;
  }
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i integer_places = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(point + 1)));
  const __m128i decimal_places = _mm_and_si128(_mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(point))),
                                               _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(end))));
  const __m128i digits =
      _mm_or_si128(_mm_and_si128(_mm_slli_si128(values, 1), integer_places), _mm_and_si128(values, decimal_places));
  // Pairs, fours, eights: each step weighs neighbouring lanes and adds them.
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_set1_epi32(10 | 1 << 16);
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | 1 << 16));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10'000 | 1 << 16));
  const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
  const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  const std::uint64_t scaled = std::uint64_t{high} * 100'000'000 + low;  // N * 10^(15 - last)
  if (scaled > (std::uint64_t{1} << 53)) return nullptr;
  *magnitude = static_cast<double>(scaled) / kPowersOfTen[15 - last + decimals];
  return p + end;
}
#endif

// A plain timestamp at `p`: ParseOrdinaryDouble, the usual lengths all at once.
const char* ParseTimestamp(const char* p, double* value) {
#if defined(__SSE2__)
  const bool negative = *p == '-';
  double magnitude;
  if (const char* end = ParseShortDecimal(p + (negative ? 1 : 0), &magnitude); end != nullptr) {
    *value = negative ? -magnitude : magnitude;
    return end;
  }
#endif
  return ParseOrdinaryDouble(p, value);
}

// Parses "[-]digits" with at most 9 digits (no overflow possible) that ends before a
// character other than a digit. Returns the end, or nullptr to leave the case to sscanf.
const char* ParseSmallInt(const char* p, int* value) {
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  if (!IsDigit(*p)) return nullptr;
  int n = 0;
  int digits = 0;
  while (IsDigit(*p)) {
    if (++digits > 9) return nullptr;
    n = n * 10 + (*p - '0');
    ++p;
  }
  *value = negative ? -n : n;
  return p;
}

}  // namespace

bool ScanDouble(const char* text, double* value) {
  if (ParsePlainDecimal(SkipSpace(text), value)) return true;
  return std::sscanf(text, "%lf", value) == 1;
}

bool ScanOrdinaryDouble(const char* text, double* value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  p = ParseOrdinaryDouble(p, value);
  return p != nullptr && *p != '.' && !IsAlnum(*p);
}

int ScanTimestampLines(const char* text, const char* limit, double* values, int count, const char** next) {
  int read = 0;
  const char* p = text;
  while (read < count && p < limit) {
    const char* end = ParseTimestamp(p, &values[read]);
    if (end == nullptr) break;
    if (*end == '\n') {
      p = end + 1;
    } else if (*end == '\r') {
      p = end[1] == '\n' ? end + 2 : end + 1;
    } else {
      break;
    }
    ++read;
  }
  *next = p;
  return read;
}

double AtoF(const char* text) {
  double value;
  if (ParsePlainDecimal(SkipSpace(text), &value)) return value;
  return std::atof(text);
}

int ScanIntPair(const char* text, int* first, int* second) {
  const char* p = ParseSmallInt(SkipSpace(text), first);
  if (p != nullptr && *p == ',') {
    const char* q = ParseSmallInt(SkipSpace(p + 1), second);
    if (q != nullptr) return 2;
  }
  return std::sscanf(text, "%d,%d", first, second);
}

}  // namespace timecode
