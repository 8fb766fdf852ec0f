#include "timecode_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace timecode {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space as isspace() sees it in the "C" locale, which is what scanf and strtod skip.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// Parses a plain decimal "[-]digits[.digits]" at `p` (white space already skipped) that ends
// before a character no number reader could continue with. Anything else (a '+', hex, an
// exponent, inf, nan, a lone '.') is left to the C library: returns false then.
bool ParsePlainDecimal(const char* p, double* value) {
  const char* q = p;
  if (*q == '-') ++q;
  if (!IsDigit(*q)) return false;
  while (IsDigit(*q)) ++q;
  if (*q == '.') {
    ++q;
    if (!IsDigit(*q)) return false;
    while (IsDigit(*q)) ++q;
  }
  if (*q == '.' || IsAlnum(*q)) return false;
  const auto [end, error] = std::from_chars(p, q, *value);
  return error == std::errc() && end == q;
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

__extension__ typedef unsigned __int128 Uint128;  // GCC and Clang

// "%.6f" by exact integer arithmetic for |value| < 1e12, the range of timestamps and rates:
// value = m * 2^e, so value * 10^6 = m * 10^6 / 2^-e, rounded half to even like printf.
// Returns 0 for values outside that range.
std::size_t FormatSmallFixed6(double value, char* text) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e12)) return 0;
  int exponent;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // magnitude = mantissa / 2^shift; above 12 since < 2^40
  std::uint64_t millionths;
  if (shift >= 100) {
    millionths = 0;  // below 2^-47: far from half a millionth
  } else {
    const Uint128 scaled = static_cast<Uint128>(mantissa) * 1'000'000;
    millionths = static_cast<std::uint64_t>(scaled >> shift);
    const Uint128 rest = scaled - (static_cast<Uint128>(millionths) << shift);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
  }
  char* p = text;
  if (std::signbit(value)) *p++ = '-';
  p = std::to_chars(p, p + 20, millionths / 1'000'000).ptr;
  *p++ = '.';
  std::uint64_t decimals = millionths % 1'000'000;
  for (int i = 5; i >= 0; --i) {
    p[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  p += 6;
  *p = '\0';
  return static_cast<std::size_t>(p - text);
}

}  // namespace

std::size_t FormatFixed6(double value, int width, char* text) {
  if (!std::isfinite(value)) {
    // inf and nan are padded to the width, which finite values with 6 decimals never are.
    const int n = std::snprintf(text, kFixed6MaxLength + 1, "%*.6f", width, value);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }
  if (const std::size_t length = FormatSmallFixed6(value, text); length != 0) return length;
  // Fixed notation with a precision is exact and rounds half to even, as glibc's printf does.
  const auto result =
      std::to_chars(text, text + kFixed6MaxLength, value, std::chars_format::fixed, 6);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  text[length] = '\0';
  return length;
}

bool ScanDouble(const char* text, double* value) {
  if (ParsePlainDecimal(SkipSpace(text), value)) return true;
  return std::sscanf(text, "%lf", value) == 1;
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
