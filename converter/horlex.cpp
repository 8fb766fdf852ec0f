// Horlex: converts a timecode file from v1 to v2 or from v2 to v1, the direction being
// decided by the input's first line. Every outcome is one fixed message on standard output
// and an exit code; a failed run leaves no output file behind.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "timecode.h"

namespace {

constexpr char kVersion[] = "v1.0";

// The driver reads the header lines with this buffer; a longer line arrives in pieces.
constexpr int kDriverLineSize = 80;

// Large stdio buffers: the conversions do one small read or write per line.
constexpr std::size_t kStreamBufferSize = 1 << 20;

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

// True when `out_path` already exists and is the very file `in_path` names (same path,
// another spelling, a hard or a symbolic link): creating the output would empty the input.
bool IsSameFile(const char* in_path, const char* out_path) {
  struct stat in_info;
  struct stat out_info;
  return stat(in_path, &in_info) == 0 && stat(out_path, &out_info) == 0 &&
         in_info.st_dev == out_info.st_dev && in_info.st_ino == out_info.st_ino;
}

std::FILE* OpenBuffered(const char* path, const char* mode) {
  std::FILE* file = std::fopen(path, mode);
  if (file != nullptr) std::setvbuf(file, nullptr, _IOFBF, kStreamBufferSize);
  return file;
}

// One run of the program: the open files and the way out of every failure.
class Driver {
 public:
  Driver(const char* in_path, const char* out_path) : in_path_(in_path), out_path_(out_path) {}

  int Run(int argument_count, char** arguments);

 private:
  // Prints the message, closes the input, then the output, deletes the output by name.
  int Fail(int exit_code, const char* message) {
    Say(message);
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    in_ = out_ = nullptr;
    std::remove(out_path_);  // a failed deletion is not reported
    return exit_code;
  }

  // Closes both files after a conversion returned success. The output's close is the last
  // chance for a write to fail; that is reported like any other write failure.
  int Finish(int failure_exit_code) {
    std::fclose(in_);
    in_ = nullptr;
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (!closed) return Fail(failure_exit_code, "Error writing to output file.");
    Say("All processing completed successfully.");
    return kSuccess;
  }

  int RunV2ToV1(int argument_count, char** arguments);
  int RunV1ToV2(int argument_count, char** arguments, char (&line)[kDriverLineSize]);

  const char* in_path_;
  const char* out_path_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

int Driver::Run(int argument_count, char** arguments) {
  // An output that is the input is not created, so nothing may be deleted: the file is the
  // user's input. Lines end in CR LF, written as such.
  if (!IsSameFile(in_path_, out_path_)) out_ = OpenBuffered(out_path_, "wb");
  if (out_ == nullptr) {
    Say("Error creating new timecode file.");
    return kCannotCreateOutput;
  }
  in_ = OpenBuffered(in_path_, "rb");
  if (in_ == nullptr) return Fail(kCannotOpenInput, "Error opening timecode file.");

  char line[kDriverLineSize];
  if (std::fgets(line, kDriverLineSize, in_) == nullptr) {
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
    if (std::sscanf(fps_text, "%u/%u", &numerator, &denominator) < 2) {
      return Fail(kBadAssumeFpsFraction, "Invalid assume_fps setting (fraction).");
    }
    if (numerator == 0 || denominator == 0) {
      return Fail(kZeroInAssumeFpsFraction, "Invalid assume_fps setting (fraction).");
    }
    assume_fps = static_cast<double>(numerator) / static_cast<double>(denominator);
  } else {
    assume_fps = std::atof(fps_text);
    if (!(assume_fps > 0)) return Fail(kBadAssumeFpsDouble, "Invalid assume_fps setting (double).");
  }
  if (argument_count == 4) {
    max_diff = std::atof(arguments[3]);
    if (!(max_diff > 0)) return Fail(kBadMaxDiff, "Invalid max_diff setting.");
  }

  switch (ConvertV2ToV1(in_, out_, assume_fps, max_diff)) {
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
  if (std::fgets(line, kDriverLineSize, in_) == nullptr) {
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
  if (!(assume_fps > 0)) return Fail(kBadAssumeFpsInFile, "Invalid assumed fps value from v1 tc file!");
  const int num_frames = std::atoi(arguments[2]);
  if (num_frames <= 0) {
    return Fail(kBadFrameCount, "Invalid number of frames for v1->v2 conversion!");
  }

  switch (ConvertV1ToV2(in_, out_, num_frames, assume_fps)) {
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
  std::printf("\nHorlex %s by Vantrel.\n", kVersion);
  const int argument_count = argc - 1;
  if (argument_count != 3 && argument_count != 4) {
    PrintUsage();
    return kUsage;
  }
  Driver driver(argv[1], argv[2]);
  return driver.Run(argument_count, argv + 1);
}
