// Owners for FFmpeg objects, so that every exit path, an exception included, frees them; FFmpeg's error codes
// turned into ToolFailure.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>

namespace tools {

// libavformat's text for an error code.
std::string AvErrorText(int code);

// Throws ToolFailure("<what>: <libav text>") when code < 0; returns code otherwise.
int CheckAv(int code, const std::string& what);

struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;

// A new empty packet; throws std::bad_alloc when there is no memory.
PacketPtr NewPacket();

// Options for an FFmpeg call; the call may take some of them out.
class AvOptions {
 public:
  AvOptions() = default;
  AvOptions(const AvOptions&) = delete;
  AvOptions& operator=(const AvOptions&) = delete;
  ~AvOptions() { av_dict_free(&dict_); }
  AvOptions& Set(const char* key, const std::string& value) {
    av_dict_set(&dict_, key, value.c_str(), 0);
    return *this;
  }
  // Adds "key=value:key=value" pairs.
  AvOptions& Parse(const std::string& pairs) {
    if (!pairs.empty()) av_dict_parse_string(&dict_, pairs.c_str(), "=", ":", 0);
    return *this;
  }
  AVDictionary** get() { return &dict_; }

 private:
  AVDictionary* dict_ = nullptr;
};

}  // namespace tools
