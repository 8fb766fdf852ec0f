// Joining: the tracks of the first file, each continued by the matching track (same kind, same order) of
// every further file. Timestamps of each track run on without a gap or overlap.
#include <memory>

#include "av_helpers.h"
#include "file_names.h"
#include "media_file.h"
#include "operations.h"
#include "packet_sources.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace {

// The parameter sets of an H.264 'avcC' record, each with a length prefix of the stream's NAL length size,
// so that a track can switch to them in-band at a keyframe.
std::vector<uint8_t> inBandParameterSets(const AVCodecParameters* par, int lengthSize, const std::string& path) {
  const uint8_t* p = par->extradata;
  int size = par->extradata_size;
  if (size < 7 || p[0] != 1 || (p[4] & 3) + 1 != lengthSize)
    throw tools::ToolFailure("cannot join \"" + path + "\": its H.264 configuration cannot be carried over");
  std::vector<uint8_t> out;
  int pos = 5;
  for (int list = 0; list < 2; ++list) {
    if (pos >= size) break;
    int count = list == 0 ? (p[pos] & 0x1f) : p[pos];
    ++pos;
    for (int i = 0; i < count; ++i) {
      if (pos + 2 > size) throw tools::ToolFailure("cannot join \"" + path + "\": damaged H.264 configuration");
      int length = (p[pos] << 8) | p[pos + 1];
      pos += 2;
      if (pos + length > size) throw tools::ToolFailure("cannot join \"" + path + "\": damaged H.264 configuration");
      for (int b = lengthSize - 1; b >= 0; --b) out.push_back(static_cast<uint8_t>(length >> (8 * b)));
      out.insert(out.end(), p + pos, p + pos + length);
      pos += length;
    }
  }
  return out;
}

bool sameExtradata(const AVCodecParameters* a, const AVCodecParameters* b) {
  return a->extradata_size == b->extradata_size &&
         (a->extradata_size == 0 || std::equal(a->extradata, a->extradata + a->extradata_size, b->extradata));
}

const char* kindName(AVMediaType type) {
  const char* name = av_get_media_type_string(type);
  return name ? name : "data";
}

// How one input stream continues an output track.
struct Continuation {
  int out = -1;                    // output stream, -1 when the stream is not carried
  std::vector<uint8_t> keyPrefix;  // parameter sets put in front of each keyframe
};

// `active` holds, for each output track, the parameters its decoder uses when `next` begins: those of the
// last file carried on it. A file that changes them repeats its own in band, also when they are the first
// file's again after another file's.
std::vector<Continuation> matchStreams(const tools::InputFile& first, const tools::InputFile& next, bool force,
                                       std::vector<const AVCodecParameters*>& active) {
  std::vector<Continuation> plan(static_cast<size_t>(next.streamCount()));
  const std::vector<int> outputs = mediaTracks(first);  // in output order
  if (active.empty())
    for (int index : outputs) active.push_back(first.stream(index)->codecpar);
  std::vector<bool> taken(outputs.size(), false);
  for (int i = 0; i < next.streamCount(); ++i) {
    const AVStream* st = next.stream(i);
    if (!tools::InputFile::isMediaTrack(st)) continue;
    for (size_t o = 0; o < outputs.size(); ++o) {
      const AVCodecParameters* want = first.stream(outputs[o])->codecpar;
      const AVCodecParameters* have = st->codecpar;
      if (taken[o] || want->codec_type != have->codec_type) continue;
      taken[o] = true;
      std::string where = "cannot join \"" + next.path() + "\": its " + kindName(have->codec_type) + " track ";
      if (want->codec_id != have->codec_id)
        throw tools::ToolFailure(where + "uses " + avcodec_get_name(have->codec_id) + ", the first file " +
                                 avcodec_get_name(want->codec_id));
      bool differs =
          (have->codec_type == AVMEDIA_TYPE_VIDEO && (want->width != have->width || want->height != have->height)) ||
          (have->codec_type == AVMEDIA_TYPE_AUDIO &&
           (want->sample_rate != have->sample_rate || want->ch_layout.nb_channels != have->ch_layout.nb_channels));
      if (differs && !force)
        throw tools::ToolFailure(where + "has other parameters than the first file (use -force-cat)");
      plan[static_cast<size_t>(i)].out = static_cast<int>(o);
      if (!sameExtradata(active[o], have) && have->codec_id == AV_CODEC_ID_H264) {
        int lengthSize = want->extradata_size > 4 ? (want->extradata[4] & 3) + 1 : 4;
        plan[static_cast<size_t>(i)].keyPrefix = inBandParameterSets(have, lengthSize, next.path());
      }
      active[o] = have;
      break;
    }
  }
  return plan;
}

void prefixPacket(AVPacket* pkt, const std::vector<uint8_t>& prefix) {
  tools::PacketPtr joined = tools::NewPacket();
  tools::CheckAv(av_new_packet(joined.get(), static_cast<int>(prefix.size()) + pkt->size), "cannot join");
  std::copy(prefix.begin(), prefix.end(), joined->data);
  std::copy(pkt->data, pkt->data + pkt->size, joined->data + prefix.size());
  av_packet_copy_props(joined.get(), pkt);
  av_packet_unref(pkt);
  av_packet_move_ref(pkt, joined.get());
}

// Appends files to the output's tracks, each track continuing where it ended.
class Joiner {
 public:
  explicit Joiner(tools::OutputFile& out)
      : out_(out), trackEnd_(out.ctx()->nb_streams, 0), lastDts_(out.ctx()->nb_streams, INT64_MIN) {}

  void append(tools::InputFile& in, const std::vector<Continuation>& plan, bool first) {
    std::vector<int64_t> shift = first ? std::vector<int64_t>(plan.size(), 0) : shiftsFor(in, plan);
    tools::PacketPtr packet = tools::NewPacket();
    AVPacket* pkt = packet.get();
    while (in.read(pkt)) {
      const Continuation& c = plan[static_cast<size_t>(pkt->stream_index)];
      if (c.out < 0) {
        av_packet_unref(pkt);
        continue;
      }
      const auto o = static_cast<size_t>(c.out);
      AVRational outBase = out_.ctx()->streams[c.out]->time_base;
      av_packet_rescale_ts(pkt, in.stream(pkt->stream_index)->time_base, outBase);
      int64_t& s = shift[static_cast<size_t>(pkt->stream_index)];
      if (pkt->dts != AV_NOPTS_VALUE && pkt->dts + s <= lastDts_[o]) s += lastDts_[o] + 1 - (pkt->dts + s);
      if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += s;
      if (pkt->dts != AV_NOPTS_VALUE) lastDts_[o] = pkt->dts += s;
      trackEnd_[o] = std::max(trackEnd_[o], (pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration);
      if (!c.keyPrefix.empty() && (pkt->flags & AV_PKT_FLAG_KEY)) prefixPacket(pkt, c.keyPrefix);
      pkt->stream_index = c.out;
      out_.write(pkt, outBase);
    }
  }

 private:
  // How far each stream of `in` moves: audio and video to the end of their track, subtitles (sparse) to
  // the end of the audio and video.
  std::vector<int64_t> shiftsFor(tools::InputFile& in, const std::vector<Continuation>& plan) const {
    const AVRational micro{1, AV_TIME_BASE};
    int64_t mediaEndUs = 0;
    for (size_t o = 0; o < trackEnd_.size(); ++o)
      if (out_.ctx()->streams[o]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        mediaEndUs = std::max(mediaEndUs, av_rescale_q(trackEnd_[o], out_.ctx()->streams[o]->time_base, micro));
    std::vector<int64_t> shift(plan.size(), 0);
    for (size_t i = 0; i < plan.size(); ++i) {
      if (plan[i].out < 0) continue;
      const AVStream* st = in.stream(static_cast<int>(i));
      AVRational outBase = out_.ctx()->streams[plan[i].out]->time_base;
      int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
      int64_t end = st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE ? av_rescale_q(mediaEndUs, micro, outBase)
                                                                      : trackEnd_[static_cast<size_t>(plan[i].out)];
      shift[i] = end - av_rescale_q(start, st->time_base, outBase);
    }
    return shift;
  }

  tools::OutputFile& out_;
  std::vector<int64_t> trackEnd_;  // end of each output track so far, in its time base
  std::vector<int64_t> lastDts_;   // keeps each track's decode times increasing
};

}  // namespace

void concatenate(const std::vector<std::string>& names, const std::string& output, bool force) {
  std::vector<std::string> inputs = names;
  // "-cat <b> <out>" with an existing <out> appends to it, as MP4Box does.
  if (inputs.size() == 1 && fileExists(output)) inputs.insert(inputs.begin(), output);
  if (inputs.size() < 2) throw tools::ToolFailure("-cat needs two files to join");

  std::vector<std::unique_ptr<tools::InputFile>> files;
  for (const std::string& name : inputs) files.push_back(std::make_unique<tools::InputFile>(name));
  const tools::InputFile& first = *files.front();

  std::vector<std::vector<Continuation>> plans;
  std::vector<const AVCodecParameters*> active;
  for (const auto& file : files) {
    requireKnownCodecs(*file, mediaTracks(*file));
    plans.push_back(matchStreams(first, *file, force, active));
  }

  tools::OutputFile out(output, muxerFor(output));
  for (int index : mediaTracks(first)) out.addCopyOf(first.stream(index));
  if (out.ctx()->nb_streams == 0) throw tools::ToolFailure("\"" + first.path() + "\" has no track to join");
  av_dict_copy(&out.ctx()->metadata, first.ctx()->metadata, 0);
  // Each file's chapters, moved to where the file starts in the result.
  int64_t startUs = 0;
  for (const auto& file : files) {
    out.copyChapters(file->ctx(), startUs);
    startUs += std::max<int64_t>(file->ctx()->duration, 0);
  }
  out.start();

  tools::Progress progress("Appending");
  for (const auto& file : files) file->reportTo(progress);
  Joiner joiner(out);
  for (size_t f = 0; f < files.size(); ++f) joiner.append(*files[f], plans[f], f == 0);
  out.commit();
  progress.Finish();
}
