// The numbers on Horlex's command line and in the v1 Assume line, with the limits the
// conversions need: a frame count within 32 bits, a rate that can be written as a v1 rate.
#pragma once

namespace horlex {

// "%u/%u": how many of the two numbers were read (0, 1 or 2). A number with a minus sign or
// beyond 32 bits is not read (scanf would wrap it around).
int ParseFraction(const char* text, unsigned* numerator, unsigned* denominator);

// atoi's reading of `text`, or 0 when the number lies beyond a signed 32-bit integer.
int ParseFrameCount(const char* text);

// A frame rate is usable when it is finite, greater than 0 and written with six decimals
// ("%4.6f") as something other than 0.000000: the v1 files hold it in that form.
bool IsUsableRate(double fps);

}  // namespace horlex
