// DtsEdit: writes the frame times of an MP4's first video track as a timecode file.
//   DtsEdit -tv 1 <mp4> -o <out>   format v1 (dominant rate as Assume, ranges for the rest)
//   DtsEdit -tv 2 <mp4> -o <out>   format v2 (each frame's start in milliseconds, presentation order)
#include "atomic_output.h"
#include "progress.h"
#include "timecode_io.h"
#include "tool_failure.h"
#include "video_timing.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

const char kUsage[] = "usage: DtsEdit -tv 1|2 <input.mp4> -o <timecodes.txt>";

// Rates within this many frames per second of each other form one range of the v1 file.
constexpr double kMaxRateDifference = 0.1;

struct Request {
  int version = 0;
  std::string source;
  std::string output;
};

Request ParseRequest(int argc, char** argv) {
  Request request;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-tv" || arg == "-o") {
      if (i + 1 >= argc) throw tools::ToolFailure("option " + arg + " needs a value; " + kUsage);
      const std::string value = argv[++i];
      if (arg == "-o") {
        request.output = value;
      } else if (value == "1" || value == "2") {
        request.version = value[0] - '0';
      } else {
        throw tools::ToolFailure("-tv takes 1 or 2, not \"" + value + "\"");
      }
    } else if (request.source.empty() && !arg.empty() && arg[0] != '-') {
      request.source = arg;
    } else {
      throw tools::ToolFailure("unexpected argument \"" + arg + "\"; " + kUsage);
    }
  }
  if (request.version == 0 || request.source.empty() || request.output.empty()) throw tools::ToolFailure(kUsage);
  return request;
}

int DtsEdit(int argc, char** argv) {
  const Request request = ParseRequest(argc, argv);
  tools::RefuseOutputOverInput(request.output, {request.source});
  tools::Progress reading("Reading");
  const tools::VideoTiming timing = tools::ReadVideoTiming(request.source, reading);
  const std::vector<double> times = tools::PresentationTimesMs(timing);

  tools::AtomicOutput target(request.output);
  {
    // Binary mode: the CR LF line ends are written as they are.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(target.temp_path().c_str(), "wb"), &std::fclose);
    if (!out) throw tools::ToolFailure("cannot create \"" + request.output + "\"");
    if (request.version == 2) {
      tools::WriteTimecodesV2(out.get(), times);
    } else {
      tools::WriteTimecodesV1(out.get(), times, tools::DominantFrameRate(timing), kMaxRateDifference);
    }
    if (std::fclose(out.release()) != 0) throw tools::ToolFailure("cannot write \"" + request.output + "\"");
  }
  target.Commit();
  reading.Finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("DtsEdit", DtsEdit, argc, argv); }
