// Multiplexing: builds an MP4 from streams (-fps with -add), adds streams to an existing one (-add), delays a
// track (-delay) or sets its chapters (-chap). An existing file is rewritten and replaced in one step.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "chapter_list.h"
#include "file_names.h"
#include "media_file.h"
#include "operations.h"
#include "packet_sources.h"
#include "raw_video.h"
#include "text_track.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace {

// Moves every packet of one output track by a fixed time.
class DelayedSource : public PacketSource {
 public:
  DelayedSource(PacketSource& inner, int outStream, int64_t microseconds)
      : inner_(inner), outStream_(outStream), delayUs_(microseconds) {}
  void addStreams(tools::OutputFile& out) override { inner_.addStreams(out); }
  bool next(AVPacket* pkt, AVRational* timeBase) override {
    if (!inner_.next(pkt, timeBase)) return false;
    if (pkt->stream_index == outStream_) {
      int64_t shift = av_rescale_q(delayUs_, AVRational{1, AV_TIME_BASE}, *timeBase);
      if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += shift;
      if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += shift;
    }
    return true;
  }

 private:
  PacketSource& inner_;
  int outStream_;
  int64_t delayUs_;
};

struct DelayRequest {
  int trackId = 0;
  int64_t ms = 0;
};

DelayRequest parseDelay(const std::string& text) {
  size_t equals = text.find('=');
  if (equals == std::string::npos) throw tools::ToolFailure("-delay: \"" + text + "\" is not <track>=<milliseconds>");
  DelayRequest request;
  request.trackId = parseTrackId(text.substr(0, equals), "-delay");
  std::string ms = text.substr(equals + 1);
  char* end = nullptr;
  long long value = std::strtoll(ms.c_str(), &end, 10);
  if (ms.empty() || *end != '\0' || value < INT_MIN || value > INT_MAX)
    throw tools::ToolFailure("-delay: \"" + ms + "\" is not a number of milliseconds");
  request.ms = value;
  return request;
}

void setChapters(tools::OutputFile& out, const std::vector<Chapter>& chapters, int64_t durationMs) {
  AVFormatContext* ctx = out.ctx();
  ctx->chapters = static_cast<AVChapter**>(av_calloc(chapters.size(), sizeof(AVChapter*)));
  if (!ctx->chapters) throw tools::ToolFailure("out of memory");
  for (size_t i = 0; i < chapters.size(); ++i) {
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!chapter) throw tools::ToolFailure("out of memory");
    chapter->id = static_cast<int64_t>(i) + 1;
    chapter->time_base = AVRational{1, 1000};
    chapter->start = chapters[i].startMs;
    int64_t next = i + 1 < chapters.size() ? chapters[i + 1].startMs : std::max(durationMs, chapters[i].startMs + 1);
    chapter->end = std::max(next, chapter->start + 1);
    av_dict_set(&chapter->metadata, "title", chapters[i].name.c_str(), 0);
    ctx->chapters[ctx->nb_chapters++] = chapter;
  }
}

}  // namespace

void mux(const std::string& target, const MuxRequest& request) {
  AVRational rate{0, 1};
  if (request.fps) rate = parseFrameRate(*request.fps);
  std::optional<DelayRequest> delay;
  if (request.delay) delay = parseDelay(*request.delay);
  std::vector<Chapter> chapters;
  if (request.chapters) chapters = readChapterList(*request.chapters);

  // -fps starts a new file; otherwise an existing target keeps its streams and gets the new ones after them.
  const bool fresh = request.fps.has_value() || !fileExists(target);
  if (fresh && request.adds.empty())
    throw tools::ToolFailure("\"" + target + "\" does not exist and nothing is added to it");

  std::vector<std::unique_ptr<tools::InputFile>> inputs;
  std::vector<std::unique_ptr<PacketSource>> sources;
  int64_t durationUs = 0;
  int delayedOut = -1;
  int outCount = 0;
  tools::InputFile* existing = nullptr;
  if (!fresh) {
    inputs.push_back(std::make_unique<tools::InputFile>(target));
    existing = inputs.back().get();
    std::vector<int> tracks = mediaTracks(*existing);
    if (delay) {
      int index = existing->findTrack(delay->trackId, "-delay");
      delayedOut = static_cast<int>(std::find(tracks.begin(), tracks.end(), index) - tracks.begin());
    }
    outCount = static_cast<int>(tracks.size());
    durationUs = std::max<int64_t>(durationUs, existing->ctx()->duration);
    // The file's tracks keep their ids; what is added is numbered after them.
    sources.push_back(std::make_unique<DemuxSource>(*existing, tracks, true));
  }
  for (const std::string& add : request.adds) {
    if (isSubtitleFile(add)) {
      sources.push_back(std::make_unique<CueSource>(readSubtitleFile(add)));
      ++outCount;
      continue;
    }
    auto input = std::make_unique<tools::InputFile>(add);
    if (const char* raw = rawVideoFormat(*input)) {
      sources.push_back(std::make_unique<RawVideoSource>(std::move(input), raw, rate));
      ++outCount;
      continue;
    }
    std::vector<int> tracks = mediaTracks(*input);
    if (tracks.empty()) throw tools::ToolFailure("\"" + add + "\" holds no audio, video or text track");
    durationUs = std::max<int64_t>(durationUs, input->ctx()->duration);
    outCount += static_cast<int>(tracks.size());
    sources.push_back(std::make_unique<DemuxSource>(*input, tracks));
    inputs.push_back(std::move(input));
  }
  if (delay && delayedOut < 0) {
    // Without an existing file the track ids are the positions of the new streams.
    if (delay->trackId > outCount)
      throw tools::ToolFailure("-delay: \"" + target + "\" will have no track " + std::to_string(delay->trackId));
    delayedOut = delay->trackId - 1;
  }

  tools::OutputFile out(target, muxerFor(target));
  std::vector<PacketSource*> merged;
  for (auto& source : sources) {
    source->addStreams(out);
    merged.push_back(source.get());
  }
  // Each wrapper moves only the delayed stream's packets, so every source can be wrapped.
  std::vector<std::unique_ptr<DelayedSource>> delayed;
  if (delay)
    for (PacketSource*& source : merged) {
      delayed.push_back(std::make_unique<DelayedSource>(*source, delayedOut, delay->ms * 1000));
      source = delayed.back().get();
    }
  if (existing) {
    av_dict_copy(&out.ctx()->metadata, existing->ctx()->metadata, 0);
    if (chapters.empty()) out.copyChapters(existing->ctx());
  }
  if (!chapters.empty()) setChapters(out, chapters, durationUs / 1000);
  tools::AvOptions muxerOptions;
  keepTrackIds(out, muxerOptions);
  out.start(muxerOptions.get());
  // One pass reads every input: a file that only gets a delay or chapters is rewritten, not imported into.
  tools::Progress progress(request.adds.empty() ? "Writing" : "Importing");
  for (auto& source : sources) source->reportTo(progress);
  writeMerged(out, merged);
  out.commit();
  progress.Finish();
}
