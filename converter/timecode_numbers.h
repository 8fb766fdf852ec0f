// Number texts of the timecode formats, exactly as the C library reads and writes them
// ("%lf", "%d,%d", atof, "%<width>.6f"), but fast enough for millions of lines a second.
#pragma once

#include <cstddef>

namespace timecode {

// Longest text FormatFixed6 can produce (DBL_MAX has 309 integer digits), without the NUL.
inline constexpr std::size_t kFixed6MaxLength = 330;

// Writes `value` as printf's "%<width>.6f" does into `text` (room for kFixed6MaxLength + 1)
// and returns the length; the text is NUL-terminated.
std::size_t FormatFixed6(double value, int width, char* text);

// `count` lines of FormatFixed6(*time, width), each followed by CR LF, *time growing by `step`
// after each (a running sum: *time ends `count` steps on). `text` has room for `count` times
// kFixed6MaxLength + 2 characters; returns the length written (no NUL).
std::size_t FormatFixed6Lines(double* time, double step, int count, int width, char* text);

// sscanf(text, "%lf", value) == 1.
bool ScanDouble(const char* text, double* value);

// sscanf(text, "%lf", value) == 1 for the common form of a timestamp, "[-]digits[.digits]"
// after blanks, read eight digits at a time: true with the value, or false when the text
// has any other form (then ScanDouble decides). The text need not end in a NUL where a
// character that cannot continue a number follows the number, but 16 characters after the
// number's end must be readable.
bool ScanOrdinaryDouble(const char* text, double* value);

// Whole lines of the common timestamp form from `text` on: "[-]digits[.digits]" with nothing
// before it and its line end (LF, CR LF or a lone CR) right after it, each read as
// ScanOrdinaryDouble does. Reads lines that start before `limit` (30 characters after it must
// be readable), at most `count`, and stops at the first line of another form. Returns the
// number of values stored in `values`; `*next` is the start of the first line not read.
int ScanTimestampLines(const char* text, const char* limit, double* values, int count, const char** next);

// atof(text).
double AtoF(const char* text);

// sscanf(text, "%d,%d", first, second): the number of integers read (0, 1 or 2).
int ScanIntPair(const char* text, int* first, int* second);

}  // namespace timecode
