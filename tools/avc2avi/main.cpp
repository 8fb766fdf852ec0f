// avc2avi: wraps a raw H.264 stream (Annex B) into an AVI at a given frame rate, without re-encoding.
#include "atomic_output.h"
#include "av_helpers.h"
#include "avc2avi_options.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <cstdint>

namespace {

std::uint32_t FourCCTag(const std::string& text) {
    std::string padded = text;
    padded.resize(4, ' ');
    return MKTAG(padded[0], padded[1], padded[2], padded[3]);
}

int Avc2Avi(int argc, char** argv) {
    const avc2avi::Options options = avc2avi::ParseOptions(argc, argv);
    tools::MediaInput input(options.input, "h264");
    const int video = input.FirstVideoStream();
    if (video < 0 || input->streams[video]->codecpar->codec_id != AV_CODEC_ID_H264 ||
        input->streams[video]->codecpar->width <= 0) {
        throw tools::ToolFailure("\"" + options.input + "\" is not a raw H.264 stream");
    }

    tools::AtomicOutput target(options.output);
    {
        tools::MediaOutput avi(target.temp_path(), "avi");
        AVStream* out = avformat_new_stream(avi.get(), nullptr);
        if (out == nullptr) throw tools::ToolFailure("out of memory");
        tools::CheckAv(avcodec_parameters_copy(out->codecpar, input->streams[video]->codecpar),
                       "cannot copy the stream parameters");
        out->codecpar->codec_tag = FourCCTag(options.fourcc);
        out->time_base = av_inv_q(options.frame_rate);
        out->avg_frame_rate = options.frame_rate;
        out->r_frame_rate = options.frame_rate;
        avi.WriteHeader();

        // AVI frames are one per tick in decode order; the stream's own times do not matter.
        tools::PacketPtr packet = tools::NewPacket();
        std::int64_t frame = 0;
        for (;;) {
            const int got = av_read_frame(input.get(), packet.get());
            if (got == AVERROR_EOF) break;
            tools::CheckAv(got, "cannot read \"" + options.input + "\"");
            if (packet->stream_index != video) {
                av_packet_unref(packet.get());
                continue;
            }
            packet->stream_index = out->index;
            packet->pts = packet->dts = av_rescale_q(frame++, av_inv_q(options.frame_rate), out->time_base);
            packet->duration = 0;
            packet->pos = -1;
            avi.WritePacket(packet.get());
        }
        if (frame == 0) throw tools::ToolFailure("\"" + options.input + "\" holds no H.264 frames");
        avi.Finish();
    }
    target.Commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::RunTool("avc2avi", Avc2Avi, argc, argv); }
