#pragma once
// Sources of packets for one output file, merged in decode-time order: tracks of a demuxed file, a raw
// video stream given timestamps, or text cues.
#include <memory>
#include <vector>

#include "av_helpers.h"
#include "media_file.h"

extern "C" {
#include <libavcodec/bsf.h>
}

class PacketSource {
 public:
  virtual ~PacketSource() = default;
  // Adds this source's streams to the output, in order.
  virtual void addStreams(tools::OutputFile& out) = 0;
  // The next packet, stream_index set to its output stream, timestamps in *timeBase; false at the end.
  virtual bool next(AVPacket* pkt, AVRational* timeBase) = 0;
  // Makes the file this source reads count toward `progress` (a source that read everything before has none).
  virtual void reportTo(tools::Progress& progress) { (void)progress; }
};

// Chosen tracks of a demuxed file, each optionally passed through a bitstream filter.
class DemuxSource : public PacketSource {
 public:
  // With keepTrackIds the output streams carry the file's track ids (see keepTrackIds below).
  DemuxSource(tools::InputFile& input, std::vector<int> streams, bool keepTrackIds = false);
  ~DemuxSource() override;

  // Runs the named bitstream filter with these options on one stream (e.g. h264_metadata).
  void setFilter(int stream, const char* name, AVDictionary** options);

  void addStreams(tools::OutputFile& out) override;
  bool next(AVPacket* pkt, AVRational* timeBase) override;
  void reportTo(tools::Progress& progress) override { input_.reportTo(progress); }

 private:
  tools::InputFile& input_;
  std::vector<int> streams_;
  std::vector<int> outIndex_;           // per input stream
  std::vector<AVBSFContext*> filters_;  // per input stream
  bool keepIds_ = false;
  bool ended_ = false;
};

// Writes every packet of the sources into `out` (streams added, header written), lowest decode time first.
void writeMerged(tools::OutputFile& out, const std::vector<PacketSource*>& sources);

// The media tracks of a file, in order.
std::vector<int> mediaTracks(const tools::InputFile& input);

// Throws tools::ToolFailure when one of these streams is of a codec FFmpeg does not know (a damaged track),
// which no output could hold.
void requireKnownCodecs(const tools::InputFile& input, const std::vector<int>& streams);

// Makes the output's MP4 track ids the AVStream::id its sources set (a DemuxSource asked to keep them);
// streams without one, or with one taken already, are numbered after the highest. Sets the muxer option.
void keepTrackIds(tools::OutputFile& out, tools::AvOptions& muxerOptions);
