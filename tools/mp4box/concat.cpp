// Joining: the tracks of the first file, each continued by the matching track (same kind, same order) of
// every further file. Timestamps of each track run on without a gap or overlap.
#include <memory>

#include "media_file.h"
#include "operations.h"
#include "tool_error.h"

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
    throw ToolError("cannot join \"" + path + "\": its H.264 configuration cannot be carried over");
  std::vector<uint8_t> out;
  int pos = 5;
  for (int list = 0; list < 2; ++list) {
    if (pos >= size) break;
    int count = list == 0 ? (p[pos] & 0x1f) : p[pos];
    ++pos;
    for (int i = 0; i < count; ++i) {
      if (pos + 2 > size) throw ToolError("cannot join \"" + path + "\": damaged H.264 configuration");
      int length = (p[pos] << 8) | p[pos + 1];
      pos += 2;
      if (pos + length > size) throw ToolError("cannot join \"" + path + "\": damaged H.264 configuration");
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
  int out = -1;                     // output stream, -1 when the stream is not carried
  std::vector<uint8_t> keyPrefix;   // parameter sets put in front of each keyframe
};

std::vector<Continuation> matchStreams(const InputFile& first, const InputFile& next, bool force) {
  std::vector<Continuation> plan(static_cast<size_t>(next.streamCount()));
  std::vector<int> outputs;  // media streams of the first file, in output order
  for (int i = 0; i < first.streamCount(); ++i)
    if (InputFile::isMediaTrack(first.stream(i))) outputs.push_back(i);
  std::vector<bool> taken(outputs.size(), false);
  for (int i = 0; i < next.streamCount(); ++i) {
    const AVStream* st = next.stream(i);
    if (!InputFile::isMediaTrack(st)) continue;
    for (size_t o = 0; o < outputs.size(); ++o) {
      const AVCodecParameters* want = first.stream(outputs[o])->codecpar;
      const AVCodecParameters* have = st->codecpar;
      if (taken[o] || want->codec_type != have->codec_type) continue;
      taken[o] = true;
      std::string where = "cannot join \"" + next.path() + "\": its " + kindName(have->codec_type) + " track ";
      if (want->codec_id != have->codec_id)
        throw ToolError(where + "uses " + avcodec_get_name(have->codec_id) + ", the first file " +
                        avcodec_get_name(want->codec_id));
      bool differs = (have->codec_type == AVMEDIA_TYPE_VIDEO &&
                      (want->width != have->width || want->height != have->height)) ||
                     (have->codec_type == AVMEDIA_TYPE_AUDIO &&
                      (want->sample_rate != have->sample_rate ||
                       want->ch_layout.nb_channels != have->ch_layout.nb_channels));
      if (differs && !force) throw ToolError(where + "has other parameters than the first file (use -force-cat)");
      plan[static_cast<size_t>(i)].out = static_cast<int>(o);
      if (!sameExtradata(want, have) && have->codec_id == AV_CODEC_ID_H264) {
        int lengthSize = want->extradata_size > 4 ? (want->extradata[4] & 3) + 1 : 4;
        plan[static_cast<size_t>(i)].keyPrefix = inBandParameterSets(have, lengthSize, next.path());
      }
      break;
    }
  }
  return plan;
}

void prefixPacket(AVPacket* pkt, const std::vector<uint8_t>& prefix) {
  AVPacket* joined = av_packet_alloc();
  check(av_new_packet(joined, static_cast<int>(prefix.size()) + pkt->size), "cannot join");
  std::copy(prefix.begin(), prefix.end(), joined->data);
  std::copy(pkt->data, pkt->data + pkt->size, joined->data + prefix.size());
  av_packet_copy_props(joined, pkt);
  av_packet_unref(pkt);
  av_packet_move_ref(pkt, joined);
  av_packet_free(&joined);
}

}  // namespace

void concatenate(const std::vector<std::string>& names, const std::string& output, bool force) {
  std::vector<std::string> inputs = names;
  // "-cat <b> <out>" with an existing <out> appends to it, as MP4Box does.
  if (inputs.size() == 1 && fileExists(output)) inputs.insert(inputs.begin(), output);
  if (inputs.size() < 2) throw ToolError("-cat needs two files to join");

  std::vector<std::unique_ptr<InputFile>> files;
  for (const std::string& name : inputs) files.push_back(std::make_unique<InputFile>(name));
  const InputFile& first = *files.front();

  std::vector<std::vector<Continuation>> plans;
  for (const auto& file : files) plans.push_back(matchStreams(first, *file, force));

  OutputFile out(output, muxerFor(output));
  for (int i = 0; i < first.streamCount(); ++i)
    if (InputFile::isMediaTrack(first.stream(i))) out.addCopyOf(first.stream(i));
  if (out.ctx()->nb_streams == 0) throw ToolError("\"" + first.path() + "\" has no track to join");
  av_dict_copy(&out.ctx()->metadata, first.ctx()->metadata, 0);
  // Each file's chapters, moved to where the file starts in the result.
  int64_t startUs = 0;
  for (const auto& file : files) {
    out.copyChapters(file->ctx(), startUs);
    startUs += std::max<int64_t>(file->ctx()->duration, 0);
  }
  out.start();

  const size_t tracks = out.ctx()->nb_streams;
  std::vector<int64_t> trackEnd(tracks, 0);          // end of each track so far, output time base
  std::vector<int64_t> lastDts(tracks, INT64_MIN);   // keeps each track's decode times increasing
  AVPacket* pkt = av_packet_alloc();
  try {
    for (size_t f = 0; f < files.size(); ++f) {
      InputFile& in = *files[f];
      std::vector<int64_t> shift(static_cast<size_t>(in.streamCount()), 0);
      // Subtitles are sparse: they move with the end of the audio and video, not with their own last cue.
      int64_t mediaEndUs = 0;
      for (size_t o = 0; o < tracks; ++o)
        if (out.ctx()->streams[o]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
          mediaEndUs = std::max(mediaEndUs, av_rescale_q(trackEnd[o], out.ctx()->streams[o]->time_base, AVRational{1, AV_TIME_BASE}));
      for (int i = 0; i < in.streamCount(); ++i) {
        int o = plans[f][static_cast<size_t>(i)].out;
        if (o < 0 || f == 0) continue;
        AVStream* st = in.stream(i);
        int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        AVRational outBase = out.ctx()->streams[o]->time_base;
        int64_t end = st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE
                          ? av_rescale_q(mediaEndUs, AVRational{1, AV_TIME_BASE}, outBase)
                          : trackEnd[static_cast<size_t>(o)];
        shift[static_cast<size_t>(i)] = end - av_rescale_q(start, st->time_base, outBase);
      }
      while (in.read(pkt)) {
        const Continuation& c = plans[f][static_cast<size_t>(pkt->stream_index)];
        if (c.out < 0) {
          av_packet_unref(pkt);
          continue;
        }
        AVRational outBase = out.ctx()->streams[c.out]->time_base;
        av_packet_rescale_ts(pkt, in.stream(pkt->stream_index)->time_base, outBase);
        int64_t s = shift[static_cast<size_t>(pkt->stream_index)];
        if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += s;
        if (pkt->dts != AV_NOPTS_VALUE) {
          pkt->dts += s;
          int64_t& last = lastDts[static_cast<size_t>(c.out)];
          if (pkt->dts <= last) {
            int64_t fix = last + 1 - pkt->dts;
            pkt->dts += fix;
            if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += fix;
            shift[static_cast<size_t>(pkt->stream_index)] += fix;
          }
          last = pkt->dts;
        }
        int64_t end = (pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration;
        trackEnd[static_cast<size_t>(c.out)] = std::max(trackEnd[static_cast<size_t>(c.out)], end);
        if (!c.keyPrefix.empty() && (pkt->flags & AV_PKT_FLAG_KEY)) prefixPacket(pkt, c.keyPrefix);
        pkt->stream_index = c.out;
        out.write(pkt, outBase);
      }
    }
  } catch (...) {
    av_packet_free(&pkt);
    throw;
  }
  av_packet_free(&pkt);
  out.commit();
}
