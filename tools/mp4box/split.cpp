// Splitting: every piece starts on a keyframe of the reference track (the first video track) and is a
// complete MP4 of its own. Cut points come from the demuxer's sample index, so the file is opened and parsed
// once; a range is read from the keyframe before its start to a little past its end, not from the first byte.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "av_helpers.h"
#include "file_names.h"
#include "media_file.h"
#include "operations.h"
#include "packet_sources.h"
#include "piece_set.h"
#include "tool_failure.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace {

constexpr AVRational kMicro{1, AV_TIME_BASE};

// A time later than any file's end (about 73 000 years) that still leaves room for sums without overflow.
constexpr int64_t kBeyondAnyFile = INT64_MAX / 4;

// Rough size of an MP4 apart from its samples, and per sample in the index boxes, for size-limited pieces.
constexpr int64_t kFileOverhead = 8192;
constexpr int64_t kSampleOverhead = 28;

// How far past a range's end reading goes on: the demuxer hands out samples of different tracks up to a
// second apart, and a subtitle cue that starts before the end may come that late.
constexpr int64_t kReadPastEndUs = 2 * AV_TIME_BASE;

struct Sample {
  int64_t dts;  // in the stream's time base
  int64_t size;
  bool key;
};

std::vector<Sample> indexOf(AVStream* st) {
  std::vector<Sample> samples;
  int count = avformat_index_get_entries_count(st);
  samples.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(st, i);
    if (e->flags & AVINDEX_DISCARD_FRAME) continue;
    samples.push_back({e->timestamp, e->size, (e->flags & AVINDEX_KEYFRAME) != 0});
  }
  return samples;
}

// Seconds as microseconds; values past any file's end become kBeyondAnyFile.
int64_t micros(double seconds) {
  double us = std::round(seconds * AV_TIME_BASE);
  return us >= static_cast<double>(kBeyondAnyFile) ? kBeyondAnyFile : static_cast<int64_t>(us);
}

// What the splitter knows about the source before copying.
struct SourcePlan {
  int reference = -1;                      // stream the cuts are made on
  int64_t presentationDelay = 0;           // pts - dts of the reference track's first sample (B-frame delay)
  std::vector<int> copied;                 // streams carried into the pieces
  std::vector<int64_t> keyDts;             // keyframes of the reference track (its time base)
  AVRational refBase{1, 1};                // the reference track's time base
  std::deque<tools::PacketPtr> readAhead;  // packets read while planning, in file order, not yet copied

  // When the reference sample decoded at `dts` is shown, in microseconds.
  int64_t ptsUs(int64_t dts) const { return av_rescale_q(dts + presentationDelay, refBase, kMicro); }
};

SourcePlan planFor(tools::InputFile& input) {
  const std::string& source = input.path();
  SourcePlan plan;
  for (int i = 0; i < input.streamCount(); ++i) {
    if (!tools::InputFile::isMediaTrack(input.stream(i))) continue;
    plan.copied.push_back(i);
    if (plan.reference < 0 && input.stream(i)->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) plan.reference = i;
  }
  if (plan.copied.empty()) throw tools::ToolFailure("\"" + source + "\" has no audio or video track to split");
  requireKnownCodecs(input, plan.copied);
  if (plan.reference < 0) plan.reference = plan.copied.front();
  plan.refBase = input.stream(plan.reference)->time_base;
  for (const Sample& s : indexOf(input.stream(plan.reference)))
    if (s.key) plan.keyDts.push_back(s.dts);
  if (plan.keyDts.empty())
    throw tools::ToolFailure("cannot split \"" + source + "\": no sample index (fragmented or damaged file)");
  for (int i = 0; i < input.streamCount(); ++i)
    if (std::find(plan.copied.begin(), plan.copied.end(), i) == plan.copied.end())
      input.stream(i)->discard = AVDISCARD_ALL;
  // The first reference packet tells the presentation delay; what was read on the way is kept for the copy.
  for (;;) {
    tools::PacketPtr pkt = tools::NewPacket();
    if (!input.read(pkt.get())) break;
    bool found = pkt->stream_index == plan.reference;
    if (found && pkt->pts != AV_NOPTS_VALUE && pkt->dts != AV_NOPTS_VALUE) plan.presentationDelay = pkt->pts - pkt->dts;
    plan.readAhead.push_back(std::move(pkt));
    if (found) break;
  }
  return plan;
}

struct Piece {
  std::string path;
  int64_t startDts = 0;  // first reference sample, reference time base
  int64_t offsetUs = 0;  // subtracted from every timestamp of the piece
  std::unique_ptr<tools::OutputFile> file;
  bool finished = false;
};

// Copies the source into pieces. pieces[k] receives the reference samples with dts from its startDts to the
// next piece's, and the other tracks' samples by their presentation time; nothing at or after endUs. A
// subtitle cue that runs across a cut is cut there and goes on in the next piece, so that no piece's text
// outlasts its pictures. The pieces appear together, or none does.
void writePieces(tools::InputFile& input, SourcePlan& plan, std::vector<Piece>& pieces,
                 int64_t endUs = kBeyondAnyFile) {
  std::vector<int> outIndex(static_cast<size_t>(input.streamCount()), -1);
  for (size_t i = 0; i < plan.copied.size(); ++i) outIndex[static_cast<size_t>(plan.copied[i])] = static_cast<int>(i);
  // Piece k covers [startUs[k], startUs[k + 1]) of the source's presentation time; the last one ends at endUs.
  std::vector<int64_t> startUs;
  for (const Piece& p : pieces) startUs.push_back(p.startDts == INT64_MIN ? INT64_MIN : plan.ptsUs(p.startDts));
  auto pieceEndUs = [&](size_t k) { return k + 1 < pieces.size() ? startUs[k + 1] : endUs; };

  // A whole file shows the bytes read; a range shows how far its reference track got from its start to its end.
  tools::Progress progress("Splitting");
  const bool range = endUs < kBeyondAnyFile;
  const int64_t rangeStartUs = pieces.front().offsetUs;
  if (range) {
    const int64_t fileEndUs = input.ctx()->duration > 0 ? input.ctx()->duration : endUs;
    progress.Expect(std::max<int64_t>(std::min(endUs, fileEndUs) - rangeStartUs, 0));
  } else {
    input.reportTo(progress);
  }

  // A range that starts later than the first keyframe is read from there on.
  if (pieces.front().startDts != INT64_MIN && pieces.front().startDts > plan.keyDts.front()) {
    plan.readAhead.clear();
    tools::CheckAv(av_seek_frame(input.ctx(), plan.reference, pieces.front().startDts, AVSEEK_FLAG_BACKWARD),
                   "cannot seek in \"" + input.path() + "\"");
  }

  auto write = [&](size_t k, AVPacket* pkt, AVStream* st) {
    Piece& piece = pieces[k];
    if (!piece.file) {
      piece.file = std::make_unique<tools::OutputFile>(piece.path, "mp4");
      for (int index : plan.copied) piece.file->addCopyOf(input.stream(index));
      av_dict_copy(&piece.file->ctx()->metadata, input.ctx()->metadata, 0);
      // The chapters that fall inside the piece, from its own start.
      piece.file->copyChaptersWithin(input.ctx(), piece.offsetUs, pieceEndUs(k));
      piece.file->start();
    }
    int64_t offset = av_rescale_q(piece.offsetUs, kMicro, st->time_base);
    if (pkt->pts != AV_NOPTS_VALUE) pkt->pts -= offset;
    if (pkt->dts != AV_NOPTS_VALUE) pkt->dts -= offset;
    pkt->stream_index = outIndex[static_cast<size_t>(st->index)];
    piece.file->write(pkt, st->time_base);
  };

  // A range stops once every audio and video track has passed its end.
  size_t timedTracks = 0;
  for (int index : plan.copied)
    if (input.stream(index)->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) ++timedTracks;
  std::vector<bool> pastEnd(static_cast<size_t>(input.streamCount()), false);
  size_t tracksPastEnd = 0;

  size_t firstOpen = 0;
  tools::PacketPtr cue = tools::NewPacket();
  tools::PacketPtr packet = tools::NewPacket();
  AVPacket* pkt = packet.get();
  for (;;) {
    if (!plan.readAhead.empty()) {
      av_packet_move_ref(pkt, plan.readAhead.front().get());
      plan.readAhead.pop_front();
    } else if (!input.read(pkt)) {
      break;
    }
    const int out = outIndex[static_cast<size_t>(pkt->stream_index)];
    AVStream* st = input.stream(pkt->stream_index);
    const int64_t when = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
    if (out < 0 || when == AV_NOPTS_VALUE) {
      av_packet_unref(pkt);
      continue;
    }
    const int64_t pts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : when;
    if (st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE) {
      // Each piece the cue overlaps gets the part that falls into it.
      const int64_t fromUs = av_rescale_q(pts, st->time_base, kMicro);
      const int64_t toUs = fromUs + std::max<int64_t>(av_rescale_q(pkt->duration, st->time_base, kMicro), 1);
      auto first = std::upper_bound(startUs.begin(), startUs.end(), fromUs) - startUs.begin();
      for (size_t k = static_cast<size_t>(std::max<ptrdiff_t>(first - 1, 0)); k < pieces.size() && startUs[k] < toUs;
           ++k) {
        const int64_t partFrom = std::max(fromUs, startUs[k]), partTo = std::min(toUs, pieceEndUs(k));
        if (partFrom >= partTo || k < firstOpen) continue;
        tools::CheckAv(av_packet_ref(cue.get(), pkt), "out of memory");
        cue->pts = cue->dts = av_rescale_q(partFrom, kMicro, st->time_base);
        cue->duration = std::max<int64_t>(av_rescale_q(partTo, kMicro, st->time_base) - cue->pts, 1);
        write(k, cue.get(), st);
        av_packet_unref(cue.get());
      }
      av_packet_unref(pkt);
      continue;
    }
    size_t k;
    int64_t whenUs;
    if (pkt->stream_index == plan.reference) {
      auto it = std::upper_bound(pieces.begin(), pieces.end(), when,
                                 [](int64_t t, const Piece& p) { return t < p.startDts; });
      k = static_cast<size_t>(it - pieces.begin());
      whenUs = plan.ptsUs(when);
      if (range) progress.Reach(whenUs - rangeStartUs);
    } else {
      whenUs = av_rescale_q(pts, st->time_base, kMicro);
      k = static_cast<size_t>(std::upper_bound(startUs.begin(), startUs.end(), whenUs) - startUs.begin());
    }
    if (whenUs >= endUs) {
      av_packet_unref(pkt);
      if (whenUs >= endUs + kReadPastEndUs && !pastEnd[static_cast<size_t>(st->index)]) {
        pastEnd[static_cast<size_t>(st->index)] = true;
        if (++tracksPastEnd == timedTracks) break;
      }
      continue;
    }
    // Before the first cut, or so far behind that its piece is closed already.
    if (k == 0 || k - 1 < firstOpen) {
      av_packet_unref(pkt);
      continue;
    }
    // Pieces two behind the current one receive nothing more: close them to keep few files open.
    while (firstOpen + 1 < k - 1) {
      Piece& done = pieces[firstOpen++];
      if (done.file) done.file->finish();
      done.finished = true;
    }
    write(k - 1, pkt, st);
  }
  if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.file != nullptr; }))
    throw tools::ToolFailure("no sample of \"" + input.path() + "\" falls " +
                             (endUs < kBeyondAnyFile ? "into that range" : "into a piece"));
  PieceSet written;
  for (Piece& piece : pieces) {
    if (!piece.file) continue;
    if (!piece.finished) piece.file->finish();
    written.add(std::move(piece.file));
  }
  written.commitAll();
  progress.Finish();
}

std::string pieceName(const std::string& nameBase, size_t number) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_%03zu.mp4", number);
  return nameBase + suffix;
}

// Numbered pieces starting at the given reference keyframes; the first one takes everything before too.
std::vector<Piece> piecesFrom(const std::string& nameBase, const SourcePlan& plan, const std::vector<int64_t>& cutDts) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < cutDts.size(); ++i) {
    Piece piece;
    piece.path = pieceName(nameBase, i + 1);
    piece.startDts = i == 0 ? INT64_MIN : cutDts[i];
    if (i > 0) piece.offsetUs = plan.ptsUs(cutDts[i]);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// A whole positive number; numbers too large for any file are held at a bound that cannot overflow later.
int64_t parsePositive(const std::string& text, const std::string& option, int64_t bound) {
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value <= 0 || text[0] == '-')
    throw tools::ToolFailure(option + ": \"" + text + "\" is not a positive whole number");
  return errno == ERANGE || value > bound ? bound : value;
}

}  // namespace

void splitByDuration(const std::string& source, const std::string& seconds, const std::string& nameBase) {
  double duration = parseSeconds(seconds, "-split");
  if (duration <= 0) throw tools::ToolFailure("-split: the duration must be more than 0 seconds");
  const int64_t step = std::max<int64_t>(micros(duration), 1);
  tools::InputFile input(source);
  SourcePlan plan = planFor(input);
  std::vector<int64_t> cuts{plan.keyDts.front()};
  for (int64_t dts : plan.keyDts)
    if (plan.ptsUs(dts) >= plan.ptsUs(cuts.back()) + step) cuts.push_back(dts);
  std::vector<Piece> pieces = piecesFrom(nameBase, plan, cuts);
  writePieces(input, plan, pieces);
}

void splitBySize(const std::string& source, const std::string& kilobytes, const std::string& nameBase) {
  const int64_t limit = parsePositive(kilobytes, "-splits", kBeyondAnyFile / 1024) * 1024;
  tools::InputFile input(source);
  SourcePlan plan = planFor(input);

  // Bytes and samples that come before each keyframe, counted over all copied tracks.
  const size_t cuts = plan.keyDts.size();
  std::vector<int64_t> bytesBefore(cuts + 1, 0), samplesBefore(cuts + 1, 0);
  for (int index : plan.copied) {
    AVStream* st = input.stream(index);
    std::vector<Sample> samples = indexOf(st);
    size_t k = 0;
    int64_t bytes = 0, count = 0;
    for (const Sample& s : samples) {
      // A sample belongs before keyframe k when it is routed to an earlier piece (same rule as writePieces).
      auto before = [&](size_t cut) {
        if (index == plan.reference) return s.dts < plan.keyDts[cut];
        return av_rescale_q(s.dts, st->time_base, kMicro) < plan.ptsUs(plan.keyDts[cut]);
      };
      while (k < cuts && !before(k)) {
        bytesBefore[k] += bytes;
        samplesBefore[k] += count;
        ++k;
      }
      bytes += s.size;
      ++count;
    }
    for (; k <= cuts; ++k) {
      bytesBefore[k] += bytes;
      samplesBefore[k] += count;
    }
  }
  auto pieceSize = [&](size_t from, size_t to) {  // keyframe index range [from, to); to == cuts is the end
    return bytesBefore[to] - bytesBefore[from] + (samplesBefore[to] - samplesBefore[from]) * kSampleOverhead +
           kFileOverhead;
  };
  std::vector<int64_t> starts;
  size_t from = 0;
  while (from < cuts) {
    starts.push_back(plan.keyDts[from]);
    size_t to = from + 1;  // one group of pictures at least, even when it alone is larger than the limit
    while (to < cuts && pieceSize(from, to + 1) <= limit) ++to;
    from = to;
  }
  std::vector<Piece> pieces = piecesFrom(nameBase, plan, starts);
  writePieces(input, plan, pieces);
}

void splitRange(const std::string& source, const std::string& range, const std::string& nameBase) {
  size_t colon = range.find(':');
  if (colon == std::string::npos) throw tools::ToolFailure("-splitx: \"" + range + "\" is not <start>:<end>");
  std::string startText = range.substr(0, colon), endText = range.substr(colon + 1);
  double start = parseSeconds(startText, "-splitx"), end = parseSeconds(endText, "-splitx");
  if (end <= start) throw tools::ToolFailure("-splitx: the end " + endText + " is not after the start " + startText);
  const int64_t startUs = micros(start), endUs = micros(end);
  tools::InputFile input(source);
  const int64_t durationUs = input.ctx()->duration;
  if (durationUs > 0 && startUs >= durationUs) {
    char length[32];
    std::snprintf(length, sizeof length, "%.3f", static_cast<double>(durationUs) / AV_TIME_BASE);
    throw tools::ToolFailure("-splitx: the start " + startText + " is past the end of \"" + source + "\" (" + length +
                             " s)");
  }
  SourcePlan plan = planFor(input);
  int64_t cut = plan.keyDts.front();
  for (int64_t dts : plan.keyDts)
    if (plan.ptsUs(dts) <= startUs) cut = dts;
  std::vector<Piece> pieces(1);
  pieces[0].path = nameBase + "_" + startText + "_" + endText + ".mp4";
  pieces[0].startDts = cut;
  pieces[0].offsetUs = plan.ptsUs(cut);
  writePieces(input, plan, pieces, endUs);
}
