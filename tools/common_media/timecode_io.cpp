/*
 * Reads and writes timecode files for the timing tools, always funnelling both formats through a
 * v2 text. Writing v2 prints the header and one time per line; writing v1 first writes that same
 * v2 text to a scratch file, skips its header line, and hands the rest to ConvertV2ToV1. Reading
 * opens the path only if it is a regular file and checks the first line's format. A v1 file's
 * Assume line is parsed, and its ranges are expanded by ConvertV1ToV2 into a scratch v2 body, so
 * both formats end in the same ReadV2Body checks. Every failure is thrown as ToolFailure.
 */
#include "timecode_io.h"

#include "special_files.h"
#include "timecode.h"
#include "tool_failure.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tools {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file from std::tmpfile is removed once it is closed, so the FilePtr owner disposes of it on
// every exit, a throw included.
FilePtr Scratch() {
  FilePtr f(std::tmpfile());
  if (!f) throw ToolFailure("cannot create a scratch file");
  return f;
}

// Reads the times of a v2 body (after the header): lines that are comments, empty, or that do not begin with
// a number are skipped, as in every v2 reader. `first_line` is the number of the body's first line.
std::vector<double> ReadV2Body(std::FILE* in, const std::string& path, int first_line) {
  std::vector<double> times;
  char* line = nullptr;
  std::size_t capacity = 0;
  // The getline buffer has no owner, so the lambda frees it before each throw; the normal path
  // frees it after the loop.
  const auto fail = [&](const std::string& what, long number) {
    std::free(line);
    return ToolFailure("\"" + path + "\" has " + what + " (line " + std::to_string(number) + ")");
  };
  for (long number = first_line; ::getline(&line, &capacity, in) >= 0; ++number) {
    if (line[0] == '\0' || line[0] == '\r' || line[0] == '\n' || line[0] == '#') continue;
    char* end = nullptr;
    const double t = std::strtod(line, &end);
    if (end == line) continue;
    if (!std::isfinite(t)) throw fail("a time that is not a finite number", number);
    if (t < 0) throw fail("a negative time", number);
    // Times must strictly increase: 0, 40, 40 fails at the third line.
    if (!times.empty() && t <= times.back()) throw fail("a time that is not after the one before", number);
    times.push_back(t);
  }
  std::free(line);
  if (std::ferror(in)) throw ToolFailure("cannot read \"" + path + "\"");
  return times;
}

}  // namespace

void WriteTimecodesV2(std::FILE* out, const std::vector<double>& times_ms) {
  bool ok = std::fprintf(out, "%s%s", kTimecodeV2Header, kTimecodeLineEnd) > 0;
  for (std::size_t i = 0; ok && i < times_ms.size(); ++i) {
    ok = std::fprintf(out, "%3.6f%s", times_ms[i], kTimecodeLineEnd) > 0;
  }
  if (!ok || std::fflush(out) != 0) {
    throw ToolFailure(std::string("cannot write the timecode file: ") + std::strerror(errno));
  }
}

void WriteTimecodesV1(std::FILE* out, const std::vector<double>& times_ms, double assume_fps, double max_diff) {
  FilePtr v2 = Scratch();
  WriteTimecodesV2(v2.get(), times_ms);
  std::rewind(v2.get());
  char header[80];
  // Skips the header line just written, so the converter gets the stream positioned at the first
  // time.
  if (std::fgets(header, sizeof header, v2.get()) == nullptr) throw ToolFailure("cannot read the scratch file");
  const int result = ConvertV2ToV1(v2.get(), out, assume_fps, max_diff);
  if (result == kConvertWriteFailed) {
    throw ToolFailure(std::string("cannot write the timecode file: ") + std::strerror(errno));
  }
  if (result != kConvertOk) throw ToolFailure("the video track's frame times cannot be written as ranges");
}

std::vector<double> ReadTimecodes(const std::string& path, int version, int num_frames) {
  const int fd = OpenRegularFile(path, O_RDONLY, "the timecode file");
  // If fdopen fails, the descriptor is still this function's to close; once it succeeds, fclose
  // through FilePtr closes it.
  FilePtr in(::fdopen(fd, "rb"));
  if (!in) {
    ::close(fd);
    throw ToolFailure("cannot read the timecode file \"" + path + "\": " + std::strerror(errno));
  }
  char first[80];
  if (std::fgets(first, sizeof first, in.get()) == nullptr) {
    throw ToolFailure("the timecode file \"" + path + "\" is empty");
  }
  const TimecodeVersion found = DetectTimecodeVersion(first);
  const TimecodeVersion wanted = version == 1 ? TimecodeVersion::kV1 : TimecodeVersion::kV2;
  if (found != wanted) {
    throw ToolFailure("\"" + path + "\" is not a timecode file of format v" + std::to_string(version));
  }
  if (wanted == TimecodeVersion::kV2) return ReadV2Body(in.get(), path, 2);

  char assume[80];
  double fps = 0;
  // Written as !(fps > 0) so that a NaN rate is rejected too.
  if (std::fgets(assume, sizeof assume, in.get()) == nullptr || !ParseAssumeLine(assume, &fps) || !(fps > 0)) {
    throw ToolFailure("\"" + path + "\" has no valid Assume line");
  }
  FilePtr v2 = Scratch();
  const int result = ConvertV1ToV2(in.get(), v2.get(), num_frames, fps);
  if (result != kConvertOk) throw ToolFailure("\"" + path + "\" has an invalid range line");
  std::rewind(v2.get());
  // Skips the first line of the converted output, so ReadV2Body sees only the expanded times.
  if (std::fgets(first, sizeof first, v2.get()) == nullptr) throw ToolFailure("cannot read the scratch file");
  // Line numbers of the expanded list are not those of the v1 file; its ranges were checked above.
  return ReadV2Body(v2.get(), path, 2);
}

}  // namespace tools
