// The fast number texts must be indistinguishable from the C library's.

#include "timecode_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Printf(double value, int width) {
  char text[400];
  std::snprintf(text, sizeof text, "%*.6f", width, value);
  return text;
}

std::string Fast(double value, int width) {
  char text[timecode::kFixed6MaxLength + 1];
  const std::size_t length = timecode::FormatFixed6(value, width, text);
  EXPECT_EQ(length, std::strlen(text));
  return text;
}

void ExpectSameAsPrintf(double value) {
  for (const int width : {3, 4}) {
    ASSERT_EQ(Fast(value, width), Printf(value, width)) << "value " << std::hexfloat << value << " width " << width;
  }
}

TEST(FormatFixed6, MatchesPrintfOnEdgeValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> values = {0.0, -0.0, 1.0, 25.0, 29.97002997002997, 1000.0 / 3.0, 40.0, 1e6,
                                      // half a millionth and its neighbours: the rounding boundary of the sixth decimal
                                      0.0000005, std::nextafter(0.0000005, 0.0), std::nextafter(0.0000005, 1.0),
                                      0.0000015, 0.0000025, -0.0000005, 1e-7, -1e-7, -0.0000004,
                                      // exact ties (k/128 has seven decimals): printf rounds them half to even
                                      1.0 / 128, 3.0 / 128, 5.0 / 128, 1001.0 / 128, -3.0 / 128,
                                      123456789.0 + 1.0 / 128,
                                      // large values print every integer digit
                                      1e15 + 0.5, 9007199254740993.0, 1e22, 1.5e300, DBL_MAX, -DBL_MAX, DBL_MIN,
                                      std::numeric_limits<double>::denorm_min(),
                                      // not numbers: padded to the width
                                      inf, -inf, nan, -nan};
  for (const double value : values) ExpectSameAsPrintf(value);
  EXPECT_EQ(Fast(inf, 4), " inf");
  EXPECT_EQ(Fast(0.0078125, 4), "0.007812");
  EXPECT_EQ(Fast(0.0234375, 3), "0.023438");
}

TEST(FormatFixed6, MatchesPrintfOnManyValues) {
  std::mt19937_64 random(20240611);
  // Times in milliseconds, as the conversions produce them.
  std::uniform_real_distribution<double> times(0.0, 1e9);
  // Values a hair from a rounding boundary: k millionths plus half a millionth.
  std::uniform_int_distribution<std::int64_t> millionths(0, 4'000'000'000'000LL);
  for (int i = 0; i < 100'000; ++i) {
    ExpectSameAsPrintf(times(random));
    const double boundary = static_cast<double>(millionths(random)) / 1e6 + 0.0000005;
    ExpectSameAsPrintf(boundary);
    ExpectSameAsPrintf(std::nextafter(boundary, 0.0));
    ExpectSameAsPrintf(std::nextafter(boundary, 1e300));
    // Any finite bit pattern at all.
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) ExpectSameAsPrintf(any);
  }
}

// The integer formatter takes a different way by magnitude (a fraction wider than 64 bits
// below 2^-11, one digit or two before the point, more than 16 digits in millionths from
// 10^10 on): every binade from 2^-50 to 2^42, random values and values next to a rounding
// boundary of the sixth decimal.
TEST(FormatFixed6, MatchesPrintfInEveryBinade) {
  std::mt19937_64 random(42);
  for (int exponent = -50; exponent <= 42; ++exponent) {
    std::uniform_real_distribution<double> binade(std::ldexp(1.0, exponent), std::ldexp(1.0, exponent + 1));
    for (int i = 0; i < 4'000; ++i) {
      const double value = binade(random);
      ExpectSameAsPrintf(value);
      ExpectSameAsPrintf(-value);
      ExpectSameAsPrintf(std::floor(value));  // whole numbers take a way of their own
      ExpectSameAsPrintf(-std::floor(value));
      // The nearest half millionth and its neighbours.
      const double boundary = (std::floor(value * 1e6) + 0.5) / 1e6;
      ExpectSameAsPrintf(boundary);
      ExpectSameAsPrintf(std::nextafter(boundary, 0.0));
      ExpectSameAsPrintf(std::nextafter(boundary, 1e300));
    }
  }
  // Integers and the digit counts around powers of ten.
  for (double power = 1; power < 1e13; power *= 10) {
    for (const double value : {power - 1, power, power + 1, power - 0.0000005, power + 0.0000005}) {
      ExpectSameAsPrintf(value);
    }
  }
}

// Lines of a running sum as the v1 to v2 conversion writes them: each line "%3.6f" of the sum
// so far, whole or not, up to where the sum no longer fits the fast way and on to infinity.
TEST(FormatFixed6Lines, WritesTheRunningSumAsPrintf) {
  std::mt19937_64 random(3);
  const double max = std::numeric_limits<double>::max();
  const std::vector<std::pair<double, double>> starts_and_steps = {{0.0, 40.0},
                                                                   {0.0, 1001.0 / 24},
                                                                   {0.0, 1000.0 / 30000 * 1001},
                                                                   {0.0, 0.5},
                                                                   {1e12 - 400, 41.708333},
                                                                   {1099511627000.0, 40.0},
                                                                   {9.9999999e15, 1.0},
                                                                   {0.0, 1e-7},
                                                                   {max / 2, max / 4}};
  for (const auto& [start, step] : starts_and_steps) {
    const int count = static_cast<int>(random() % 2000) + 1;
    std::string expected;
    double sum = start;
    for (int i = 0; i < count; ++i) {
      expected += Printf(sum, 3) + "\r\n";
      sum += step;
    }
    std::vector<char> text(static_cast<std::size_t>(count) * (timecode::kFixed6MaxLength + 2));
    double time = start;
    const std::size_t length = timecode::FormatFixed6Lines(&time, step, count, 3, text.data());
    ASSERT_EQ(std::string(text.data(), length), expected) << start << " + " << step;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(time), std::bit_cast<std::uint64_t>(sum));
  }
}

// Texts a number reader meets in timecode files, and texts made to trip a shortcut.
const std::vector<std::string> kNumberTexts = {"40",
                                               "0.000000\r\n",
                                               "  40.5\r\n",
                                               "\t\v\f 7\n",
                                               "-0",
                                               "-1",
                                               "-0.5",
                                               "+5",
                                               "1e3",
                                               "1E-2",
                                               "1e",
                                               "100ergs",
                                               "12abc",
                                               "0x1p3",
                                               "0X10",
                                               "inf",
                                               "-infinity",
                                               "nan",
                                               "nan(123)",
                                               ".5",
                                               "5.",
                                               "-.5",
                                               "1.2.3",
                                               "",
                                               "abc",
                                               "-",
                                               "- 5",
                                               "+",
                                               ".",
                                               "1,2",
                                               "33.333333,",
                                               "25 fps",
                                               "123456789012345678901234567890.123",
                                               "0.1000000000000000055511151231257827",
                                               "9007199254740993",
                                               "1e400",
                                               "4.9406564584124654e-324",
                                               "2.4703282292062327e-324",
                                               "000000000000000000000000000001.5",
                                               "0.00000000000000000000000000000000000001"};

TEST(ScanDouble, MatchesSscanfLf) {
  for (const std::string& text : kNumberTexts) {
    double expected = -7.0;
    double actual = -7.0;
    const bool read = std::sscanf(text.c_str(), "%lf", &expected) == 1;
    ASSERT_EQ(timecode::ScanDouble(text.c_str(), &actual), read) << '"' << text << '"';
    if (read) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << '"' << text << '"';
    }
  }
}

TEST(AtoF, MatchesAtof) {
  std::vector<std::string> texts = kNumberTexts;
  texts.insert(texts.end(), {"50.000000\r\n", "29.97", "0", "1e-400", "-25"});
  for (const std::string& text : texts) {
    const double expected = std::atof(text.c_str());
    const double actual = timecode::AtoF(text.c_str());
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << '"' << text << '"';
    }
  }
}

TEST(ScanDoubleAndAtoF, MatchOnRandomDecimals) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 24);
  for (int i = 0; i < 50'000; ++i) {
    std::string text = (i % 3 == 0) ? "-" : "";
    for (int n = length(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    if (i % 2 == 0) {
      text += '.';
      for (int n = length(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    }
    text += "\r\n";
    double expected;
    double actual;
    ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &expected), 1);
    ASSERT_TRUE(timecode::ScanDouble(text.c_str(), &actual));
    ASSERT_EQ(actual, expected) << text;
    ASSERT_EQ(timecode::AtoF(text.c_str()), std::atof(text.c_str())) << text;
  }
}

// The line reader hands the fast reader unterminated lines: what follows the line end is the
// next line, which must never become part of the number.
TEST(ScanOrdinaryDouble, AgreesWithSscanfWhereverItReads) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(0, 22);
  std::vector<std::string> texts = kNumberTexts;
  for (int i = 0; i < 200'000; ++i) {
    std::string text = (i % 5 == 0) ? "-" : (i % 7 == 0) ? " \t" : "";
    for (int n = length(random) + 1; n > 0; --n) text += static_cast<char>('0' + digit(random));
    if (i % 4 != 0) {
      text += '.';
      for (int n = length(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    }
    texts.push_back(text);
  }
  int read_fast = 0;
  for (const std::string& text : texts) {
    // A line ends at its line end, or at a NUL where the input ends.
    for (const std::string& line_end : std::vector<std::string>{"\r\n", "\r", "\n", std::string(1, '\0')}) {
      // The next line's digits, then room for the reader to look ahead.
      const std::string buffer = text + line_end + "12345678" + std::string(24, '\0');
      double fast = -7.0;
      if (!timecode::ScanOrdinaryDouble(buffer.c_str(), &fast)) continue;
      ++read_fast;
      double expected = -7.0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &expected), 1) << '"' << text << '"';
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(expected))
          << '"' << text << '"' << " before line end " << line_end.size();
    }
  }
  // Timestamps as the conversions write them take the fast way.
  for (const char* text : {"0.000000\r\n", "40\r", "123456789.000000\n", "-0.5\r\n"}) {
    double value;
    EXPECT_TRUE(timecode::ScanOrdinaryDouble((std::string(text) + std::string(24, '\0')).c_str(), &value)) << text;
  }
  EXPECT_GT(read_fast, 200'000);  // most of the sample went the fast way
}

// Whole timestamp lines read in a batch: each value as sscanf reads the line, each line ended
// where the line reader ends it, and a line of any other form left for the line reader.
TEST(ScanTimestampLines, ReadLinesAsSscanfAndTheLineReaderDo) {
  std::mt19937_64 random(13);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> long_length(0, 22);
  std::uniform_int_distribution<int> short_length(0, 8);  // the usual timestamps
  std::vector<std::string> texts;                         // one line each
  for (const std::string& text : kNumberTexts) {
    if (text.find_first_of("\r\n") == std::string::npos) texts.push_back(text);
  }
  for (int i = 0; i < 100'000; ++i) {
    auto& length = i % 2 == 0 ? short_length : long_length;
    std::string text = (i % 5 == 0) ? "-" : (i % 7 == 0) ? " " : "";
    for (int n = length(random) + 1; n > 0; --n) text += static_cast<char>('0' + digit(random));
    if (i % 4 != 0) {
      text += '.';
      for (int n = length(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    }
    texts.push_back(text);
  }
  int read_fast = 0;
  for (const std::string& text : texts) {
    for (const std::string& line_end : std::vector<std::string>{"\r\n", "\r", "\n", "\r\r", " \n", "x\n"}) {
      // Then the next line, which must neither join the number nor be read past the limit.
      const std::string buffer = text + line_end + "12345678\n" + std::string(40, '\0');
      double values[2] = {-7.0, -7.0};
      const char* next = nullptr;
      const int count = timecode::ScanTimestampLines(buffer.c_str(), buffer.c_str() + 1, values, 2, &next);
      ASSERT_LE(count, 1);
      if (count == 0) {
        EXPECT_EQ(next, buffer.c_str()) << '"' << text << '"';
        continue;
      }
      ++read_fast;
      ASSERT_TRUE(line_end[0] == '\r' || line_end[0] == '\n') << '"' << text << '"';
      double expected = -7.0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &expected), 1) << '"' << text << '"';
      ASSERT_EQ(std::bit_cast<std::uint64_t>(values[0]), std::bit_cast<std::uint64_t>(expected)) << '"' << text << '"';
      // LF and CR LF end with the LF, a CR before anything else ends alone.
      const std::size_t ended = text.size() + (line_end == "\r\n" ? 2 : 1);
      EXPECT_EQ(next, buffer.c_str() + ended) << '"' << text << '"';
    }
  }
  EXPECT_GT(read_fast, 80'000);  // the usual lengths go the fast way
  // Timestamps as the conversions write them are all read in the batch.
  for (const char* text : {"0.000000\r\n", "40\r", "123456789.000000\n", "-0.5\r\n", "1234567890.123456\r\n"}) {
    const std::string buffer = text + std::string(40, '\0');
    double value;
    const char* next;
    EXPECT_EQ(timecode::ScanTimestampLines(buffer.c_str(), buffer.c_str() + 1, &value, 1, &next), 1) << text;
  }
  // A batch stops at the count, at the limit and at the first other line.
  const std::string lines = "1\r\n2.5\n3\r4\r\n# five\r\n6\n" + std::string(40, '\0');
  double values[8];
  const char* next = nullptr;
  EXPECT_EQ(timecode::ScanTimestampLines(lines.c_str(), lines.c_str() + lines.size(), values, 2, &next), 2);
  EXPECT_EQ(next, lines.c_str() + 7);
  EXPECT_EQ(timecode::ScanTimestampLines(lines.c_str(), lines.c_str() + 8, values, 8, &next), 3);
  EXPECT_EQ(next, lines.c_str() + 9);
  EXPECT_EQ(timecode::ScanTimestampLines(lines.c_str(), lines.c_str() + lines.size(), values, 8, &next), 4);
  EXPECT_EQ(next, lines.c_str() + 12);
  EXPECT_EQ(values[3], 4.0);
}

TEST(ScanIntPair, MatchesSscanfTwoIntegers) {
  const std::vector<std::string> texts = {"0,9,50",
                                          "2,5,50.000000\r\n",
                                          " 12, 34,1",
                                          "\t3,\t4,1",
                                          "0 ,5,25",
                                          "a,b,25",
                                          "5,x,25",
                                          "-3,-4,1",
                                          "+3,+4,1",
                                          "1,",
                                          ",1,2",
                                          "0012,0034,1",
                                          "123456789,987654321,1",
                                          "2147483647,-2147483648,1",
                                          "1234567890,1,1",
                                          "99999999999,1,1",
                                          "1,99999999999,1",
                                          "- 3,4,1",
                                          "3,- 4,1",
                                          "1.5,2,3",
                                          "1,2.5,3",
                                          "",
                                          "#1,2,3"};
  for (const std::string& text : texts) {
    int expected_first = -9;
    int expected_second = -9;
    int first = -9;
    int second = -9;
    const int expected = std::sscanf(text.c_str(), "%d,%d", &expected_first, &expected_second);
    const int actual = timecode::ScanIntPair(text.c_str(), &first, &second);
    ASSERT_EQ(actual, expected) << '"' << text << '"';
    if (expected >= 1) {
      EXPECT_EQ(first, expected_first) << '"' << text << '"';
    }
    if (expected == 2) {
      EXPECT_EQ(second, expected_second) << '"' << text << '"';
    }
  }
}

}  // namespace
