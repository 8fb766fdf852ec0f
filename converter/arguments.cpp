/*
 * Reads the numbers of Horlex's command line and Assume line by hand, refusing values that would
 * wrap around or vanish, so callers can treat 0, nullptr or false as invalid input.
 */
#include "arguments.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "timecode_numbers.h"

namespace horlex {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%u" at `p`; returns the end, or nullptr when no acceptable number is there.
const char* ParseUnsigned(const char* p, unsigned* value) {
  while (IsSpace(*p)) ++p;
  if (*p == '+') ++p;
  if (*p < '0' || *p > '9') return nullptr;
  std::uint64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + static_cast<unsigned>(*p - '0');
    // n is 64-bit, so the check after each digit stops before wrapping: "4294967296" gives
    // nullptr.
    if (n > UINT32_MAX) return nullptr;
  }
  *value = static_cast<unsigned>(n);
  return p;
}

}  // namespace

int ParseFraction(const char* text, unsigned* numerator, unsigned* denominator) {
  const char* p = ParseUnsigned(text, numerator);
  if (p == nullptr) return 0;
  // "30000/" or "30000" gives 1, "30000/1001" gives 2.
  if (*p != '/' || ParseUnsigned(p + 1, denominator) == nullptr) return 1;
  return 2;
}

int ParseFrameCount(const char* text) {
  const long long count = std::strtoll(text, nullptr, 10);
  // Trailing text is ignored, as with atoi.
  return count > INT_MAX || count < INT_MIN ? 0 : static_cast<int>(count);
}

bool IsUsableRate(double fps) {
  if (!(fps > 0) || !std::isfinite(fps)) return false;
  char text[timecode::kFixed6MaxLength + 1];
  timecode::FormatFixed6(fps, 4, text);
  // A tiny positive rate such as 0.0000001 prints as 0.000000 and is refused.
  return std::strcmp(text, "0.000000") != 0;
}

}  // namespace horlex
