// Horlex: converts a timecode file from v1 to v2 or from v2 to v1, the direction being
// decided by the input's first line. Every outcome is one fixed message on standard output
// and an exit code; a failed run leaves no output file behind and the files it found as
// they were.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "horlex_files.h"
#include "line_reader.h"
#include "timecode.h"

namespace {

constexpr char kVersion[] = "v1.0";

// The driver reads the header lines with this buffer; a longer line arrives in pieces.
constexpr int kDriverLineSize = 80;

enum Exit {
  kSuccess = 0,
  kUsage = 1,
  kCannotCreateOutput = 2,
  kCannotOpenInput = 3,
  kEmptyInput = 4,
  kUnknownFormat = 5,
  kBadAssumeFpsDouble = 6,
  kBadAssumeFpsFraction = 7,
  kZeroInAssumeFpsFraction = 8,
  kBadMaxDiff = 9,
  kV2ToV1Failed = 10,
  kNoAssumeLine = 11,
  kV1ArgumentCount = 12,
  kNoAssumeFps = 13,
  kBadAssumeFpsInFile = 14,
  kBadFrameCount = 15,
  kV1ToV2Failed = 16,
};

void Say(const char* message) { std::printf("%s\n", message); }

void PrintUsage() {
  Say("Invalid syntax used.");
  Say("");
  Say("v2 to v1 Usage:  Horlex tc_file_in tc_file_out assume_fps [max_diff]");
  Say("Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 29.970");
  Say("Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 29.970 0.1");
  Say("Example:  Horlex c:\\timecodes2.txt c:\\timecodes1.txt 30000/1001 0.1");
  Say("");
  Say("v1 to v2 Usage:  Horlex tc_file_in tc_file_out num_frames");
  Say("Example:  Horlex c:\\timecodes1.txt c:\\timecodes2.txt 32095");
}

// One run of the program: the open files and the way out of every failure.
class Driver {
 public:
  Driver(const char* in_path, const char* out_path) : in_path_(in_path), out_path_(out_path) {}

  int Run(int argument_count, char** arguments);

 private:
  // Prints the message, closes the input, then discards what was written.
  int Fail(int exit_code, const char* message) {
    Say(message);
    if (in_ != nullptr) std::fclose(in_);
    in_ = nullptr;
    out_.Discard();
    return exit_code;
  }

  // Closes both files after a conversion returned success and puts the output in place. The
  // output's close is the last chance for a write to fail; that is reported like any other
  // write failure.
  int Finish(int failure_exit_code) {
    std::fclose(in_);
    in_ = nullptr;
    if (!out_.Commit()) return Fail(failure_exit_code, "Error writing to output file.");
    Say("All processing completed successfully.");
    return kSuccess;
  }

  int RunV2ToV1(int argument_count, char** arguments);
  int RunV1ToV2(int argument_count, char** arguments, char (&line)[kDriverLineSize]);

  const char* in_path_;
  const char* out_path_;
  std::FILE* in_ = nullptr;
  horlex::OutputFile out_;
};

int Driver::Run(int argument_count, char** arguments) {
  // An output that is the input is not created: the file is the user's input.
  if (horlex::IsSameFile(in_path_, out_path_) || !out_.Create(out_path_)) {
    Say("Error creating new timecode file.");
    return kCannotCreateOutput;
  }
  in_ = horlex::OpenInput(in_path_);
  if (in_ == nullptr) return Fail(kCannotOpenInput, "Error opening timecode file.");

  char line[kDriverLineSize];
  if (!timecode::ReadLine(in_, line, kDriverLineSize)) {
    return Fail(kEmptyInput, "Unable to read from timecode file.");
  }
  switch (DetectTimecodeVersion(line)) {
    case TimecodeVersion::kV1:
      return RunV1ToV2(argument_count, arguments, line);
    case TimecodeVersion::kV2:
      return RunV2ToV1(argument_count, arguments);
    case TimecodeVersion::kUnknown:
      break;
  }
  return Fail(kUnknownFormat, "Invalid timecode file (not v1 or v2).");
}

int Driver::RunV2ToV1(int argument_count, char** arguments) {
  Say("v2 timecode file type detected.");
  double max_diff = 0.1;
  double assume_fps;
  const char* fps_text = arguments[2];
  if (std::strchr(fps_text, '/') != nullptr) {
    unsigned numerator;
    unsigned denominator;
    if (horlex::ParseFraction(fps_text, &numerator, &denominator) < 2) {
      return Fail(kBadAssumeFpsFraction, "Invalid assume_fps setting (fraction).");
    }
    assume_fps = static_cast<double>(numerator) / static_cast<double>(denominator);
    // A rate too small for six decimals counts as a zero in the fraction.
    if (numerator == 0 || denominator == 0 || !horlex::IsUsableRate(assume_fps)) {
      return Fail(kZeroInAssumeFpsFraction, "Invalid assume_fps setting (fraction).");
    }
  } else {
    assume_fps = std::atof(fps_text);
    if (!horlex::IsUsableRate(assume_fps)) {
      return Fail(kBadAssumeFpsDouble, "Invalid assume_fps setting (double).");
    }
  }
  if (argument_count == 4) {
    max_diff = std::atof(arguments[3]);
    if (!(max_diff > 0)) return Fail(kBadMaxDiff, "Invalid max_diff setting.");
  }

  switch (ConvertV2ToV1(in_, out_.stream(), assume_fps, max_diff)) {
    case kConvertOk:
      return Finish(kV2ToV1Failed);
    case kConvertWriteFailed:
      return Fail(kV2ToV1Failed, "Error writing to output file.");
    case kConvertInvalidLine:
      return Fail(kV2ToV1Failed, "Invalid line detected in tc file.");
    case kConvertRangeError:
      return Fail(kV2ToV1Failed, "A duration of <= 0.0 was detected.");
    default:
      return Fail(kV2ToV1Failed, "An unknown error occurred during processing.");
  }
}

int Driver::RunV1ToV2(int argument_count, char** arguments, char (&line)[kDriverLineSize]) {
  if (!timecode::ReadLine(in_, line, kDriverLineSize)) {
    return Fail(kNoAssumeLine, "Error reading from timcode file.");
  }
  Say("v1 timecode file type detected.");
  if (argument_count == 4) {
    return Fail(kV1ArgumentCount, "Invalid number of arguments for v1->v2 conversion!");
  }
  double assume_fps;
  if (!ParseAssumeLine(line, &assume_fps)) {
    return Fail(kNoAssumeFps, "Unable to get assumed fps value from v1 file!");
  }
  if (!horlex::IsUsableRate(assume_fps)) {
    return Fail(kBadAssumeFpsInFile, "Invalid assumed fps value from v1 tc file!");
  }
  const int num_frames = horlex::ParseFrameCount(arguments[2]);
  if (num_frames <= 0) {
    return Fail(kBadFrameCount, "Invalid number of frames for v1->v2 conversion!");
  }

  switch (ConvertV1ToV2(in_, out_.stream(), num_frames, assume_fps)) {
    case kConvertOk:
      return Finish(kV1ToV2Failed);
    case kConvertWriteFailed:
      return Fail(kV1ToV2Failed, "Error writing to output file.");
    case kConvertInvalidLine:
    case kConvertRangeError:
      return Fail(kV1ToV2Failed, "Invalid line detected in tc file.");
    default:
      return Fail(kV1ToV2Failed, "An unknown error occurred during processing.");
  }
}

}  // namespace

int main(int argc, char** argv) {
  horlex::PrepareProcess();
  std::printf("\nHorlex %s by Vantrel.\n", kVersion);
  std::vector<std::string> command_line = horlex::CommandLine(argc, argv);
  const int argument_count = static_cast<int>(command_line.size()) - 1;
  if (argument_count != 3 && argument_count != 4) {
    PrintUsage();
    return kUsage;
  }
  std::vector<char*> arguments;
  for (std::size_t i = 1; i < command_line.size(); ++i) arguments.push_back(command_line[i].data());
  Driver driver(arguments[0], arguments[1]);
  return driver.Run(argument_count, arguments.data());
}
