// v2 -> v1 on the library: runs, ranges, tolerance and errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "conversion_streams.h"
#include "timecode.h"

namespace {

Converted ToV1(const std::string& body, double assume_fps, double max_diff = 0.1) {
  return RunConversion(body,
                       [&](std::FILE* in, std::FILE* out) { return ConvertV2ToV1(in, out, assume_fps, max_diff); });
}

// The expected output: the header, the Assume line, then the range lines.
std::string V1(const std::string& assume, const std::vector<std::string>& ranges) {
  std::vector<std::string> lines = {"# timecode format v1", "Assume " + assume};
  lines.insert(lines.end(), ranges.begin(), ranges.end());
  return CrLfLines(lines);
}

// A line that fills the 1023-character read exactly, so that its tail is read as a line
// of its own.
std::string LongLineEndingWith(const std::string& tail) { return "#" + std::string(1022, ' ') + tail + "\r\n"; }

struct Case {
  const char* name;
  std::string body;  // the input after the header line
  double assume_fps;
  double max_diff;
  int result;
  std::string output;  // checked when the result is 0
};

class V2ToV1 : public testing::TestWithParam<Case> {};

TEST_P(V2ToV1, WritesRangesOfRunsOffTheAssumedRate) {
  const Case& c = GetParam();
  const Converted converted = ToV1(c.body, c.assume_fps, c.max_diff);
  ASSERT_EQ(converted.result, c.result);
  if (c.result == kConvertOk) {
    EXPECT_EQ(converted.text, c.output);
  }
}

// Lines with enough input after them are read straight from the read buffer: the same cases
// followed by a comment line must give the same.
TEST_P(V2ToV1, GivesTheSameWithACommentAfterTheInput) {
  const Case& c = GetParam();
  const Converted converted = ToV1(c.body + "\n#" + std::string(100, 'x') + "\r\n", c.assume_fps, c.max_diff);
  ASSERT_EQ(converted.result, c.result);
  if (c.result == kConvertOk) {
    EXPECT_EQ(converted.text, c.output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, V2ToV1,
    testing::Values(
        // Frames 0 and 1 run at the assumed rate and write nothing; the last run takes the
        // last frame.
        Case{"FastRunAtTheEnd", CrLfLines({"0", "40", "80", "100", "120", "140"}), 25, 0.1, kConvertOk,
             V1("25.000000", {"2,5,50.000000"})},
        // A closed run's range ends one frame before the next run.
        Case{"FastRunAtTheStart", CrLfLines({"0", "20", "40", "80", "120"}), 25, 0.1, kConvertOk,
             V1("25.000000", {"0,1,50.000000"})},
        Case{"AllAtTheAssumedRate", CrLfLines({"0.000000", "40.000000", "80.000000"}), 25, 0.1, kConvertOk,
             V1("25.000000", {})},
        Case{"OneTimestamp", CrLfLines({"0"}), 25, 0.1, kConvertOk, V1("25.000000", {})},
        Case{"NoTimestamp", "", 25, 0.1, kConvertOk, V1("25.000000", {})},
        Case{"NtscAssumedRate", CrLfLines({"0", "40", "80", "120", "160"}), 30000.0 / 1001, 0.1, kConvertOk,
             V1("29.970030", {"0,4,25.000000"})},
        // 25 -> 20 fps is a change of exactly 5: within a tolerance of 5, beyond 4.99.
        Case{"ChangeOfExactlyMaxDiffStaysInTheRun", CrLfLines({"0", "40", "90", "130"}), 100, 5, kConvertOk,
             V1("100.000000", {"0,3,23.076923"})},
        Case{"ChangeBeyondMaxDiffEndsTheRun", CrLfLines({"0", "40", "90", "130"}), 100, 4.99, kConvertOk,
             V1("100.000000", {"0,0,25.000000", "1,1,20.000000", "2,3,25.000000"})},
        // The rate climbs by 0.06 a frame: each frame is within tolerance of its neighbour,
        // but a run ends once it is 0.1 off the run's first frame.
        Case{"DriftIsMeasuredFromTheRunsFirstFrame",
             CrLfLines({"0.000000", "50.000000", "99.850449", "149.552238", "199.106252", "248.513367", "297.774451"}),
             25, 0.1, kConvertOk, V1("25.000000", {"0,1,20.029955", "2,3,20.149955", "4,6,20.269955"})},
        // Comments, blank lines and lines without a number are not frames.
        Case{"CommentsAndBlankLinesAreNotFrames",
             CrLfLines({"# start", "0", "", "40", "#", "80", "frame 3", "100", "\t", "120", "  140  "}), 25, 0.1,
             kConvertOk, V1("25.000000", {"2,5,50.000000"})},
        Case{"LfOnlyLineEnds", "0\n40\n80\n100\n120\n140\n", 25, 0.1, kConvertOk, V1("25.000000", {"2,5,50.000000"})},
        // A line longer than 1023 characters is read in pieces; each piece is a line.
        Case{"LongLineIsReadInPieces",
             CrLfLines({"0", "40"}) + LongLineEndingWith("80") + CrLfLines({"100", "120", "140"}), 25, 0.1, kConvertOk,
             V1("25.000000", {"2,5,50.000000"})},
        Case{"LongCommentLine", CrLfLines({"0", "40"}) + LongLineEndingWith("comment") + CrLfLines({"80"}), 25, 0.1,
             kConvertOk, V1("25.000000", {})},
        // A lone CR ends a line as LF and CR LF do; so does the end of the input.
        Case{"CrOnlyLineEnds", "0\r40\r80\r100\r120\r140\r", 25, 0.1, kConvertOk, V1("25.000000", {"2,5,50.000000"})},
        Case{"MixedLineEnds", "0\n40\r\n\r80\r100\n\n120\r\r140", 25, 0.1, kConvertOk,
             V1("25.000000", {"2,5,50.000000"})},
        // A CR that is the last character of a 1023-character piece still ends the line
        // when an LF does not follow.
        Case{"LoneCrEndsAFullPiece", "0\r\n40\r\n#" + std::string(1021, ' ') + "\r80\r\n100\r\n", 25, 0.1, kConvertOk,
             V1("25.000000", {"2,3,50.000000"})},
        // The line's end stops the number: digits on the next line are not part of it.
        Case{"NumberStopsAtALoneCr", "0\r40\r7\r", 25, 0.1, kConvertRangeError, ""},
        // The rate written with "%4.6f" is rounded, not cut.
        Case{"RateIsRoundedToSixDecimals", CrLfLines({"0", "30", "60"}), 25, 0.1, kConvertOk,
             V1("25.000000", {"0,2,33.333333"})},
        Case{"RateRoundsUp", CrLfLines({"0", "15", "30"}), 25, 0.1, kConvertOk, V1("25.000000", {"0,2,66.666667"})},
        Case{"AssumeTieRoundsHalfToEven", CrLfLines({"0"}), 1.0 / 128, 0.1, kConvertOk, V1("0.007812", {})},
        Case{"LateFirstTimestamp", CrLfLines({"1000", "1040", "1060"}), 25, 0.1, kConvertOk,
             V1("25.000000", {"1,2,50.000000"})},
        Case{"NegativeTimestamp", CrLfLines({"0", "-1"}), 25, 0.1, kConvertInvalidLine, ""},
        Case{"NegativeFirstTimestamp", CrLfLines({"-0.5"}), 25, 0.1, kConvertInvalidLine, ""},
        Case{"EqualTimestamps", CrLfLines({"0", "40", "40"}), 25, 0.1, kConvertRangeError, ""},
        Case{"FallingTimestamps", CrLfLines({"0", "40", "20"}), 25, 0.1, kConvertRangeError, ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A v2 file of every kind of line, a few megabytes long so that lines cross the reader's
// blocks: timestamps with and without decimals and with every line end, blank lines,
// comments, text, long lines read in pieces. Plain timestamp lines are read from the buffer
// directly, the others through the line reader; the same file with a blank before every
// timestamp, which sends every line through the line reader, must give the same ranges.
TEST(V2ToV1Lines, ReadStraightFromTheBufferAsThroughTheLineReader) {
  std::mt19937_64 random(5);
  const std::vector<double> durations = {40.0, 20.0, 41.708333, 33.366667, 41.0, 42.0, 1001.0 / 24};
  const std::vector<std::string> line_ends = {"\r\n", "\n", "\r"};
  std::string plain;
  std::string blanked;
  double time = 0.0;
  for (int i = 0; i < 200'000; ++i) {
    const std::string& line_end = line_ends[random() % 3];
    const unsigned kind = random() % 40;
    if (kind < 3) {
      const std::string other = kind == 0 ? "# comment" : kind == 1 ? "" : "frame";
      plain += other + line_end;
      blanked += other + line_end;
      continue;
    }
    if (random() % 50 == 0) time += durations[random() % durations.size()] * 100;  // a long frame
    time += durations[random() % durations.size()];
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 8), time);
    if (kind == 3) {
      // A long line whose last piece is the timestamp.
      const std::string piece = "#" + std::string(1022, ' ');
      plain += piece + text + line_end;
      blanked += piece + text + line_end;
    } else {
      plain += text + line_end;
      blanked += std::string(" ") + text + line_end;
    }
  }
  const Converted fast = ToV1(plain, 24, 0.05);
  const Converted through_lines = ToV1(blanked, 24, 0.05);
  ASSERT_EQ(fast.result, kConvertOk);
  ASSERT_EQ(through_lines.result, kConvertOk);
  EXPECT_GT(fast.text.size(), 10'000u);  // many ranges
  EXPECT_EQ(fast.text, through_lines.text);
}

// The runs as a plain model computes them: every frame's rate from its duration, compared
// with the rate of its run's first frame.
std::string ModelV1(const std::vector<double>& times, double assume_fps, double max_diff) {
  char line[128];
  std::snprintf(line, sizeof line, "# timecode format v1\r\nAssume %4.6f\r\n", assume_fps);
  std::string text = line;
  int first = 0;
  // The rate of a run is its number of durations over their sum.
  const auto close = [&](int last, int durations, double end_time) {
    const double fps = static_cast<double>(durations) * 1000.0 / (end_time - times[first]);
    if (std::fabs(fps - assume_fps) > max_diff) {
      std::snprintf(line, sizeof line, "%d,%d,%4.6f\r\n", first, last, fps);
      text += line;
    }
  };
  double reference = 0.0;
  for (std::size_t j = 0; j + 1 < times.size(); ++j) {
    const double fps = 1000.0 / (times[j + 1] - times[j]);
    if (j == 0) reference = fps;
    if (std::fabs(fps - reference) > max_diff) {
      close(static_cast<int>(j) - 1, static_cast<int>(j) - first, times[j]);
      first = static_cast<int>(j);
      reference = fps;
    }
  }
  // The last frame has no duration of its own but belongs to the last run.
  const int last = static_cast<int>(times.size()) - 1;
  if (last > first) close(last, last - first, times.back());
  return text;
}

// Rates on and next to the limits of the tolerance, whole-millisecond durations whose rates
// are exactly on a limit, tolerances from tiny to wider than the rate itself: the same runs
// as the model.
TEST(V2ToV1Runs, AgreeWithAModelAtTheLimitsOfTheTolerance) {
  std::mt19937_64 random(17);
  const std::vector<double> steps = {0, 0.5, -0.5, 1, -1, 1 + 1e-7, -1 - 1e-7, 1 - 1e-7, -1 + 1e-7, 2, -2, 1e-3};
  const std::vector<double> whole_durations = {40, 50, 20, 25, 33, 41, 42};
  const std::vector<double> tolerances = {0.1, 5, 10, 15, 4.99, 1e-3, 1e-9, 30, 100};
  for (int file = 0; file < 300; ++file) {
    const double max_diff = tolerances[random() % tolerances.size()];
    const double rate = 10.0 + static_cast<double>(random() % 5000) / 100.0;
    const bool whole = file % 3 == 0;
    std::string body;
    std::vector<double> times;
    double time = static_cast<double>(random() % 1000);
    for (int frame = 0; frame < 1500; ++frame) {
      char text[40];
      std::snprintf(text, sizeof text, "%.6f", time);
      body += text + std::string("\r\n");
      times.push_back(std::strtod(text, nullptr));
      const double fps = rate + max_diff * steps[random() % steps.size()];
      time += whole ? whole_durations[random() % whole_durations.size()] : 1000.0 / (fps > 1 ? fps : rate);
    }
    const double assume_fps = whole ? 25.0 : rate;
    const Converted converted = ToV1(body, assume_fps, max_diff);
    ASSERT_EQ(converted.result, kConvertOk) << "file " << file;
    ASSERT_EQ(converted.text, ModelV1(times, assume_fps, max_diff))
        << "file " << file << ", rate " << rate << ", tolerance " << max_diff;
  }
}

TEST(V2ToV1Output, WritesIntoAMemoryStream) {
  const std::string body = CrLfLines({"0", "40", "80", "100", "120", "140"});
  std::FILE* in = fmemopen(const_cast<char*>(body.data()), body.size(), "r");
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  ASSERT_EQ(ConvertV2ToV1(in, out, 25, 0.1), kConvertOk);
  std::fclose(out);
  std::fclose(in);
  EXPECT_EQ(std::string(data, size), V1("25.000000", {"2,5,50.000000"}));
  std::free(data);
}

// A device that takes `capacity` bytes and then fails: the failure must be reported whether
// it happens while converting or only when the buffered rest reaches the device at the end.
TEST(V2ToV1Output, ReportsAWriteFailure) {
  std::string many_runs;  // 16.7 and 50 fps in turn: one range line per frame
  for (int i = 0; i < 4000; ++i) many_runs += std::to_string(i * 40 + (i % 2) * 20) + "\r\n";
  const std::string one_run = CrLfLines({"0", "20", "40"});
  for (std::string body : {many_runs, one_run}) {
    for (const std::size_t capacity : {0, 30}) {
      std::FILE* in = fmemopen(body.data(), body.size(), "r");
      LimitedDevice device{capacity};
      std::FILE* out = device.Open();
      EXPECT_EQ(ConvertV2ToV1(in, out, 25, 0.1), kConvertWriteFailed)
          << capacity << " bytes, " << body.size() << " bytes of input";
      std::fclose(out);
      std::fclose(in);
    }
  }
}

}  // namespace
