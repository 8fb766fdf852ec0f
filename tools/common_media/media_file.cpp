#include "media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "av_helpers.h"
#include "special_files.h"
#include "tool_failure.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/mathematics.h>
}

namespace tools {
namespace {

// Reads go straight into a packet when it is larger than the read buffer, so a small read buffer saves a copy
// of most video samples; a big write buffer keeps the number of system calls low on multi-gigabyte files.
constexpr int kReadBufferSize = 32 << 10;
constexpr int kWriteBufferSize = 1 << 20;

// The failure to open or probe an input: invalid data is named in words a user understands.
ToolFailure ReadFailure(const std::string& path, int code) {
  return ToolFailure("cannot read \"" + path + "\": " +
                     (code == AVERROR_INVALIDDATA ? "damaged, truncated or not a media file" : AvErrorText(code)));
}

// A tx3g sample entry's fixed fields, from the display flags to the default style; child boxes follow them.
constexpr int kTextEntryFixedSize = 30;

// Drops every "btrt" child box from a copied tx3g sample entry: FFmpeg's MP4 muxer writes one of its own after
// the entry's data, and with the input's kept the entry would hold two. Data it cannot walk is left whole.
void DropBitRateBoxes(AVCodecParameters* par) {
  const uint8_t* data = par->extradata;
  const int size = par->extradata_size;
  if (!data || size <= kTextEntryFixedSize) return;
  int kept = kTextEntryFixedSize;
  std::vector<uint8_t> boxes;
  for (int at = kTextEntryFixedSize; at < size;) {
    if (size - at < 8) return;
    const uint32_t boxSize = AV_RB32(data + at);
    if (boxSize < 8 || boxSize > static_cast<uint32_t>(size - at)) return;
    if (std::memcmp(data + at + 4, "btrt", 4) != 0) boxes.insert(boxes.end(), data + at, data + at + boxSize);
    at += static_cast<int>(boxSize);
  }
  kept += static_cast<int>(boxes.size());
  if (kept == size) return;
  std::memcpy(par->extradata + kTextEntryFixedSize, boxes.data(), boxes.size());
  std::memset(par->extradata + kept, 0, static_cast<size_t>(size - kept));  // the padding stays zero
  par->extradata_size = kept;
}

int readFd(void* opaque, uint8_t* buf, int size) {
  int fd = *static_cast<int*>(opaque);
  ssize_t n;
  do n = ::read(fd, buf, static_cast<size_t>(size));
  while (n < 0 && errno == EINTR);
  if (n < 0) return AVERROR(errno);
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int writeFd(void* opaque, uint8_t* buf, int size) {
  int fd = *static_cast<int*>(opaque);
  int done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, buf + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return AVERROR(n < 0 ? errno : EIO);
    done += static_cast<int>(n);
  }
  return done;
}

int64_t seekFd(void* opaque, int64_t offset, int whence) {
  int fd = *static_cast<int*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
  }
  off_t pos = lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return pos < 0 ? AVERROR(errno) : static_cast<int64_t>(pos);
}

AVIOContext* newIo(int* fd, bool writable) {
  const int size = writable ? kWriteBufferSize : kReadBufferSize;
  auto* buffer = static_cast<unsigned char*>(av_malloc(static_cast<size_t>(size)));
  if (!buffer) throw ToolFailure("out of memory");
  AVIOContext* io = avio_alloc_context(buffer, size, writable ? 1 : 0, fd, writable ? nullptr : readFd,
                                       writable ? writeFd : nullptr, seekFd);
  if (!io) {
    av_free(buffer);
    throw ToolFailure("out of memory");
  }
  return io;
}

void freeIo(AVIOContext*& io) {
  if (!io) return;
  av_freep(&io->buffer);
  avio_context_free(&io);
}

// A sample index that points past the end of the file means the file was cut short; the demuxer would
// otherwise just end early and a copy would silently lose the rest.
bool indexPointsPast(AVFormatContext* ctx, int64_t fileSize) {
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    AVStream* st = ctx->streams[i];
    int count = avformat_index_get_entries_count(st);
    for (int e = count - 1; e >= 0 && e >= count - 64; --e) {
      const AVIndexEntry* entry = avformat_index_get_entry(st, e);
      if (entry->pos + entry->size > fileSize) return true;
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// InputFile

InputFile::InputFile(const std::string& path, const char* formatName, AVDictionary** options) : path_(path) {
  av_log_set_level(AV_LOG_QUIET);  // failures are reported as one line by the tool, not by FFmpeg's log
  fd_ = OpenRegularFile(path, O_RDONLY);
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    const int err = errno;
    ::close(fd_);
    throw ToolFailure("cannot read \"" + path + "\": " + std::strerror(err));
  }
  size_ = static_cast<int64_t>(info.st_size);
  io_ = newIo(&fd_, false);
  ctx_ = avformat_alloc_context();
  ctx_->pb = io_;
  const AVInputFormat* format = formatName ? av_find_input_format(formatName) : nullptr;
  int ret = avformat_open_input(&ctx_, path.c_str(), format, options);
  if (ret < 0) {
    freeIo(io_);
    ::close(fd_);
    throw ReadFailure(path, ret);
  }
  ret = avformat_find_stream_info(ctx_, nullptr);
  if (ret >= 0 && indexPointsPast(ctx_, static_cast<int64_t>(info.st_size))) ret = AVERROR_INVALIDDATA;
  if (ret < 0) {
    avformat_close_input(&ctx_);
    freeIo(io_);
    ::close(fd_);
    throw ReadFailure(path, ret);
  }
}

InputFile::~InputFile() {
  avformat_close_input(&ctx_);
  freeIo(io_);
  if (fd_ >= 0) ::close(fd_);
}

int InputFile::trackId(const AVStream* st) {
  // The MP4 demuxer stores the track id in AVStream::id; other formats number their streams from 1.
  return st->id > 0 ? st->id : st->index + 1;
}

bool InputFile::isMediaTrack(const AVStream* st) {
  if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
  switch (st->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
    case AVMEDIA_TYPE_AUDIO:
    case AVMEDIA_TYPE_SUBTITLE:
      return true;
    default:
      return false;
  }
}

int InputFile::firstVideoStream() const {
  for (int i = 0; i < streamCount(); ++i) {
    const AVStream* st = stream(i);
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) return i;
  }
  return -1;
}

int InputFile::findTrack(int id, const std::string& option) const {
  for (int i = 0; i < streamCount(); ++i)
    if (trackId(stream(i)) == id && isMediaTrack(stream(i))) return i;
  throw ToolFailure(option + ": \"" + path_ + "\" has no track " + std::to_string(id));
}

bool InputFile::read(AVPacket* pkt) {
  int ret = av_read_frame(ctx_, pkt);
  if (ret == AVERROR_EOF) return false;
  if (ret < 0) throw ToolFailure("cannot read \"" + path_ + "\": " + AvErrorText(ret));
  if (pkt->flags & AV_PKT_FLAG_CORRUPT) throw ToolFailure("\"" + path_ + "\" is damaged (corrupt packet)");
  if (progress_) count(pkt);
  return true;
}

void InputFile::reportTo(Progress& progress) {
  if (!progress.enabled()) return;
  progress_ = &progress;
  counted_ = 0;
  progress.Expect(size_);
}

void InputFile::count(const AVPacket* pkt) {
  // Tracks are interleaved, so a packet may lie a little before the one read last: only the furthest end counts.
  const int64_t end = std::min(pkt->pos >= 0 ? pkt->pos + pkt->size : avio_tell(ctx_->pb), size_);
  if (end <= counted_) return;
  progress_->Advance(end - counted_);
  counted_ = end;
}

// ---------------------------------------------------------------------------------------------------------
// OutputFile

OutputFile::OutputFile(const std::string& finalPath, const char* formatName) : finalPath_(finalPath), temp_(finalPath) {
  av_log_set_level(AV_LOG_QUIET);
  CheckAv(avformat_alloc_output_context2(&ctx_, nullptr, formatName, finalPath.c_str()),
          std::string("no muxer for ") + formatName);
}

OutputFile::~OutputFile() {
  if (ctx_ && ctx_->pb) freeIo(ctx_->pb);
  if (fd_ >= 0) ::close(fd_);
  avformat_free_context(ctx_);
}

AVStream* OutputFile::addStream(const AVCodecParameters* par, AVRational timeBase) {
  AVStream* st = avformat_new_stream(ctx_, nullptr);
  if (!st) throw ToolFailure("out of memory");
  CheckAv(avcodec_parameters_copy(st->codecpar, par), "cannot copy stream parameters");
  // Keep the source's codec tag only where the output format knows it for this codec.
  unsigned tag = st->codecpar->codec_tag;
  if (tag && ctx_->oformat->codec_tag && av_codec_get_id(ctx_->oformat->codec_tag, tag) != par->codec_id)
    st->codecpar->codec_tag = 0;
  if (par->codec_id == AV_CODEC_ID_MOV_TEXT && std::strcmp(ctx_->oformat->name, "mp4") == 0)
    DropBitRateBoxes(st->codecpar);
  st->time_base = timeBase;
  return st;
}

AVStream* OutputFile::addCopyOf(const AVStream* in) {
  AVStream* st = addStream(in->codecpar, in->time_base);
  st->sample_aspect_ratio = in->sample_aspect_ratio;
  st->disposition = in->disposition;
  st->avg_frame_rate = in->avg_frame_rate;
  st->r_frame_rate = in->r_frame_rate;
  av_dict_copy(&st->metadata, in->metadata, 0);
  return st;
}

namespace {

// Appends a chapter with the source's title and time base, from startUs to endUs of the output's time.
void AppendChapter(AVFormatContext* ctx, const AVChapter* source, int64_t startUs, int64_t endUs) {
  auto** grown = static_cast<AVChapter**>(av_realloc_array(ctx->chapters, ctx->nb_chapters + 1, sizeof(AVChapter*)));
  if (!grown) throw ToolFailure("out of memory");
  ctx->chapters = grown;
  auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
  if (!chapter) throw ToolFailure("out of memory");
  chapter->id = ctx->nb_chapters + 1;
  chapter->time_base = source->time_base;
  chapter->start = av_rescale_q(startUs, AVRational{1, AV_TIME_BASE}, source->time_base);
  chapter->end = av_rescale_q(endUs, AVRational{1, AV_TIME_BASE}, source->time_base);
  av_dict_copy(&chapter->metadata, source->metadata, 0);
  ctx->chapters[ctx->nb_chapters++] = chapter;
}

int64_t Micros(int64_t value, AVRational timeBase) {
  return av_rescale_q(value, timeBase, AVRational{1, AV_TIME_BASE});
}

}  // namespace

void OutputFile::copyChapters(const AVFormatContext* from, int64_t offsetUs) {
  for (unsigned i = 0; i < from->nb_chapters; ++i) {
    const AVChapter* source = from->chapters[i];
    AppendChapter(ctx_, source, Micros(source->start, source->time_base) + offsetUs,
                  Micros(source->end, source->time_base) + offsetUs);
  }
}

void OutputFile::copyChaptersWithin(const AVFormatContext* from, int64_t fromUs, int64_t toUs) {
  for (unsigned i = 0; i < from->nb_chapters; ++i) {
    const AVChapter* source = from->chapters[i];
    const int64_t startUs = Micros(source->start, source->time_base);
    const int64_t endUs = Micros(source->end, source->time_base);
    if (endUs <= fromUs || startUs >= toUs) continue;
    AppendChapter(ctx_, source, std::max(startUs, fromUs) - fromUs, std::min(endUs, toUs) - fromUs);
  }
}

void OutputFile::start(AVDictionary** muxerOptions) {
  for (unsigned i = 0; i < ctx_->nb_streams; ++i) {
    const AVCodecParameters* par = ctx_->streams[i]->codecpar;
    if (par->codec_id == AV_CODEC_ID_NONE) {
      throw ToolFailure("cannot write \"" + finalPath_ + "\": a track of the input has an unknown or damaged codec");
    }
    if (avformat_query_codec(ctx_->oformat, par->codec_id, FF_COMPLIANCE_NORMAL) == 0) {
      const char* kind = av_get_media_type_string(par->codec_type);
      throw ToolFailure("cannot write \"" + finalPath_ + "\": the " + ctx_->oformat->name + " format cannot hold " +
                        avcodec_get_name(par->codec_id) + " " + (kind ? kind : "data"));
    }
  }
  // The temporary is new and empty. No O_TRUNC: on ext4 a truncating open makes the close start writeback
  // at once (the protection for rewrite-in-place), which costs a large output a third of its time.
  fd_ = ::open(temp_.temp_path().c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) throw ToolFailure("cannot write \"" + finalPath_ + "\": " + std::strerror(errno));
  ctx_->pb = newIo(&fd_, true);
  ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
  ctx_->flush_packets = 0;  // let the write buffer fill: one system call per megabyte, not per sample
  // A FIFO cannot seek: the muxers that must go back (MP4 to its sizes, AVI to its index) refuse it in the header,
  // before a byte is written, instead of failing at the end.
  const bool seekable = ::lseek(fd_, 0, SEEK_CUR) >= 0;
  if (!seekable) ctx_->pb->seekable = 0;
  const int ret = avformat_write_header(ctx_, muxerOptions);
  if (ret < 0 && !seekable) {
    throw ToolFailure("cannot write \"" + finalPath_ + "\": the " + ctx_->oformat->name +
                      " format needs a file it can seek in, not a FIFO");
  }
  CheckAv(ret, "cannot write \"" + finalPath_ + "\"");
}

void OutputFile::write(AVPacket* pkt, AVRational from) {
  av_packet_rescale_ts(pkt, from, ctx_->streams[pkt->stream_index]->time_base);
  pkt->pos = -1;
  CheckAv(av_interleaved_write_frame(ctx_, pkt), "cannot write \"" + finalPath_ + "\"");
}

void OutputFile::finish() {
  CheckAv(av_write_trailer(ctx_), "cannot write \"" + finalPath_ + "\"");
  avio_flush(ctx_->pb);
  int ioError = ctx_->pb->error;
  freeIo(ctx_->pb);
  int closed = ::close(fd_);
  fd_ = -1;
  if (ioError < 0) throw ToolFailure("cannot write \"" + finalPath_ + "\": " + AvErrorText(ioError));
  if (closed != 0) throw ToolFailure("cannot write \"" + finalPath_ + "\": " + std::strerror(errno));
  finished_ = true;
}

void OutputFile::commit() {
  if (!finished_) finish();
  temp_.Commit();
}

}  // namespace tools
