/*
 * Turns a raw H.264, HEVC or MPEG-4 Visual stream into a packet source with made-up MP4
 * timestamps. The constructor first learns each packet's display position. For H.264 it tries the
 * slice-header analysis over a mapped file; otherwise it decodes the stream once and reopens the
 * file. It then derives the decode delay from those positions. next() hands out packets in decode
 * order with pts equal to the display position, dts shifted back by the delay, and a one-frame
 * duration in a one-frame time base.
 */
#include "raw_video.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "av_helpers.h"
#include "h264_display_order.h"
#include "tool_failure.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

std::unique_ptr<tools::InputFile> openRaw(const std::string& path, const char* format, AVRational rate) {
  tools::AvOptions options;
  // With no rate given the option is left out, so the demuxer uses its own default.
  if (rate.num > 0) options.Set("framerate", std::to_string(rate.num) + "/" + std::to_string(rate.den));
  return std::make_unique<tools::InputFile>(path, format, options.get());
}

// Display position of every packet, found by decoding the stream once: raw streams carry no presentation
// times, and B-frames are shown in another order than they are stored.
std::vector<int64_t> displayOrder(tools::InputFile& input, int index) {
  AVStream* st = input.stream(index);
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) throw tools::ToolFailure("cannot read \"" + input.path() + "\": no decoder");
  tools::CodecContextPtr decoder(avcodec_alloc_context3(codec));
  tools::PacketPtr pkt = tools::NewPacket();
  tools::FramePtr frame(av_frame_alloc());
  if (!decoder || !frame) throw tools::ToolFailure("out of memory");
  std::vector<int64_t> position;
  int64_t shown = 0;
  // frame->pts carries the decode index stamped on its packet, so each frame that comes out marks
  // its packet with the count shown so far. Example: stored I P B shown as I B P gives positions
  // [0, 2, 1]. Indices out of range are ignored.
  auto drain = [&]() {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      int64_t packet = frame->pts;
      if (packet >= 0 && packet < static_cast<int64_t>(position.size())) position[static_cast<size_t>(packet)] = shown;
      ++shown;
      av_frame_unref(frame.get());
    }
  };
  tools::CheckAv(avcodec_parameters_to_context(decoder.get(), st->codecpar), "cannot read \"" + input.path() + "\"");
  decoder->skip_loop_filter = AVDISCARD_ALL;  // only the order matters here, not the pictures
  decoder->thread_count = 2;
  tools::CheckAv(avcodec_open2(decoder.get(), codec, nullptr), "cannot read \"" + input.path() + "\"");
  while (input.read(pkt.get())) {
    if (pkt->stream_index == index) {
      pkt->pts = pkt->dts = static_cast<int64_t>(position.size());
      // -1 stays for a packet whose picture never came out; the constructor replaces it with the
      // decode index.
      position.push_back(-1);
      avcodec_send_packet(decoder.get(), pkt.get());  // a damaged picture keeps its place in decode order
      drain();
    }
    av_packet_unref(pkt.get());
  }
  // The null packet flushes the frames the decoder still holds back.
  avcodec_send_packet(decoder.get(), nullptr);
  drain();
  if (shown == 0) throw tools::ToolFailure("\"" + input.path() + "\" holds no decodable video");
  return position;
}

}  // namespace

// The returned pointer points into the static list, so it stays valid for the whole program.
const char* rawVideoFormat(const tools::InputFile& probe) {
  static const char* const formats[] = {"h264", "hevc", "m4v"};
  for (const char* name : formats)
    if (std::strcmp(probe.ctx()->iformat->name, name) == 0) return name;
  return nullptr;
}

AVRational parseFrameRate(const std::string& text) {
  // MediaInfo answers a bare line end when it knows no rate: the stream's own rate applies then.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {0, 1};
  char* end = nullptr;
  double rate = std::strtod(text.c_str(), &end);
  while (end && (*end == '\r' || *end == '\n' || *end == ' ' || *end == '\t')) ++end;
  // Trailing blanks and line ends are accepted; the rate must be finite and in (0, 1000].
  if (text.empty() || !end || *end != '\0' || !std::isfinite(rate) || rate <= 0 || rate > 1000)
    throw tools::ToolFailure("-fps: \"" + text + "\" is not a frame rate");
  // MediaInfo prints the NTSC rates rounded; they are really n*1000/1001.
  for (int base : {24, 30, 48, 60, 120}) {
    double ntsc = base * 1000.0 / 1001.0;
    // Example: "23.976" is within 0.006 of 24000/1001 (23.97602), so it returns {24000, 1001}.
    if (std::fabs(rate - ntsc) < 0.006) return {base * 1000, 1001};
  }
  // Other rates become the closest fraction with terms up to 1000000, e.g. "12.5" gives {25, 2}.
  return av_d2q(rate, 1000000);
}

RawVideoSource::RawVideoSource(std::unique_ptr<tools::InputFile> input, const char* format, AVRational frameRate)
    : path_(input->path()), format_(format), frameRate_(frameRate), input_(std::move(input)) {
  const std::string& path = path_;
  stream_ = av_find_best_stream(input_->ctx(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream_ < 0) throw tools::ToolFailure("\"" + path + "\" holds no video");
  if (frameRate_.num <= 0) {
    AVRational declared = input_->stream(stream_)->r_frame_rate;
    frameRate_ = declared.num > 0 && declared.den > 0 ? declared : AVRational{25, 1};
  }
  // H.264 tells its display order in the slice headers; other streams, and H.264 that this reading does not
  // follow, are decoded once to learn it.
  tools::Progress analyzing("Analyzing");
  std::optional<H264Pictures> found;
  if (std::strcmp(format, "h264") == 0) {
    mapped_ = MappedFile::Open(path);
    // found stays empty when the file cannot be mapped or the analysis declines the stream.
    if (mapped_) found = H264DisplayOrder(*mapped_, analyzing);
  }
  if (found) {
    pictures_ = std::move(found->pictures);
    displayPosition_ = std::move(found->position);
  } else {
    // Dropping the mapping makes next() read from the demuxer. Decoding used up the input, so it
    // is reopened with the chosen rate and the stream is found again.
    mapped_.reset();
    input_->reportTo(analyzing);
    displayPosition_ = displayOrder(*input_, stream_);
    input_ = openRaw(path, format, frameRate_);
    stream_ = av_find_best_stream(input_->ctx(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  }
  analyzing.Finish();
  for (size_t i = 0; i < displayPosition_.size(); ++i) {
    if (displayPosition_[i] < 0) displayPosition_[i] = static_cast<int64_t>(i);
    // Example: positions [0, 2, 1] give i - position of 0, -1 and 1, so the delay is 1. next()
    // then gives dts -1, 0, 1 against pts 0, 2, 1, which keeps pts at or above dts.
    decodeDelay_ = std::max(decodeDelay_, static_cast<int64_t>(i) - displayPosition_[i]);
  }
}

void RawVideoSource::addStreams(tools::OutputFile& out) {
  AVStream* in = input_->stream(stream_);
  // The time base is one frame, so every timestamp counts frames.
  AVStream* st = out.addStream(in->codecpar, av_inv_q(frameRate_));
  st->avg_frame_rate = st->r_frame_rate = frameRate_;
  st->sample_aspect_ratio = in->codecpar->sample_aspect_ratio;
  outIndex_ = st->index;
}

void RawVideoSource::reportTo(tools::Progress& progress) {
  if (!mapped_) {
    input_->reportTo(progress);
  } else if (progress.enabled()) {
    progress_ = &progress;
    progress.Expect(static_cast<int64_t>(mapped_->size()));
  }
}

// The next picture from where the analysis found it: the bytes were cut into pictures already.
bool RawVideoSource::nextMapped(AVPacket* pkt) {
  // packet_ is the decode index shared with next(), which increments it after this returns.
  if (packet_ >= static_cast<int64_t>(pictures_.size())) return false;
  const H264Picture& picture = pictures_[static_cast<size_t>(packet_)];
  const auto offset = static_cast<size_t>(picture.offset);
  const auto size = static_cast<size_t>(picture.size);
  tools::CheckAv(av_new_packet(pkt, picture.size), "out of memory");
  if (!mapped_->copy(offset, size, pkt->data))
    throw tools::ToolFailure("cannot read \"" + path_ + "\": " + std::strerror(errno));
  if (picture.key) pkt->flags |= AV_PKT_FLAG_KEY;
  if (progress_) progress_->Advance(static_cast<int64_t>(size));
  return true;
}

bool RawVideoSource::next(AVPacket* pkt, AVRational* timeBase) {
  if (mapped_) {
    if (!nextMapped(pkt)) return false;
  } else {
    // Packets of other streams are skipped.
    do {
      if (!input_->read(pkt)) return false;
      if (pkt->stream_index == stream_) break;
      av_packet_unref(pkt);
    } while (true);
  }
  int64_t n = packet_++;
  // Packets past the analysed count get their decode index as display position.
  int64_t shown = n < static_cast<int64_t>(displayPosition_.size()) ? displayPosition_[static_cast<size_t>(n)] : n;
  pkt->pts = shown;
  pkt->dts = n - decodeDelay_;
  pkt->duration = 1;
  pkt->stream_index = outIndex_;
  *timeBase = av_inv_q(frameRate_);
  return true;
}
