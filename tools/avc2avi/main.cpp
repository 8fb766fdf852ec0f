// avc2avi: wraps a raw H.264 stream (Annex B) into an AVI at a given frame rate, without re-encoding.
#include "atomic_output.h"
#include "av_helpers.h"
#include "avc2avi_options.h"
#include "media_file.h"
#include "progress.h"
#include "tool_failure.h"

#include <cstdint>

namespace {

std::uint32_t FourCCTag(const std::string& text) {
  std::string padded = text;
  // Shorter codes are padded with spaces to four bytes; for example, "X26" becomes "X26 ".
  padded.resize(4, ' ');
  return MKTAG(padded[0], padded[1], padded[2], padded[3]);
}

int Avc2Avi(int argc, char** argv) {
  const avc2avi::Options options = avc2avi::ParseOptions(argc, argv);
  // Checked before anything is opened, so an output that is the same file as the input is refused.
  tools::RefuseOutputOverInput(options.output, {options.input});
  tools::InputFile input(options.input, "h264");
  const int video = input.firstVideoStream();
  // A missing video stream, another codec or a zero width all end in the same one-line failure.
  const AVCodecParameters* par = video < 0 ? nullptr : input.stream(video)->codecpar;
  if (par == nullptr || par->codec_id != AV_CODEC_ID_H264 || par->width <= 0) {
    throw tools::ToolFailure("\"" + options.input + "\" is not a raw H.264 stream");
  }

  // AVI frames are one per tick in decode order; the stream's own times do not matter.
  const AVRational frame_clock = av_inv_q(options.frame_rate);
  tools::OutputFile avi(options.output, "avi");
  AVStream* out = avi.addStream(par, frame_clock);
  out->codecpar->codec_tag = FourCCTag(options.fourcc);
  out->avg_frame_rate = options.frame_rate;
  out->r_frame_rate = options.frame_rate;
  avi.start();

  tools::Progress writing("Writing");
  input.reportTo(writing);
  tools::PacketPtr packet = tools::NewPacket();
  std::int64_t frame = 0;
  while (input.read(packet.get())) {
    if (packet->stream_index != video) {
      av_packet_unref(packet.get());
      continue;
    }
    packet->stream_index = out->index;
    // Each video packet gets the next tick as pts and dts; for example, the third packet is 2,
    // which at 25 fps (ticks of 1/25 s) is 80 ms.
    packet->pts = packet->dts = frame++;
    packet->duration = 0;
    avi.write(packet.get(), frame_clock);
  }
  // Thrown before commit, so the uncommitted temporary output is removed when avi is destroyed
  // during unwinding, and no AVI is left behind.
  if (frame == 0) throw tools::ToolFailure("\"" + options.input + "\" holds no H.264 frames");
  // Writes the trailer, then moves the output to its final name.
  avi.commit();
  writing.Finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("avc2avi", Avc2Avi, argc, argv); }
