/*
 * Source files are mapped read-only so that packet buffers can point straight into them.
 * SampleSink::Write uses Holding to recognise those bytes again when the muxer writes them. A sink
 * joins contiguous source bytes into one run and copies it file to file when it is flushed, while
 * other bytes are gathered into blocks of up to 1 MB. BlindReading works out from the MP4's
 * top-level boxes and the sample heads which byte ranges a demuxer must really read. Three pieces
 * of process-wide state are shared: the list of live maps, the table of tagged buffers and the
 * copy counter that triggers ReleaseTouchedPages.
 */
#include "sample_copy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/mem.h>
}

namespace tools {
namespace {

// Set only by ShareSourceSamples, so it stays false until that is called.
bool sharing = false;
// Shared by every sink, so pages are released after every 16 MB copied in total, not per output.
int64_t copiedSinceRelease = 0;  // by every sink of the process
// Every live SourceBytes: Map adds it, the destructor removes it, and Holding and
// ReleaseTouchedPages walk it.
std::vector<SourceBytes*>& maps() {
  static std::vector<SourceBytes*> all;
  return all;
}

// Readers of a packet may look a little past its end (the padding FFmpeg promises); past the file's last page
// they find zeros instead of the end of the map.
constexpr size_t kTailPadding = 64 << 10;
// Ordinary bytes are held until a block would pass 1 MB or stop being contiguous, then written
// with one pwrite.
constexpr size_t kGatherSize = 1 << 20;
// After this many bytes copied the touched pages of the maps are let go.
constexpr int64_t kReleaseEvery = 16 << 20;
// Runs from this size on are copied by the kernel; shorter ones are read and written with the other bytes.
constexpr int64_t kKernelCopyRun = 256 << 10;
// The size of SourceBytes::Read's window and of each chunk CopyRun reads when the kernel copy is
// off.
constexpr int64_t kReadWindow = 1 << 20;

// Free callback for the buffers made by Ref: it drops the one reference each buffer took, and the
// map goes only when the count reaches zero.
void unrefBuffer(void* opaque, uint8_t*) { static_cast<SourceBytes*>(opaque)->Unref(); }

// Loops until every byte is written at `at`, retrying on EINTR; a zero return counts as EIO so the
// loop cannot spin, and failures come back as a negative AVERROR.
int writeAll(int fd, const uint8_t* data, size_t length, int64_t at) {
  while (length > 0) {
    ssize_t n = ::pwrite(fd, data, length, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return AVERROR(n < 0 ? errno : EIO);
    data += n;
    length -= static_cast<size_t>(n);
    at += n;
  }
  return 0;
}

}  // namespace

// Only the exact value "1" turns sharing on, and each call reads the environment again.
void ShareSourceSamples() {
  const char* wanted = std::getenv("TESSELLO_SAMPLE_COPY");
  sharing = wanted && std::strcmp(wanted, "1") == 0;
}
bool SharingSourceSamples() { return sharing; }

// ---------------------------------------------------------------------------------------------------------
// SourceBytes

SourceBytes* SourceBytes::Map(int fd, int64_t size) {
  // An empty file is never mapped.
  if (size <= 0) return nullptr;
  const long page = sysconf(_SC_PAGESIZE);
  // Rounds up to whole pages and adds the zero tail. For example, size 5000 with 4096-byte pages
  // gives fileSpan 8192 and span 8192 + 65536 = 73728.
  const size_t fileSpan = (static_cast<size_t>(size) + static_cast<size_t>(page) - 1) / page * page;
  const size_t span = fileSpan + kTailPadding;
  // Reserves the whole span as anonymous zero pages first, then maps the file over its start with
  // MAP_FIXED, so reads past the file's end land in zeros inside the same area.
  void* area = mmap(nullptr, span, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  if (mmap(area, static_cast<size_t>(size), PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED) {
    munmap(area, span);
    return nullptr;
  }
  // The duplicate with close-on-exec lets Read and CopyRun go on after the caller closes its own
  // descriptor.
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    munmap(area, span);
    return nullptr;
  }
  // refs_ starts at 1, the caller's reference, which the caller releases with Unref.
  auto* bytes = new SourceBytes;
  bytes->fd_ = copy;
  bytes->base_ = static_cast<uint8_t*>(area);
  bytes->size_ = size;
  bytes->mapped_ = span;
  maps().push_back(bytes);
  return bytes;
}

SourceBytes::~SourceBytes() {
  maps().erase(std::remove(maps().begin(), maps().end(), this), maps().end());
  munmap(base_, mapped_);
  ::close(fd_);
}

// The destructor is private, so Unref is the only way an instance is deleted.
void SourceBytes::Unref() {
  if (--refs_ == 0) delete this;
}

// Rejects ranges outside the file. A size of 0 passes the check. The buffer points into the map
// without a copy, and each buffer made adds one reference that unrefBuffer drops.
AVBufferRef* SourceBytes::Ref(int64_t pos, int size) {
  if (pos < 0 || size < 0 || pos + size > size_) return nullptr;
  AVBufferRef* ref =
      av_buffer_create(base_ + pos, static_cast<size_t>(size), unrefBuffer, this, AV_BUFFER_FLAG_READONLY);
  if (ref) ++refs_;
  return ref;
}

// A read of at most 1 MB that the window cannot serve refills the window from pos. For example,
// after a refill at 0, a read of 100 bytes at 5000 is served from memory.
bool SourceBytes::Read(int64_t pos, int64_t size, uint8_t* to) {
  const int64_t end = windowPos_ + static_cast<int64_t>(window_.size());
  if (size <= kReadWindow && !(pos >= windowPos_ && pos + size <= end)) {
    window_.resize(static_cast<size_t>(kReadWindow));
    ssize_t got;
    do got = ::pread(fd_, window_.data(), window_.size(), static_cast<off_t>(pos));
    while (got < 0 && errno == EINTR);
    // Near the file's end the window shrinks to what pread returned, so the check below fails and
    // the direct loop reports the short file.
    window_.resize(got > 0 ? static_cast<size_t>(got) : 0);
    windowPos_ = pos;
  }
  if (pos >= windowPos_ && pos + size <= windowPos_ + static_cast<int64_t>(window_.size())) {
    std::memcpy(to, window_.data() + (pos - windowPos_), static_cast<size_t>(size));
    return true;
  }
  // Reads larger than the window, or past the file's end, go straight to the file; pread returning
  // 0 means the file is shorter and gives false.
  while (size > 0) {
    const ssize_t got = ::pread(fd_, to, static_cast<size_t>(size), static_cast<off_t>(pos));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    pos += got;
    size -= got;
  }
  return true;
}

namespace {

// Where the bytes of one tagged buffer lie in its source file.
struct TaggedBytes {
  SourceBytes* source;
  int64_t pos;
  int size;
};
// Keyed by the buffer's data pointer, so Holding recognises a tagged buffer only from its first
// byte.
std::unordered_map<const uint8_t*, TaggedBytes>& tagged() {
  static std::unordered_map<const uint8_t*, TaggedBytes> all;
  return all;
}

struct TagOwner {
  SourceBytes* source;
  AVBufferRef* original;
};

// Free callback for Tag's buffers. It removes the table entry before freeing the original buffer,
// so that freed memory is never taken for source bytes, then drops the reference Tag took.
void untag(void* opaque, uint8_t* data) {
  auto* owner = static_cast<TagOwner*>(opaque);
  tagged().erase(data);
  av_buffer_unref(&owner->original);
  owner->source->Unref();
  delete owner;
}

}  // namespace

// Refuses a pointer already tagged (the table holds one entry per pointer) and a size of 0. On
// success the new buffer owns `original`, and AddRef keeps the source alive until untag.
AVBufferRef* SourceBytes::Tag(AVBufferRef* original, uint8_t* data, int64_t pos, int size) {
  if (!original || pos < 0 || size <= 0 || pos + size > size_ || tagged().count(data)) return nullptr;
  auto* owner = new TagOwner{this, original};
  AVBufferRef* ref = av_buffer_create(data, static_cast<size_t>(size), untag, owner, AV_BUFFER_FLAG_READONLY);
  if (!ref) {
    delete owner;
    return nullptr;
  }
  tagged()[data] = {this, pos, size};
  AddRef();
  return ref;
}

// Mapped sources match any range inside their mapped bytes. Tagged buffers match only at their
// exact start pointer and only when no longer than the tagged size, and the offset given is then
// the tagged position.
SourceBytes* SourceBytes::Holding(const uint8_t* data, int64_t size, int64_t* offset) {
  for (SourceBytes* bytes : maps()) {
    if (data >= bytes->base_ && data + size <= bytes->base_ + bytes->size_) {
      *offset = data - bytes->base_;
      return bytes;
    }
  }
  // Skips the hash lookup when nothing is tagged.
  if (tagged().empty()) return nullptr;
  auto it = tagged().find(data);
  if (it == tagged().end() || size > it->second.size) return nullptr;
  *offset = it->second.pos;
  return it->second.source;
}

// Widens a single touched interval; the empty interval is touchedFrom_ = INT64_MAX, touchedTo_ =
// 0.
void SourceBytes::Touch(int64_t from, int64_t to) {
  touchedFrom_ = std::min(touchedFrom_, from);
  touchedTo_ = std::max(touchedTo_, to);
}

void SourceBytes::ReleaseTouchedPages() {
  // A page fault maps the neighbours of a page too (up to 64 kB around it).
  constexpr int64_t kAround = 64 << 10;
  for (SourceBytes* bytes : maps()) {
    if (bytes->touchedFrom_ >= bytes->touchedTo_) continue;
    // Widens the range by 64 kB and aligns its start down. For example, touched [200000, 300000)
    // gives from = 134464 rounded down to 131072 and to = 365536, capped at the mapped span.
    const int64_t from = std::max<int64_t>(bytes->touchedFrom_ - kAround, 0) / kAround * kAround;
    const int64_t to = std::min<int64_t>(bytes->touchedTo_ + kAround, static_cast<int64_t>(bytes->mapped_));
    madvise(bytes->base_ + from, static_cast<size_t>(to - from), MADV_DONTNEED);
    // The interval starts empty again, so a source with no new runs is skipped next time.
    bytes->touchedFrom_ = INT64_MAX;
    bytes->touchedTo_ = 0;
  }
}

// Walks the top-level boxes: a 32-bit size of 1 means a 64-bit size follows, and 0 means up to the
// end of the file. Payloads of non-empty "mdat" boxes are recorded in file order, the sorted order
// Next searches. Any "moof", a short read, or a size below the header or past the end gives false.
bool BlindReading::Plan(int fd, int64_t fileSize) {
  fd_ = fd;
  int64_t at = 0;
  while (at + 8 <= fileSize) {
    uint8_t head[16];
    const ssize_t got = ::pread(fd, head, sizeof head, static_cast<off_t>(at));
    if (got < 8) return false;
    uint64_t boxSize = AV_RB32(head);
    int64_t headSize = 8;
    if (boxSize == 1) {
      if (got < 16) return false;
      boxSize = AV_RB64(head + 8);
      headSize = 16;
    } else if (boxSize == 0) {
      boxSize = static_cast<uint64_t>(fileSize - at);
    }
    // Since boxSize is at least headSize (8 or more), `at` always advances.
    if (boxSize < static_cast<uint64_t>(headSize) || boxSize > static_cast<uint64_t>(fileSize - at)) return false;
    if (std::memcmp(head + 4, "moof", 4) == 0) return false;
    if (std::memcmp(head + 4, "mdat", 4) == 0 && static_cast<int64_t>(boxSize) > headSize)
      data_.emplace_back(at + headSize, at + static_cast<int64_t>(boxSize));
    at += static_cast<int64_t>(boxSize);
  }
  return true;
}

// needed stays -1 until Needed first asks for it.
void BlindReading::AddHead(int64_t pos, int size, int lengthSize) { heads_.push_back({pos, size, lengthSize, -1}); }

// Must run after the last AddHead and before Next, which binary-searches heads_ by position.
void BlindReading::Finish() {
  std::sort(heads_.begin(), heads_.end(), [](const Head& a, const Head& b) { return a.pos < b.pos; });
}

// Hands out a pointer into the cached megabyte when it covers [at, at + size). Otherwise it
// refills from `at`. It gives nullptr for more than 1 MB or when the file ends first.
const uint8_t* BlindReading::Window(int64_t at, int64_t size) {
  // One read takes in a megabyte: the starts of the samples in it, and whole small ones, come from there.
  constexpr int64_t kWindow = 1 << 20;
  const int64_t end = cachePos_ + static_cast<int64_t>(cache_.size());
  if (at >= cachePos_ && at + size <= end) return cache_.data() + (at - cachePos_);
  if (size > kWindow) return nullptr;
  cache_.resize(static_cast<size_t>(kWindow));
  ssize_t got;
  do got = ::pread(fd_, cache_.data(), cache_.size(), static_cast<off_t>(at));
  while (got < 0 && errno == EINTR);
  cache_.resize(got > 0 ? static_cast<size_t>(got) : 0);
  cachePos_ = at;
  return size <= static_cast<int64_t>(cache_.size()) ? cache_.data() : nullptr;
}

// Memoised per head. For H.264 it walks the length-prefixed units, taking the type from the low 5
// bits after the length, with types 1 and 5 as slices. For example, with lengthSize 4, a 20-byte
// unit at 0 moves `at` to 24, and a type 5 unit there gives needed = 28 + 2048 = 2076. If there is
// no slice, an overrun or no window, the whole sample is needed.
int BlindReading::Needed(Head& head) {
  if (head.needed >= 0) return head.needed;
  if (head.lengthSize == 0) return head.needed = head.size;
  // The parser reads every unit before the first slice and at most the first thousand bytes of that slice.
  constexpr int kSliceHeader = 2048;
  head.needed = head.size;
  for (int at = 0; at + head.lengthSize < head.size;) {
    const uint8_t* unit = Window(head.pos + at, head.lengthSize + 1);
    if (!unit) break;
    int64_t length = 0;
    for (int b = 0; b < head.lengthSize; ++b) length = length << 8 | unit[b];
    const int type = unit[head.lengthSize] & 0x1f;
    const int64_t body = at + head.lengthSize;
    if (type == 1 || type == 5) {
      head.needed = static_cast<int>(std::min<int64_t>(head.size, body + std::min<int64_t>(length, kSliceHeader)));
      break;
    }
    if (body + length > head.size) break;
    at = static_cast<int>(body + length);
  }
  return head.needed;
}

// Serves from the window when it can; otherwise one pread that may return fewer bytes than asked.
int64_t BlindReading::Read(int64_t at, uint8_t* buf, int64_t size) {
  if (const uint8_t* data = Window(at, size)) {
    std::memcpy(buf, data, static_cast<size_t>(size));
    return size;
  }
  ssize_t got;
  do got = ::pread(fd_, buf, static_cast<size_t>(size), static_cast<off_t>(at));
  while (got < 0 && errno == EINTR);
  return got < 0 ? AVERROR(errno) : got;
}

// `range` is the first payload starting after `at`, so its predecessor is the only one that can
// contain `at`. For example, with payload [1000, 9000) and heads at 1000 (needed 2076) and 4000:
// at 1500, 1576 bytes are real; at 3500, 500 bytes are stepped over up to 4000.
int64_t BlindReading::Next(int64_t at, int64_t size, bool* real) {
  auto range = std::upper_bound(data_.begin(), data_.end(), at,
                                [](int64_t pos, const std::pair<int64_t, int64_t>& r) { return pos < r.first; });
  if (range == data_.begin() || at >= std::prev(range)->second) {
    // Boxes outside the sample data are read up to where the next sample data begins.
    *real = true;
    return range == data_.end() ? size : std::min(size, range->first - at);
  }
  int64_t stepTo = std::prev(range)->second;
  auto next =
      std::upper_bound(heads_.begin(), heads_.end(), at, [](int64_t pos, const Head& h) { return pos < h.pos; });
  if (next != heads_.end()) stepTo = std::min(stepTo, next->pos);
  if (next != heads_.begin()) {
    Head& head = *std::prev(next);
    if (at < head.pos + Needed(head)) {
      *real = true;
      return std::min(size, head.pos + head.needed - at);
    }
  }
  *real = false;
  return std::max<int64_t>(std::min(size, stepTo - at), 1);
}

// ---------------------------------------------------------------------------------------------------------
// SampleSink

SampleSink::~SampleSink() {
  // A run still pending is only released here, not written; Flush writes it.
  if (runSource_) runSource_->Unref();
}

// The context is write-only, with this sink as the opaque value passed to Write and Seek.
AVIOContext* SampleSink::NewIo(int bufferSize) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(static_cast<size_t>(bufferSize)));
  if (!buffer) return nullptr;
  AVIOContext* io = avio_alloc_context(buffer, bufferSize, 1, this, nullptr, Write, Seek);
  if (!io) {
    av_free(buffer);
    return nullptr;
  }
  // Whole packets reach Write with their own pointers instead of passing through the buffer.
  io->direct = 1;
  return io;
}

// A failure is sticky. Recognised bytes extend the current run when they follow it both in the
// source and in the output. For example, a run from source offset 1000, 500 bytes long at output
// 200, is continued by bytes from 1500 written at 700. Any other bytes first flush the run and are
// then gathered.
int SampleSink::Write(void* opaque, uint8_t* buf, int size) {
  auto* sink = static_cast<SampleSink*>(opaque);
  if (sink->error_ < 0) return sink->error_;
  if (size <= 0) return 0;
  int64_t offset = 0;
  int ret = 0;
  if (SourceBytes* source = SourceBytes::Holding(buf, size, &offset)) {
    const bool continues = source == sink->runSource_ && offset == sink->runFrom_ + sink->runLength_ &&
                           sink->pos_ == sink->runTo_ + sink->runLength_;
    if (continues) {
      sink->runLength_ += size;
    } else {
      if ((ret = sink->FlushRun()) < 0) return ret;
      sink->runSource_ = source;
      source->AddRef();
      sink->runFrom_ = offset;
      sink->runLength_ = size;
      sink->runTo_ = sink->pos_;
    }
  } else {
    if ((ret = sink->FlushRun()) < 0) return ret;
    uint8_t* gathered = nullptr;
    if ((ret = sink->Gather(size, &gathered)) < 0) return ret;
    std::memcpy(gathered, buf, static_cast<size_t>(size));
  }
  // end_ serves SEEK_END and AVSEEK_SIZE.
  sink->pos_ += size;
  sink->end_ = std::max(sink->end_, sink->pos_);
  return size;
}

// Size queries answer from end_ and the file's size without flushing. Every other seek first
// writes out the gathered bytes and the run, because both are tied to the old position. Negative
// targets are refused, and targets past the end are allowed.
int64_t SampleSink::Seek(void* opaque, int64_t offset, int whence) {
  auto* sink = static_cast<SampleSink*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat info {};
    if (fstat(sink->fd_, &info) != 0) return AVERROR(errno);
    return std::max<int64_t>(sink->end_, info.st_size);
  }
  // A muxer may not look at what a seek returns: the write failure stays and shows at the next write and at
  // the end.
  const int ret = sink->Flush();
  if (ret < 0) return ret;
  int64_t target;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = sink->pos_ + offset;
      break;
    case SEEK_END:
      target = sink->end_ + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  sink->pos_ = target;
  return target;
}

int SampleSink::Flush() {
  if (error_ < 0) return error_;
  const int ret = FlushRun();
  return ret < 0 ? ret : FlushData();
}

// The gathered bytes are dropped even when the write fails; the failure is kept in error_.
int SampleSink::FlushData() {
  if (error_ < 0) return error_;
  if (data_.empty()) return 0;
  const int ret = writeAll(fd_, data_.data(), data_.size(), dataPos_);
  data_.clear();
  if (ret < 0) error_ = ret;
  return ret;
}

// A gathered block is flushed when the new bytes would not follow it at pos_ or would push it past
// 1 MB. A single write larger than 1 MB still becomes one block of its own.
int SampleSink::Gather(int64_t size, uint8_t** to) {
  int ret = 0;
  if (!data_.empty() &&
      (dataPos_ + static_cast<int64_t>(data_.size()) != pos_ ||
       data_.size() + static_cast<size_t>(size) > kGatherSize) &&
      (ret = FlushData()) < 0)
    return ret;
  if (data_.empty()) dataPos_ = pos_;
  data_.resize(data_.size() + static_cast<size_t>(size));
  *to = data_.data() + data_.size() - static_cast<size_t>(size);
  return 0;
}

// A long run first writes the gathered bytes, then goes through CopyRun. A short run is gathered
// at its own output position by moving pos_ to runTo_ for the Gather and back after. Touch, the
// counters and the Unref happen whether or not the copy succeeded.
int SampleSink::FlushRun() {
  if (!runSource_) return 0;
  if (error_ < 0) return error_;
  int ret = 0;
  if (runLength_ >= kKernelCopyRun) {
    if ((ret = FlushData()) == 0) ret = CopyRun(runFrom_, runLength_, runTo_);
  } else {
    // A short run costs the kernel copy more than its bytes: it joins the ordinary bytes, read from the source
    // a window at a time.
    const int64_t end = pos_;
    pos_ = runTo_;
    uint8_t* gathered = nullptr;
    if ((ret = Gather(runLength_, &gathered)) == 0 && !runSource_->Read(runFrom_, runLength_, gathered))
      ret = AVERROR(EIO);
    pos_ = end;
  }
  runSource_->Touch(runFrom_, runFrom_ + runLength_);
  copied_ += runLength_;
  runSource_->Unref();
  runSource_ = nullptr;
  copiedSinceRelease += runLength_;
  if (copiedSinceRelease >= kReleaseEvery) {
    SourceBytes::ReleaseTouchedPages();
    copiedSinceRelease = 0;
  }
  if (ret < 0) error_ = ret;
  return ret;
}

// Offsets are passed explicitly, so neither descriptor's file position moves, and partial copies
// loop. A zero return or one of the listed errors turns the kernel copy off for this sink for
// good. Any other error is returned.
int SampleSink::CopyRun(int64_t from, int64_t length, int64_t to) {
  while (length > 0 && kernelCopy_) {
    loff_t in = from, out = to;
    const ssize_t n = copy_file_range(runSource_->fd(), &in, fd_, &out, static_cast<size_t>(length), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      from += n;
      to += n;
      length -= n;
      continue;
    }
    // Not between these files (another file system, a kernel without it): plain reads and writes.
    if (n == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
        errno == ETXTBSY) {
      kernelCopy_ = false;
      break;
    }
    return AVERROR(errno);
  }
  // Plain reads and writes, not through the map: a source cut short meanwhile is then a read error, not a crash.
  RawBytes buffer;
  // What the kernel did not copy is read in chunks of at most 1 MB; a length of 0 skips the loop.
  buffer.resize(static_cast<size_t>(std::min<int64_t>(length, kReadWindow)));
  while (length > 0) {
    const int64_t n = std::min<int64_t>(length, static_cast<int64_t>(buffer.size()));
    if (!runSource_->Read(from, n, buffer.data())) return AVERROR(EIO);
    const int ret = writeAll(fd_, buffer.data(), static_cast<size_t>(n), to);
    if (ret < 0) return ret;
    from += n;
    to += n;
    length -= n;
  }
  return 0;
}

}  // namespace tools
