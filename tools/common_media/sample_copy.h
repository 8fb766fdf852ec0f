#pragma once
// Copying samples without handling their bytes. A source MP4 is mapped read-only and the packets read from it
// point into the map (audio and text packets: are marked as the file's bytes) instead of holding a copy; an output
// written through a SampleSink recognises those bytes when the muxer writes them and copies them file to file,
// long runs by the kernel (copy_file_range), short ones read and written with the other bytes. The muxer still
// lays out the file and writes every index box, so the output is the file the packet route writes.
extern "C" {
#include <libavformat/avio.h>
#include <libavutil/buffer.h>
}

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// A byte buffer that does not clear what it grows by: it is about to be read or copied into.
class RawBytes {
 public:
  uint8_t* data() { return bytes_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  // Makes the buffer `size` long, keeping what it holds up to there.
  void resize(size_t size) {
    if (size > capacity_) {
      if (size > static_cast<size_t>(PTRDIFF_MAX)) throw std::bad_alloc();
      std::unique_ptr<uint8_t[]> grown(new uint8_t[size]);
      if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
      bytes_ = std::move(grown);
      capacity_ = size;
    }
    size_ = size;
  }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0, capacity_ = 0;
};

// Lets the files opened and written from now on in this process share samples, when TESSELLO_SAMPLE_COPY=1
// is set in the environment. Off by default: on a local file system the kernel's copy costs what a write from
// memory costs, and bench/mp4box/mp4box_bench.sh measured this route no faster than the packet-by-packet one.
void ShareSourceSamples();
bool SharingSourceSamples();

// A source file mapped read-only. Packets hold references to it; the map goes when the last one does.
class SourceBytes {
 public:
  // nullptr when the file cannot be mapped (the caller then reads as before).
  static SourceBytes* Map(int fd, int64_t size);
  void AddRef() { ++refs_; }
  void Unref();

  // A read-only packet buffer holding the file's bytes [pos, pos + size); nullptr when outside the file.
  AVBufferRef* Ref(int64_t pos, int size);
  // Takes over `original`, a packet's own buffer holding the file's bytes [pos, pos + size) at `data`, and
  // returns a buffer of the same bytes that Holding knows: for samples a muxer looks into, which through the
  // map would cost it a page fault each. nullptr (and `original` left alone) when outside the file.
  AVBufferRef* Tag(AVBufferRef* original, uint8_t* data, int64_t pos, int size);
  // The file holding all of [data, data + size) (mapped or tagged), with the offset there; nullptr when none does.
  static SourceBytes* Holding(const uint8_t* data, int64_t size, int64_t* offset);
  // Reads the file's bytes [pos, pos + size) into `to`, a window at a time; false when the file is shorter.
  bool Read(int64_t pos, int64_t size, uint8_t* to);
  // Notes that bytes [from, to) went out: readers may have looked into them.
  void Touch(int64_t from, int64_t to);
  // Lets go of the pages of the maps around what went out (they stay in the page cache), so memory stays flat.
  static void ReleaseTouchedPages();

  int fd() const { return fd_; }
  const uint8_t* data() const { return base_; }

 private:
  SourceBytes() = default;
  ~SourceBytes();
  int fd_ = -1;  // a duplicate, so the map outlives the file that opened it
  uint8_t* base_ = nullptr;
  int64_t size_ = 0;
  size_t mapped_ = 0;
  int refs_ = 1;
  int64_t touchedFrom_ = INT64_MAX, touchedTo_ = 0;
  RawBytes window_;  // read last by Read
  int64_t windowPos_ = 0;
};

// What a demuxer reading an MP4 whose packets point into a map must really read: everything but the sample
// data, the samples it hands over whole, and of the H.264 samples (whose keyframe flags a parser takes from
// the slices) the units up to the first slice's header. The rest it may step over.
class BlindReading {
 public:
  // False when the file's layout is not one this knows: in a fragmented file the samples of the fragments
  // are not all in the demuxer's index before it reads them.
  bool Plan(int fd, int64_t fileSize);
  // A sample the demuxer reads: lengthSize > 0 for a H.264 sample (the size of its units' length fields),
  // of which the start is read; 0 for one read whole.
  void AddHead(int64_t pos, int size, int lengthSize);
  void Finish();
  // How many bytes from `at` (at most `size`) to read for real (*real true) or to step over.
  int64_t Next(int64_t at, int64_t size, bool* real);
  // Reads bytes Next called real (some may be at hand already); the count, 0 at the end, or an AVERROR.
  int64_t Read(int64_t at, uint8_t* buf, int64_t size);

 private:
  struct Head {
    int64_t pos;
    int size;
    int lengthSize;
    int needed;  // -1 until the units are walked
  };
  int Needed(Head& head);
  // The file's bytes [at, at + size) from the window read last, read anew when outside; nullptr when the
  // file ends before.
  const uint8_t* Window(int64_t at, int64_t size);

  int fd_ = -1;
  std::vector<std::pair<int64_t, int64_t>> data_;  // "mdat" payloads
  std::vector<Head> heads_;                        // by position
  RawBytes cache_;                                 // the window read last
  int64_t cachePos_ = 0;
};

// The writer behind an output: ordinary bytes are gathered and written in large blocks, bytes that lie in a
// mapped source are copied from the source file in runs, contiguous writes of one source joined into one run.
class SampleSink {
 public:
  explicit SampleSink(int fd) : fd_(fd) {}
  ~SampleSink();
  SampleSink(const SampleSink&) = delete;
  SampleSink& operator=(const SampleSink&) = delete;

  // An AVIOContext writing through this sink (freed by the caller like any custom one).
  AVIOContext* NewIo(int bufferSize);
  // Writes out what is still gathered; 0 or a negative AVERROR.
  int Flush();
  // Bytes copied from sources so far.
  int64_t copied() const { return copied_; }

 private:
  static int Write(void* opaque, uint8_t* buf, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  int FlushData();
  int FlushRun();
  // Room for `size` ordinary bytes at the write position, after the bytes gathered before when they join.
  int Gather(int64_t size, uint8_t** to);
  int CopyRun(int64_t from, int64_t length, int64_t to);

  int fd_;
  int64_t pos_ = 0;  // where the muxer writes next
  int64_t end_ = 0;  // the furthest byte written
  RawBytes data_;
  int64_t dataPos_ = 0;
  SourceBytes* runSource_ = nullptr;
  int64_t runFrom_ = 0, runLength_ = 0, runTo_ = 0;
  int64_t copied_ = 0;
  int error_ = 0;           // the first write failure: every later call reports it
  bool kernelCopy_ = true;  // copy_file_range until it says it cannot
};

}  // namespace tools
