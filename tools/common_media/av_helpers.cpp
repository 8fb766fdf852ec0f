#include "av_helpers.h"

#include "tool_failure.h"

#include <new>

namespace tools {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int CheckAv(int code, const std::string& what) {
    if (code < 0) throw ToolFailure(what + ": " + AvErrorText(code));
    return code;
}

MediaInput::MediaInput(const std::string& path, const char* format, AVDictionary** options) {
    av_log_set_level(AV_LOG_QUIET);
    const AVInputFormat* forced = nullptr;
    if (format != nullptr) forced = av_find_input_format(format);
    const int opened = avformat_open_input(&ctx_, path.c_str(), forced, options);
    if (opened < 0) throw ToolFailure("cannot open \"" + path + "\": " + AvErrorText(opened));
    const int probed = avformat_find_stream_info(ctx_, nullptr);
    if (probed < 0) {
        avformat_close_input(&ctx_);
        throw ToolFailure("cannot read the streams of \"" + path + "\": " + AvErrorText(probed));
    }
}

MediaInput::~MediaInput() { avformat_close_input(&ctx_); }

int MediaInput::FirstVideoStream() const {
    for (unsigned i = 0; i < ctx_->nb_streams; ++i) {
        const AVStream* st = ctx_->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

MediaOutput::MediaOutput(const std::string& path, const char* format) {
    av_log_set_level(AV_LOG_QUIET);
    CheckAv(avformat_alloc_output_context2(&ctx_, nullptr, format, path.c_str()), "cannot set up the " +
                                                                                  std::string(format) + " writer");
    const int opened = avio_open(&ctx_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        avformat_free_context(ctx_);
        ctx_ = nullptr;
        throw ToolFailure("cannot create \"" + path + "\": " + AvErrorText(opened));
    }
    io_open_ = true;
}

MediaOutput::~MediaOutput() {
    if (ctx_ == nullptr) return;
    if (io_open_) avio_closep(&ctx_->pb);
    avformat_free_context(ctx_);
}

void MediaOutput::WriteHeader(AVDictionary** options) {
    CheckAv(avformat_write_header(ctx_, options), "cannot start the output");
}

void MediaOutput::WritePacket(AVPacket* packet) {
    CheckAv(av_interleaved_write_frame(ctx_, packet), "cannot write the output");
}

void MediaOutput::Finish() {
    CheckAv(av_write_trailer(ctx_), "cannot finish the output");
    const int io_error = ctx_->pb->error;
    io_open_ = false;
    const int closed = avio_closep(&ctx_->pb);
    CheckAv(io_error < 0 ? io_error : closed, "cannot write the output");
}

PacketPtr NewPacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

}  // namespace tools
