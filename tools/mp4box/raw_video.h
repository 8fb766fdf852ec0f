#pragma once
// A raw video elementary stream (H.264, HEVC, MPEG-4 Visual) given MP4 timestamps at a chosen frame rate.
#include <string>

#include "h264_display_order.h"
#include "packet_sources.h"

// The demuxer name when `path` holds a raw video stream, nullptr otherwise.
const char* rawVideoFormat(const tools::InputFile& probe);

// Frame rate text as MediaInfo prints it ("25.000", "23.976", possibly followed by its line end). An empty
// text gives {0, 1}: keep the rate the stream declares.
AVRational parseFrameRate(const std::string& text);

class RawVideoSource : public PacketSource {
 public:
  // `input` is the stream opened with the demuxer `format` (as rawVideoFormat found it); frameRate {0, 1}
  // keeps the rate the stream declares (25 when it declares none). Reads the stream once to learn its display
  // order, which is shown as a phase of its own ("Analyzing"); an H.264 file whose order its headers tell is
  // not read again: its pictures are then written from where that reading found them.
  RawVideoSource(std::unique_ptr<tools::InputFile> input, const char* format, AVRational frameRate);
  void addStreams(tools::OutputFile& out) override;
  bool next(AVPacket* pkt, AVRational* timeBase) override;
  void reportTo(tools::Progress& progress) override;

 private:
  bool nextMapped(AVPacket* pkt);

  std::string path_;
  const char* format_;
  AVRational frameRate_;
  std::vector<int64_t> displayPosition_;  // per packet in decode order
  int64_t decodeDelay_ = 0;               // frames by which decoding runs ahead of display
  std::unique_ptr<tools::InputFile> input_;
  int stream_ = 0;
  int outIndex_ = -1;
  int64_t packet_ = 0;
  std::unique_ptr<MappedFile> mapped_;   // set when the pictures below are read from it
  std::vector<H264Picture> pictures_;    // in decode order
  tools::Progress* progress_ = nullptr;  // counts the pictures' bytes
};
