// DTSRepair: rewrites an MP4 with its first video track timed by a timecode file; every other track is kept.
//   DTSRepair -i <mp4> <v2 timecodes> <out>     DTSRepair -i1 <mp4> <v1 timecodes> <out>
#include "atomic_output.h"
#include "av_helpers.h"
#include "media_file.h"
#include "progress.h"
#include "retime_plan.h"
#include "timecode_io.h"
#include "tool_failure.h"
#include "video_timing.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: DTSRepair -i|-i1 <input.mp4> <timecodes.txt> <output.mp4>";

// The largest new time in the video track's ticks: 2^53, exact as a double, and far enough below the 64-bit
// limit that the sums and differences of the retiming cannot overflow.
constexpr double kMaxTicks = 9007199254740992.0;

struct Request {
  int timecode_version = 0;
  std::string source;
  std::string timecodes;
  std::string output;
};

Request ParseRequest(int argc, char** argv) {
  if (argc != 5) throw tools::ToolFailure(kUsage);
  Request request;
  const std::string flag = argv[1];
  if (flag == "-i")
    request.timecode_version = 2;
  else if (flag == "-i1")
    request.timecode_version = 1;
  else
    throw tools::ToolFailure("unknown option " + flag + "; " + kUsage);
  request.source = argv[2];
  request.timecodes = argv[3];
  request.output = argv[4];
  return request;
}

// Copies the kept streams of `input` into `output`; returns the output index of each input stream (-1: dropped).
std::vector<int> AddStreams(const tools::InputFile& input, tools::OutputFile& output) {
  std::vector<int> map(input.streamCount(), -1);
  av_dict_copy(&output.ctx()->metadata, input.ctx()->metadata, 0);
  for (int i = 0; i < input.streamCount(); ++i) {
    const AVStream* in = input.stream(i);
    if (!tools::InputFile::isMediaTrack(in)) continue;
    AVStream* out = output.addStream(in->codecpar, in->time_base);
    out->codecpar->codec_tag = 0;
    out->disposition = in->disposition;
    av_dict_copy(&out->metadata, in->metadata, 0);
    map[i] = out->index;
  }
  return map;
}

tools::ToolFailure FrameCountMismatch(const std::string& source) {
  return tools::ToolFailure("the video track of \"" + source +
                            "\" has frames outside its edit list, which this "
                            "tool cannot retime");
}

int DtsRepair(int argc, char** argv) {
  const Request request = ParseRequest(argc, argv);
  tools::RefuseOutputOverInput(request.output, {request.source, request.timecodes});
  tools::Progress reading("Reading");
  const tools::VideoTiming timing = tools::ReadVideoTiming(request.source, reading);
  reading.Finish();
  const int frame_count = static_cast<int>(timing.pts.size());
  const std::vector<double> times_ms = tools::ReadTimecodes(request.timecodes, request.timecode_version, frame_count);
  if (times_ms.size() < timing.pts.size()) {
    throw tools::ToolFailure("\"" + request.timecodes + "\" has " + std::to_string(times_ms.size()) + " times for " +
                             std::to_string(frame_count) + " video frames");
  }

  // Edit lists stay applied here so that the other tracks keep theirs (e.g. the audio encoder's priming);
  // the video frames come in the same decode order as counted above, only their times are replaced.
  tools::InputFile input(request.source);
  const int video = input.firstVideoStream();

  tools::OutputFile output(request.output, "mp4");
  const std::vector<int> map = AddStreams(input, output);
  output.copyChapters(input.ctx());  // a chapter list added by the mux job must survive the retiming
  output.start();

  // The muxer settles each stream's time base in start(); the new times are made in that one.
  const AVRational video_base = output.ctx()->streams[map[video]]->time_base;
  std::vector<std::int64_t> ticks;
  ticks.reserve(times_ms.size());
  for (std::size_t i = 0; i < times_ms.size(); ++i) {
    const double tick = times_ms[i] * video_base.den / (1000.0 * video_base.num);
    if (!(tick <= kMaxTicks)) {
      throw tools::ToolFailure("\"" + request.timecodes + "\" has a time too large for an MP4 file (frame " +
                               std::to_string(i + 1) + ")");
    }
    ticks.push_back(std::llround(tick));
  }
  const std::vector<dtsrepair::FrameTimes> frames = dtsrepair::RetimeFrames(timing.pts, ticks);

  tools::Progress writing("Writing");
  input.reportTo(writing);
  tools::PacketPtr packet = tools::NewPacket();
  std::size_t frame = 0;
  while (input.read(packet.get())) {
    const int in_index = packet->stream_index;
    if (map[in_index] < 0) {
      av_packet_unref(packet.get());
      continue;
    }
    packet->stream_index = map[in_index];
    AVRational packet_base = input.stream(in_index)->time_base;
    if (in_index == video) {
      if (frame >= frames.size()) throw FrameCountMismatch(request.source);
      packet->pts = frames[frame].pts;
      packet->dts = frames[frame].dts;
      packet->duration = frames[frame].duration;
      packet_base = video_base;
      ++frame;
    }
    output.write(packet.get(), packet_base);
  }
  if (frame != frames.size()) throw FrameCountMismatch(request.source);
  output.commit();
  writing.Finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("DTSRepair", DtsRepair, argc, argv); }
