// mp4box: MP4 splitting, joining, track extraction, multiplexing and conversion with stream copy.
// Prints one line on standard error and exits non-zero on failure; outputs appear only when complete.
#include <string>
#include <vector>

#include "atomic_output.h"
#include "command_line.h"
#include "file_names.h"
#include "operations.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

const std::string& requireOut(const CommandLine& line, const std::string& option) {
  if (!line.out || line.out->empty()) throw tools::ToolFailure(option + " needs -out <file>");
  return *line.out;
}

// The -out argument of a job that writes `<out><extension>`, which may not be the job's source.
const std::string& requireOutOtherThanSource(const CommandLine& line, const std::string& option,
                                             const std::string& extension = "") {
  tools::RefuseOutputOverInput(requireOut(line, option) + extension, {line.file});
  return *line.out;
}

void run(const CommandLine& line) {
  // Files a tool names itself go beside the source, or after the -out name where one is given.
  const std::string nameBase = pathStem(line.out ? *line.out : line.file);
  if (line.splitSize) return splitBySize(line.file, *line.splitSize, nameBase);
  if (line.splitDuration) return splitByDuration(line.file, *line.splitDuration, nameBase);
  if (line.splitRange) return splitRange(line.file, *line.splitRange, nameBase);
  if (line.hasCat()) {
    std::vector<std::string> inputs;
    for (const CommandLine::Input& input : line.inputs) inputs.push_back(input.path);
    return concatenate(inputs, line.file, line.forceCat);
  }
  if (!line.removals.empty()) return removeTracks(line.file, line.removals, requireOutOtherThanSource(line, "-rem"));
  if (line.single) return singleTrack(line.file, *line.single, requireOutOtherThanSource(line, "-single", ".mp4"));
  if (line.avi) return aviTrack(line.file, *line.avi, requireOutOtherThanSource(line, "-avi", ".avi"));
  if (line.raw) return rawTrack(line.file, *line.raw, nameBase);
  if (line.srt) return exportText(line.file, *line.srt, requireOutOtherThanSource(line, "-srt"), false);
  if (line.ttxt) return exportText(line.file, *line.ttxt, requireOutOtherThanSource(line, "-ttxt"), true);
  if (line.aviRaw) return aviRawTrack(line.file, *line.aviRaw, requireOut(line, "-aviraw"));
  if (line.par || line.hint || line.unhint || line.threeGpp) {
    ConvertRequest request{line.par, line.hint, line.unhint, line.threeGpp};
    const char* option = line.par ? "-par" : line.threeGpp ? "-3gp" : "-hint";
    return convert(line.file, request, requireOutOtherThanSource(line, option));
  }
  if (!line.inputs.empty() || line.fps || line.delay || line.chapters) {
    MuxRequest request;
    request.fps = line.fps;
    for (const CommandLine::Input& input : line.inputs) request.adds.push_back(input.path);
    request.delay = line.delay;
    request.chapters = line.chapters;
    return mux(line.file, request);
  }
  throw tools::ToolFailure("nothing to do: no operation given for \"" + line.file + "\"");
}

int runMp4Box(int argc, char** argv) {
  av_log_set_level(AV_LOG_QUIET);
  run(parseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("mp4box", runMp4Box, argc, argv); }
