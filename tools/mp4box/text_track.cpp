/*
 * Turns timed text into cues and back. Subtitle files become cue lists through FFmpeg's subtitle
 * decoders, or the TTXT reader for .ttxt. MP4 text-track samples are parsed into cues and rendered
 * as SubRip or TTXT documents. CueSource produces packets for the import: its constructor sorts
 * and tidies the cues, addStreams must run before next so the stream index is known, and next then
 * hands out one mov_text sample per cue. Every time in a Cue is in milliseconds, which kMilli
 * expresses for FFmpeg rescaling.
 */
#include "text_track.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "atomic_output.h"
#include "av_helpers.h"
#include "file_names.h"
#include "operations.h"
#include "tool_failure.h"
#include "ttxt_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mathematics.h>
}

namespace {

// Time base of every Cue and of the stream CueSource writes, so a pts in this base is a count of
// milliseconds.
constexpr AVRational kMilli{1, 1000};

// The sample description of a plain 3GPP text track: centred at the bottom, white 18-point "Serif" text.
const uint8_t kTextSampleEntry[] = {
    0x00, 0x00, 0x00, 0x00,                                                  // display flags
    0x01, 0xFF,                                                              // horizontal, vertical justification
    0x00, 0x00, 0x00, 0x00,                                                  // background colour
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // text box
    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0xFF, 0xFF, 0xFF, 0xFF,  // default style
    0x00, 0x00, 0x00, 0x12, 'f',  't',  'a',  'b',  0x00, 0x01, 0x00, 0x01, 0x05, 'S', 'e', 'r', 'i', 'f',  // fonts
};

// Dialogue text of an ASS event line as FFmpeg's decoders give it, without override codes.
std::string plainFromAss(const char* ass) {
  const char* text = ass;
  // FFmpeg's ASS event lines carry eight fields before the dialogue (read order, layer, style,
  // name, three margins, effect), so the text starts after the eighth comma and later commas
  // belong to it: "0,0,Default,,0,0,0,,Hi, there" gives "Hi, there".
  for (int commas = 0; commas < 8 && text; ++commas) {
    text = std::strchr(text, ',');
    if (text) ++text;
  }
  // Fewer than eight commas means no dialogue field, so the result is empty.
  if (!text) return {};
  std::string out;
  for (const char* p = text; *p; ++p) {
    // An override block such as {\i1} is skipped through its closing brace; a '{' with no '}'
    // after it is kept as an ordinary character.
    if (*p == '{') {
      const char* close = std::strchr(p, '}');
      if (close) {
        p = close;
        continue;
      }
    }
    // \N and \n are ASS line breaks and \h is a hard space; p also steps over the escape letter.
    // Carriage returns are dropped so lines end in '\n' alone.
    if (*p == '\\' && (p[1] == 'N' || p[1] == 'n')) {
      out += '\n';
      ++p;
    } else if (*p == '\\' && p[1] == 'h') {
      out += ' ';
      ++p;
    } else if (*p != '\r') {
      out += *p;
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Any subtitle format FFmpeg reads as text (SubRip, MicroDVD, ASS, WebVTT).
std::unique_ptr<tools::InputFile> openSubtitles(const std::string& path) {
  // A .sub file is most often MicroDVD, which content probing misses in short files.
  if (pathExtension(path) == "sub") {
    // If the MicroDVD demuxer refuses the file, the fallback below lets content probing choose the
    // format.
    try {
      return std::make_unique<tools::InputFile>(path, "microdvd");
    } catch (const tools::ToolFailure&) {
    }
  }
  return std::make_unique<tools::InputFile>(path);
}

std::vector<Cue> readWithDecoder(const std::string& path) {
  std::unique_ptr<tools::InputFile> opened = openSubtitles(path);
  tools::InputFile& input = *opened;
  // Only the best subtitle stream is read; packets of every other stream are skipped in the loop
  // below.
  int index = av_find_best_stream(input.ctx(), AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
  if (index < 0) throw tools::ToolFailure("\"" + path + "\" holds no subtitles");
  AVStream* st = input.stream(index);
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  // Bitmap subtitle decoders produce pictures rather than ass text, so such streams are refused
  // before any decoding.
  if (!codec || avcodec_descriptor_get(st->codecpar->codec_id)->props & AV_CODEC_PROP_BITMAP_SUB)
    throw tools::ToolFailure("\"" + path + "\" holds picture subtitles, which an MP4 text track cannot carry");
  tools::CodecContextPtr decoder(avcodec_alloc_context3(codec));
  if (!decoder) throw tools::ToolFailure("out of memory");
  tools::CheckAv(avcodec_parameters_to_context(decoder.get(), st->codecpar), "cannot read \"" + path + "\"");
  // The decoder needs the stream's time base to interpret packet times.
  decoder->pkt_timebase = st->time_base;
  tools::CheckAv(avcodec_open2(decoder.get(), codec, nullptr), "cannot read \"" + path + "\"");
  std::vector<Cue> cues;
  tools::PacketPtr pkt = tools::NewPacket();
  while (input.read(pkt.get())) {
    // A packet without a pts cannot be placed in time, so it is dropped.
    if (pkt->stream_index == index && pkt->pts != AV_NOPTS_VALUE) {
      AVSubtitle sub{};
      int got = 0;
      tools::CheckAv(avcodec_decode_subtitle2(decoder.get(), &sub, &got, pkt.get()), "cannot read \"" + path + "\"");
      if (got) {
        std::string text;
        // Rects without ass text contribute nothing, and several text rects become separate lines
        // of one cue.
        for (unsigned r = 0; r < sub.num_rects; ++r) {
          if (!sub.rects[r]->ass) continue;
          if (!text.empty()) text += '\n';
          text += plainFromAss(sub.rects[r]->ass);
        }
        int64_t start = av_rescale_q(pkt->pts, st->time_base, kMilli);
        // The packet duration is used when given; otherwise end_display_time, which FFmpeg gives
        // in milliseconds after the start. A zero length is raised to 1 ms so every cue ends after
        // it starts, and a cue with no text is not kept.
        int64_t length = pkt->duration > 0 ? av_rescale_q(pkt->duration, st->time_base, kMilli)
                                           : static_cast<int64_t>(sub.end_display_time);
        // Freed only after the rects have been read, because the text lives in them.
        avsubtitle_free(&sub);
        if (!text.empty()) cues.push_back({start, start + std::max<int64_t>(length, 1), text});
      }
    }
    av_packet_unref(pkt.get());
  }
  return cues;
}

// Formats hh:mm:ss, the separator and milliseconds, with ',' for SubRip and '.' for TTXT: 3723456
// ms gives "01:02:03,456". Hours are not wrapped, so times past 99 hours just widen that field.
std::string clock(int64_t ms, char separator) {
  char text[32];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 "%c%03" PRId64, ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60, separator, ms % 1000);
  return text;
}

// The cues of an MP4 text track: each sample is a 16-bit length and UTF-8 text, then optional style boxes.
std::vector<Cue> readTextTrack(tools::InputFile& input, int index) {
  AVStream* st = input.stream(index);
  std::vector<Cue> cues;
  tools::PacketPtr pkt = tools::NewPacket();
  while (input.read(pkt.get())) {
    if (pkt->stream_index == index && pkt->size >= 2 && pkt->pts != AV_NOPTS_VALUE) {
      // The big-endian 16-bit length is honoured only up to the bytes present: a 10-byte sample
      // claiming 100 yields 8 bytes of text. Style boxes after the text are ignored.
      size_t length =
          std::min<size_t>((static_cast<size_t>(pkt->data[0]) << 8) | pkt->data[1], static_cast<size_t>(pkt->size - 2));
      std::string text(reinterpret_cast<const char*>(pkt->data + 2), length);
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      int64_t start = av_rescale_q(pkt->pts, st->time_base, kMilli);
      // Empty samples, such as those ttxtDocument writes to end a cue before a gap, produce no
      // cue.
      if (!text.empty()) cues.push_back({start, start + av_rescale_q(pkt->duration, st->time_base, kMilli), text});
    }
    av_packet_unref(pkt.get());
  }
  return cues;
}

// Writes `text` to `path` through a temporary file in the same folder.
void writeFileAtomically(const std::string& path, const std::string& text) {
  tools::AtomicOutput target(path);
  int fd = ::open(target.temp_path().c_str(), O_WRONLY | O_CLOEXEC);  // new and empty: see OutputFile
  if (fd < 0) throw tools::ToolFailure("cannot write \"" + path + "\": " + std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    // write() may store fewer bytes than asked, so the loop resumes at done. A zero return is
    // reported as EIO so the loop cannot spin forever.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      throw tools::ToolFailure("cannot write \"" + path + "\": " + std::strerror(error));
    }
    done += static_cast<size_t>(n);
  }
  // close() can report a delayed write error, so it is checked before Commit puts the temporary
  // file in place of path.
  if (::close(fd) != 0) throw tools::ToolFailure("cannot write \"" + path + "\": " + std::strerror(errno));
  target.Commit();
}

}  // namespace

bool isSubtitleFile(const std::string& path) {
  std::string ext = pathExtension(path);
  // Decided by extension alone; whether the content can actually be read is found out only by
  // readSubtitleFile.
  return ext == "srt" || ext == "ttxt" || ext == "sub" || ext == "ass" || ext == "ssa" || ext == "vtt";
}

std::vector<Cue> readSubtitleFile(const std::string& path) {
  // TTXT goes to its own XML reader and every other extension to FFmpeg. An empty result is an
  // error either way, so callers never get an empty cue list.
  std::vector<Cue> cues = pathExtension(path) == "ttxt" ? readTtxt(path) : readWithDecoder(path);
  if (cues.empty()) throw tools::ToolFailure("\"" + path + "\" holds no subtitles");
  return cues;
}

std::string srtDocument(const std::vector<Cue>& cues) {
  std::string doc;
  int number = 0;
  for (const Cue& cue : cues) {
    std::string text = cue.text;
    // After the '\n' at index at becomes "\r\n", the '\n' sits at at+1, so the search resumes at
    // at+2. For "a\nb" the break at 1 becomes "a\r\nb" and the next search starts at 3.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      text.replace(at, 1, "\r\n");
    // Cues are numbered from 1, and each block ends with a blank line, using CRLF line ends
    // throughout.
    doc += std::to_string(++number) + "\r\n" + clock(cue.startMs, ',') + " --> " + clock(cue.endMs, ',') + "\r\n" +
           text + "\r\n\r\n";
  }
  return doc;
}

std::string ttxtDocument(const std::vector<Cue>& cues, int width, int height) {
  std::ostringstream doc;
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
      << "<!-- 3GPP Text Stream -->\r\n"
      << "<TextStream version=\"1.1\">\r\n"
      << "<TextStreamHeader width=\"" << width << "\" height=\"" << height
      << "\" layer=\"0\" translation_x=\"0\" translation_y=\"0\">\r\n"
      << "<TextSampleDescription horizontalJustification=\"center\" verticalJustification=\"bottom\" "
         "backColor=\"0 0 0 0\" verticalText=\"no\" fillTextRegion=\"no\" continuousKaraoke=\"no\" "
         "scroll=\"None\">\r\n"
      << "<FontTable>\r\n<FontTableEntry fontName=\"Serif\" fontID=\"1\"/>\r\n</FontTable>\r\n"
      << "<TextBox top=\"0\" left=\"0\" bottom=\"" << height << "\" right=\"" << width << "\"/>\r\n"
      << "<Style styles=\"Normal\" fontID=\"1\" fontSize=\"18\" color=\"ff ff ff ff\"/>\r\n"
      << "</TextSampleDescription>\r\n</TextStreamHeader>\r\n";
  for (size_t i = 0; i < cues.size(); ++i) {
    doc << "<TextSample sampleTime=\"" << clock(cues[i].startMs, '.') << "\" xml:space=\"preserve\">"
        << xmlEscape(cues[i].text) << "</TextSample>\r\n";
    // A TextSample lasts until the next one, so an empty sample is written at a cue's end only
    // when nothing starts by then. Cues 0-2000 and 2000-3000 need none between them, while 0-2000
    // and 2500-3000 get an empty sample at 00:00:02.000. The last cue always gets one.
    if (i + 1 == cues.size() || cues[i + 1].startMs > cues[i].endMs)
      doc << "<TextSample sampleTime=\"" << clock(cues[i].endMs, '.') << "\" xml:space=\"preserve\"></TextSample>\r\n";
  }
  doc << "</TextStream>\r\n";
  return doc.str();
}

CueSource::CueSource(std::vector<Cue> cues) : cues_(std::move(cues)) {
  // A stable sort keeps file order among cues with the same start, so their joined text follows
  // that order.
  std::stable_sort(cues_.begin(), cues_.end(), [](const Cue& a, const Cue& b) { return a.startMs < b.startMs; });
  std::vector<Cue> merged;
  for (Cue& cue : cues_) {
    // Cues starting together become one cue whose lines are joined by '\n' and whose end is the
    // later of the two.
    if (!merged.empty() && merged.back().startMs == cue.startMs) {
      merged.back().text += "\n" + cue.text;
      merged.back().endMs = std::max(merged.back().endMs, cue.endMs);
      continue;
    }
    // Samples are placed back to back, so a cue running into the next is cut at the next one's
    // start: 0-3000 followed by 2000-4000 leaves the first as 0-2000. Starts now strictly
    // increase, so a cut never leaves a cue ending at or before its start.
    if (!merged.empty() && merged.back().endMs > cue.startMs) merged.back().endMs = cue.startMs;
    merged.push_back(std::move(cue));
  }
  cues_ = std::move(merged);
}

void CueSource::addStreams(tools::OutputFile& out) {
  std::unique_ptr<AVCodecParameters, void (*)(AVCodecParameters*)> par(
      avcodec_parameters_alloc(), [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
  if (!par) throw tools::ToolFailure("out of memory");
  par->codec_type = AVMEDIA_TYPE_SUBTITLE;
  par->codec_id = AV_CODEC_ID_MOV_TEXT;
  // FFmpeg requires extradata to be followed by AV_INPUT_BUFFER_PADDING_SIZE zeroed bytes, hence
  // the zeroing allocation. Once attached, avcodec_parameters_free releases it together with par.
  par->extradata = static_cast<uint8_t*>(av_mallocz(sizeof kTextSampleEntry + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!par->extradata) throw tools::ToolFailure("out of memory");
  std::memcpy(par->extradata, kTextSampleEntry, sizeof kTextSampleEntry);
  par->extradata_size = sizeof kTextSampleEntry;
  // The stream gets a millisecond time base, which matches the pts values next() writes.
  AVStream* st = out.addStream(par.get(), kMilli);
  // next() tags every packet with this index, so addStreams has to run first.
  outIndex_ = st->index;
}

bool CueSource::next(AVPacket* pkt, AVRational* timeBase) {
  if (next_ >= cues_.size()) return false;
  const Cue& cue = cues_[next_++];
  // The sample's length prefix has 16 bits, so at most 0xFFFF bytes of text fit. When the cut
  // lands inside a character, the loop steps back over continuation bytes (10xxxxxx): with a
  // three-byte character starting at byte 65534, length ends at 65534.
  size_t length = std::min<size_t>(cue.text.size(), 0xFFFF);
  // A text cut to the sample's limit ends on a whole UTF-8 character.
  while (length < cue.text.size() && length > 0 && (static_cast<unsigned char>(cue.text[length]) & 0xC0) == 0x80)
    --length;
  tools::CheckAv(av_new_packet(pkt, static_cast<int>(length + 2)), "out of memory");
  // Big-endian length prefix, the same layout readTextTrack parses back.
  pkt->data[0] = static_cast<uint8_t>(length >> 8);
  pkt->data[1] = static_cast<uint8_t>(length);
  std::memcpy(pkt->data + 2, cue.text.data(), length);
  pkt->pts = pkt->dts = cue.startMs;
  // Durations are at least 1 ms, even for a cue whose end does not lie after its start.
  pkt->duration = std::max<int64_t>(cue.endMs - cue.startMs, 1);
  // Every text sample stands alone, so each one is marked as a key frame.
  pkt->flags |= AV_PKT_FLAG_KEY;
  pkt->stream_index = outIndex_;
  *timeBase = kMilli;
  return true;
}

void exportText(const std::string& source, const std::string& id, const std::string& output, bool ttxt) {
  const std::string option = ttxt ? "-ttxt" : "-srt";
  tools::InputFile input(source);
  int index = input.findTrack(parseTrackId(id, option), option);
  const AVCodecParameters* par = input.stream(index)->codecpar;
  // Only mov_text tracks are accepted, because readTextTrack assumes their length-prefixed
  // samples.
  if (par->codec_id != AV_CODEC_ID_MOV_TEXT)
    throw tools::ToolFailure(option + ": track " + id + " is not a text track");
  tools::Progress progress("Exporting");
  input.reportTo(progress);
  std::vector<Cue> cues = readTextTrack(input, index);
  // The track's width and height become the size of the TTXT text box; SubRip has no such field.
  writeFileAtomically(output, ttxt ? ttxtDocument(cues, par->width, par->height) : srtDocument(cues));
  progress.Finish();
}
