#pragma once
// Owners for FFmpeg objects, so that every exit path, an exception included, frees them.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include "tool_error.h"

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

inline PacketPtr newPacket() {
  PacketPtr packet(av_packet_alloc());
  if (!packet) throw ToolError("out of memory");
  return packet;
}

// Options for an FFmpeg call; the call may take some of them out.
class Options {
 public:
  Options() = default;
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  ~Options() { av_dict_free(&dict_); }
  Options& set(const char* key, const std::string& value) {
    av_dict_set(&dict_, key, value.c_str(), 0);
    return *this;
  }
  // Adds "key=value:key=value" pairs.
  Options& parse(const std::string& pairs) {
    if (!pairs.empty()) av_dict_parse_string(&dict_, pairs.c_str(), "=", ":", 0);
    return *this;
  }
  AVDictionary** get() { return &dict_; }

 private:
  AVDictionary* dict_ = nullptr;
};
