// v1 -> v2 on the library: default rate, ranges applied in file order, the frame count.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conversion_streams.h"
#include "timecode.h"

namespace {

Converted ToV2(const std::string& body, int num_frames, double assume_fps = 25) {
  return RunConversion(body,
                       [&](std::FILE* in, std::FILE* out) { return ConvertV1ToV2(in, out, num_frames, assume_fps); });
}

std::string V2(const std::vector<std::string>& times) {
  std::vector<std::string> lines = {"# timecode format v2"};
  lines.insert(lines.end(), times.begin(), times.end());
  return CrLfLines(lines);
}

const std::vector<std::string> kThreeDefaultFrames = {"0.000000", "40.000000", "80.000000"};

struct Case {
  const char* name;
  std::string body;  // the input after the Assume line (Assume 25)
  int num_frames;
  int result;
  std::string output;  // checked when the result is 0
};

class V1ToV2 : public testing::TestWithParam<Case> {};

TEST_P(V1ToV2, WritesOneTimePerFrame) {
  const Case& c = GetParam();
  const Converted converted = ToV2(c.body, c.num_frames);
  ASSERT_EQ(converted.result, c.result);
  if (c.result == kConvertOk) {
    EXPECT_EQ(converted.text, c.output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, V1ToV2,
    testing::Values(
        Case{"NoRanges", "", 3, kConvertOk, V2(kThreeDefaultFrames)},
        Case{"RangeFromTheStart", CrLfLines({"0,9,50"}), 12, kConvertOk,
             V2({"0.000000", "20.000000", "40.000000", "60.000000", "80.000000", "100.000000", "120.000000",
                 "140.000000", "160.000000", "180.000000", "200.000000", "240.000000"})},
        Case{"RangeInTheMiddle", CrLfLines({"2,3,50"}), 6, kConvertOk,
             V2({"0.000000", "40.000000", "80.000000", "100.000000", "120.000000", "160.000000"})},
        // Skipped silently: rate 0, negative or no number, one comma only, comments, blank.
        Case{"IgnoredLines", CrLfLines({"0,10,0", "0,10,-5", "0,10,fast", "0,10", "#0,10,50", "", "\t", "x"}), 3,
             kConvertOk, V2(kThreeDefaultFrames)},
        // The rate is checked before the frame numbers, so these never reach them.
        Case{"BadFramesWithBadRateAreIgnored", CrLfLines({"a,b,0", "5,2,x"}), 3, kConvertOk, V2(kThreeDefaultFrames)},
        // Overlap: the earlier line wins; the later one covers only what is left.
        Case{"OverlappingRanges", CrLfLines({"0,10,30", "5,20,60"}), 22, kConvertOk,
             V2({"0.000000",   "33.333333",  "66.666667",  "100.000000", "133.333333", "166.666667",
                 "200.000000", "233.333333", "266.666667", "300.000000", "333.333333", "366.666667",
                 "383.333333", "400.000000", "416.666667", "433.333333", "450.000000", "466.666667",
                 "483.333333", "500.000000", "516.666667", "533.333333"})},
        Case{"OutOfOrderRangeChangesNothing", CrLfLines({"1,1,50", "0,0,10"}), 3, kConvertOk,
             V2({"0.000000", "40.000000", "60.000000"})},
        // The frame count cuts a range, and the lines after it are never read.
        Case{"RangeCutByFrameCount", CrLfLines({"0,100,50", "not,a,25", "5,2,30"}), 3, kConvertOk,
             V2({"0.000000", "20.000000", "40.000000"})},
        Case{"RangeEndBeyondFrameCount", CrLfLines({"2,100,50"}), 4, kConvertOk,
             V2({"0.000000", "40.000000", "80.000000", "100.000000"})},
        Case{"RangeBeyondFrameCount", CrLfLines({"10,20,50"}), 3, kConvertOk, V2(kThreeDefaultFrames)},
        Case{"LfOnlyLineEnds", "1,1,50\n", 3, kConvertOk, V2({"0.000000", "40.000000", "60.000000"})},
        // A lone CR ends a line: the comment ends before the range, whose rate ends there too.
        Case{"CrOnlyLineEnds", "#note\r1,1,50\r7,8,9\r", 3, kConvertOk, V2({"0.000000", "40.000000", "60.000000"})},
        Case{"RangeWithoutLineEnd", "1,1,50", 3, kConvertOk, V2({"0.000000", "40.000000", "60.000000"})},
        Case{"RangeLineWithBlanksAndSigns", CrLfLines({" +1, 1 , 50.0 fps"}), 3, kConvertOk,
             V2({"0.000000", "40.000000", "60.000000"})},
        // A long line is read in pieces: the first 1023 blanks hold no comma, the rest is
        // a range line of its own.
        Case{"LongLineIsReadInPieces", std::string(1023, ' ') + "1,1,50\r\n", 3, kConvertOk,
             V2({"0.000000", "40.000000", "60.000000"})},
        Case{"RangeEndsBeforeItStarts", CrLfLines({"5,2,30"}), 10, kConvertRangeError, ""},
        Case{"LettersForFrames", CrLfLines({"a,b,25"}), 10, kConvertInvalidLine, ""},
        Case{"BlankBeforeTheFirstComma", CrLfLines({"0 ,5,25"}), 10, kConvertInvalidLine, ""},
        // An ignored out-of-order line must still parse.
        Case{"LateRangeIsStillChecked", CrLfLines({"0,5,50", "3,1,50"}), 10, kConvertRangeError, ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The time is a running sum: after 99 999 frames at 1000/29.97 ms it has drifted from
// index x duration (3336636.636637) in the sixth decimal.
TEST(V1ToV2Time, IsARunningSum) {
  const Converted converted = ToV2("", 100000, 29.97);
  ASSERT_EQ(converted.result, kConvertOk);
  const std::string last_line = "3336636.636633\r\n";
  ASSERT_GE(converted.text.size(), last_line.size());
  EXPECT_EQ(converted.text.substr(converted.text.size() - last_line.size()), last_line);
  std::size_t lines = 0;
  for (const char c : converted.text) lines += c == '\n';
  EXPECT_EQ(lines, 100001u);
}

TEST(V1ToV2Output, ReportsAWriteFailure) {
  for (const int num_frames : {3, 100000}) {
    for (const std::size_t capacity : {0, 30}) {
      std::FILE* in = std::tmpfile();
      LimitedDevice device{capacity};
      std::FILE* out = device.Open();
      EXPECT_EQ(ConvertV1ToV2(in, out, num_frames, 25), kConvertWriteFailed)
          << capacity << " bytes, " << num_frames << " frames";
      std::fclose(out);
      std::fclose(in);
    }
  }
}

}  // namespace
