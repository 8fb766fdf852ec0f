#pragma once
// Media files opened through libavformat with large I/O buffers, and outputs that appear under their final
// name only once complete.
extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

#include "atomic_output.h"
#include "progress.h"

namespace tools {

// A demuxed input file. Track ids are the MP4 track ids (what MediaInfo reports as ID).
class InputFile {
 public:
  // formatName forces a demuxer ("h264", ...); options go to that demuxer (e.g. "framerate").
  explicit InputFile(const std::string& path, const char* formatName = nullptr, AVDictionary** options = nullptr);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  AVFormatContext* ctx() const { return ctx_; }
  const std::string& path() const { return path_; }
  AVStream* stream(int index) const { return ctx_->streams[index]; }
  int streamCount() const { return static_cast<int>(ctx_->nb_streams); }

  static int trackId(const AVStream* st);
  // Index of the first video stream (cover pictures left out); -1 when there is none.
  int firstVideoStream() const;
  // The media streams (video, audio, subtitles) that a copy carries; hint tracks, chapter text tracks,
  // timecode tracks and cover pictures are left out.
  static bool isMediaTrack(const AVStream* st);
  // Index of the media stream with that track id; throws tools::ToolFailure naming the option when none has it.
  int findTrack(int trackId, const std::string& option) const;

  // Next packet in file order; false at the end. Throws tools::ToolFailure on a read error (corrupt data).
  bool read(AVPacket* pkt);

  // Makes the phase expect this file's bytes, and every packet read from now on count the bytes up to its end;
  // `progress` must last as long as packets are read.
  void reportTo(Progress& progress);

 private:
  void count(const AVPacket* pkt);

  std::string path_;
  int64_t size_ = 0;
  Progress* progress_ = nullptr;
  int64_t counted_ = 0;  // bytes of the file reported so far
  AVFormatContext* ctx_ = nullptr;
  AVIOContext* io_ = nullptr;
  int fd_ = -1;
};

// An output file written under a hidden temporary name in the same folder (AtomicOutput); commit() renames it
// to its final name. Destroyed without commit(), it removes the temporary file.
class OutputFile {
 public:
  OutputFile(const std::string& finalPath, const char* formatName);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  AVFormatContext* ctx() const { return ctx_; }
  const std::string& path() const { return finalPath_; }

  // A new stream with the parameters of `in` (codec, time base, aspect ratio, language, disposition).
  AVStream* addCopyOf(const AVStream* in);
  // A new stream with the given parameters and time base.
  AVStream* addStream(const AVCodecParameters* par, AVRational timeBase);
  // Adds the input's chapters after those already there, moved by offsetUs (microseconds).
  void copyChapters(const AVFormatContext* from, int64_t offsetUs = 0);
  // Adds the input's chapters that overlap [fromUs, toUs) of its time, cut to that span and moved so that fromUs
  // becomes 0: a chapter that began before the span goes on at 0 under its own title.
  void copyChaptersWithin(const AVFormatContext* from, int64_t fromUs, int64_t toUs);

  // Writes the header; options go to the muxer (e.g. movflags).
  void start(AVDictionary** muxerOptions = nullptr);
  // Writes one packet whose timestamps are in `from` (rescaled to the output stream's time base).
  void write(AVPacket* pkt, AVRational from);
  // Writes the trailer and closes the temporary file.
  void finish();
  // Moves the finished file to its final name.
  void commit();

 private:
  std::string finalPath_;
  AtomicOutput temp_;
  AVFormatContext* ctx_ = nullptr;
  int fd_ = -1;
  bool finished_ = false;
};

}  // namespace tools
