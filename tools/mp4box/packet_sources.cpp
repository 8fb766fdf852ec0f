/*
 * Supplies packets for one output from chosen tracks of a demuxed file, and merges several packet
 * sources by decode time. DemuxSource marks every unread stream as discarded and can run a
 * bitstream filter per stream. setFilter has to come before addStreams, which copies each filter's
 * output parameters into its output stream and records the input-to-output index map. next() uses
 * that map, so it drops every packet until addStreams has run. writeMerged keeps one waiting
 * packet per source and always writes the earliest. keepTrackIds makes the output stream ids
 * distinct and positive.
 */
#include "packet_sources.h"

#include <algorithm>

#include "av_helpers.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
}

std::vector<int> mediaTracks(const tools::InputFile& input) {
  std::vector<int> tracks;
  for (int i = 0; i < input.streamCount(); ++i)
    if (tools::InputFile::isMediaTrack(input.stream(i))) tracks.push_back(i);
  return tracks;
}

void requireKnownCodecs(const tools::InputFile& input, const std::vector<int>& streams) {
  for (int index : streams) {
    const AVStream* st = input.stream(index);
    // Only AV_CODEC_ID_NONE counts as unknown; the first such stream in the list throws, so later
    // damaged streams go unreported.
    if (st->codecpar->codec_id != AV_CODEC_ID_NONE) continue;
    // A null type name falls back to "data" in the message.
    const char* kind = av_get_media_type_string(st->codecpar->codec_type);
    throw tools::ToolFailure("cannot read \"" + input.path() + "\": its " + (kind ? kind : "data") + " track " +
                             std::to_string(tools::InputFile::trackId(st)) +
                             " is damaged or in a format this program does not know");
  }
}

void keepTrackIds(tools::OutputFile& out, tools::AvOptions& muxerOptions) {
  AVFormatContext* ctx = out.ctx();
  // Example: ids {3, 0, 3} give highest 3, then stream 0 keeps 3, stream 1 (id 0) becomes 4, and
  // stream 2 (taken by stream 0) becomes 5. New ids exceed every original one, so they never
  // collide.
  int highest = 0;
  for (unsigned i = 0; i < ctx->nb_streams; ++i) highest = std::max(highest, ctx->streams[i]->id);
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    AVStream* st = ctx->streams[i];
    bool taken = false;
    for (unsigned j = 0; j < i; ++j) taken = taken || ctx->streams[j]->id == st->id;
    if (st->id <= 0 || taken) st->id = ++highest;
  }
  muxerOptions.Set("use_stream_ids_as_track_ids", "1");
}

DemuxSource::DemuxSource(tools::InputFile& input, std::vector<int> streams, bool keepTrackIds)
    : input_(input),
      streams_(std::move(streams)),
      outIndex_(static_cast<size_t>(input.streamCount()), -1),
      filters_(static_cast<size_t>(input.streamCount()), nullptr),
      keepIds_(keepTrackIds) {
  // Throws before any stream is marked discarded.
  requireKnownCodecs(input, streams_);
  // The demuxer skips the samples of streams nobody reads.
  for (int i = 0; i < input.streamCount(); ++i)
    if (std::find(streams_.begin(), streams_.end(), i) == streams_.end()) input.stream(i)->discard = AVDISCARD_ALL;
}

DemuxSource::~DemuxSource() {
  for (AVBSFContext*& filter : filters_) av_bsf_free(&filter);
}

void DemuxSource::setFilter(int stream, const char* name, AVDictionary** options) {
  const AVBitStreamFilter* kind = av_bsf_get_by_name(name);
  if (!kind) throw tools::ToolFailure(std::string("this FFmpeg has no ") + name + " filter");
  // A reference into filters_, so av_bsf_alloc stores straight into the slot and the destructor
  // frees a context whose later setup step threw.
  AVBSFContext*& filter = filters_[static_cast<size_t>(stream)];
  tools::CheckAv(av_bsf_alloc(kind, &filter), name);
  AVStream* st = input_.stream(stream);
  tools::CheckAv(avcodec_parameters_copy(filter->par_in, st->codecpar), name);
  // The input time base must be set before av_bsf_init, which derives time_base_out from it.
  filter->time_base_in = st->time_base;
  // Entries the filter recognises are taken out of *options; the unused ones stay for the caller.
  tools::CheckAv(av_opt_set_dict2(filter, options, AV_OPT_SEARCH_CHILDREN), name);
  tools::CheckAv(av_bsf_init(filter), name);
}

void DemuxSource::addStreams(tools::OutputFile& out) {
  for (int index : streams_) {
    AVStream* st = out.addCopyOf(input_.stream(index));
    // The id set here is what keepTrackIds later turns into the MP4 track id.
    if (keepIds_) st->id = tools::InputFile::trackId(input_.stream(index));
    // A filter may change the codec parameters, so the output stream takes the filter's output
    // side instead of the input's.
    if (AVBSFContext* filter = filters_[static_cast<size_t>(index)])
      tools::CheckAv(avcodec_parameters_copy(st->codecpar, filter->par_out), "cannot set up the filtered track");
    outIndex_[static_cast<size_t>(index)] = st->index;
  }
}

bool DemuxSource::next(AVPacket* pkt, AVRational* timeBase) {
  for (;;) {
    // A filter may still hold packets from before.
    for (int index : streams_) {
      AVBSFContext* filter = filters_[static_cast<size_t>(index)];
      if (!filter) continue;
      int ret = av_bsf_receive_packet(filter, pkt);
      if (ret == 0) {
        pkt->stream_index = outIndex_[static_cast<size_t>(index)];
        *timeBase = filter->time_base_out;
        return true;
      }
      // EAGAIN means the filter wants more input and EOF means it is fully drained; any other code
      // throws.
      if (ret != AVERROR(EAGAIN) && ret != AVERROR_EOF) tools::CheckAv(ret, "cannot filter \"" + input_.path() + "\"");
    }
    if (ended_) return false;
    if (!input_.read(pkt)) {
      ended_ = true;
      // Flushing every filter with a null packet makes them release what they still buffer; the
      // continue then drains it above.
      for (AVBSFContext* filter : filters_)
        if (filter) av_bsf_send_packet(filter, nullptr);
      continue;
    }
    int index = pkt->stream_index;
    int out = outIndex_[static_cast<size_t>(index)];
    // Streams not added to the output, or discarded, are dropped here.
    if (out < 0) {
      av_packet_unref(pkt);
      continue;
    }
    AVStream* st = input_.stream(index);
    if (AVBSFContext* filter = filters_[static_cast<size_t>(index)]) {
      // On success the filter takes the packet's data, so pkt is empty again for the next receive.
      tools::CheckAv(av_bsf_send_packet(filter, pkt), "cannot filter \"" + input_.path() + "\"");
      continue;
    }
    pkt->stream_index = out;
    *timeBase = st->time_base;
    return true;
  }
}

void writeMerged(tools::OutputFile& out, const std::vector<PacketSource*>& sources) {
  // The next packet of each source, waiting for its turn.
  struct Head {
    tools::PacketPtr pkt = tools::NewPacket();
    AVRational timeBase{1, 1};
    bool live = false;
  };
  std::vector<Head> heads(sources.size());
  auto refill = [&](size_t i) { heads[i].live = sources[i]->next(heads[i].pkt.get(), &heads[i].timeBase); };
  for (size_t i = 0; i < sources.size(); ++i) refill(i);
  for (;;) {
    int best = -1;
    int64_t bestUs = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
      if (!heads[i].live) continue;
      const AVPacket* p = heads[i].pkt.get();
      // Decode time is preferred over presentation time. A packet with neither sorts as INT64_MIN
      // and goes out immediately.
      int64_t t = p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
      // Example: dts 3000 in 1/90000 is 33333 us, which beats dts 1 in 1/25 (40000 us), so the
      // first source is written first.
      int64_t us = t == AV_NOPTS_VALUE ? INT64_MIN : av_rescale_q(t, heads[i].timeBase, AVRational{1, AV_TIME_BASE});
      // Strict < lets the lower source index win ties.
      if (best < 0 || us < bestUs) {
        best = static_cast<int>(i);
        bestUs = us;
      }
    }
    if (best < 0) break;
    Head& head = heads[static_cast<size_t>(best)];
    out.write(head.pkt.get(), head.timeBase);
    refill(static_cast<size_t>(best));
  }
}
