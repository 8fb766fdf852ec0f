/*
 * Gathers CR LF-terminated lines in one 256 KiB block and hands it to the stream with a single
 * fwrite when the next line would not fit, or in Finish. Reserve makes room before each line is
 * written in place. After one failed fwrite, failed_ stays set and every later write returns
 * false. Finish must come last, or the block's remaining lines never reach the stream.
 */
#include "line_writer.h"

#include <cstring>

namespace timecode {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

LineWriter::LineWriter(std::FILE* out) : out_(out), buffer_(new char[kBlockSize]) {}

bool LineWriter::Drain() {
  // Once a write has failed, later blocks are dropped rather than written after a gap; used_ is
  // reset either way.
  if (!failed_ && used_ != 0 && std::fwrite(buffer_.get(), 1, used_, out_) != used_) {
    failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

bool LineWriter::Reserve(std::size_t length) {
  if (failed_) return false;
  // The 2 is the CR LF after the text.
  if (used_ + length + 2 <= kBlockSize) return true;
  // Even an empty block cannot take a line longer than kBlockSize - 2, so such a line is refused.
  return Drain() && length + 2 <= kBlockSize;
}

bool LineWriter::WriteLine(const char* text) {
  const std::size_t length = std::strlen(text);
  if (!Reserve(length)) return false;
  char* p = buffer_.get() + used_;
  std::memcpy(p, text, length);
  p[length] = '\r';
  p[length + 1] = '\n';
  used_ += length + 2;
  return true;
}

bool LineWriter::WriteFixed6Line(double value, int width) {
  // The number's length is known only after formatting, so its longest form is reserved.
  if (!Reserve(kFixed6MaxLength)) return false;
  char* p = buffer_.get() + used_;
  const std::size_t length = FormatFixed6(value, width, p);
  p[length] = '\r';
  p[length + 1] = '\n';
  used_ += length + 2;
  return true;
}

bool LineWriter::WriteFixed6Lines(double& time, double step, int count, int width) {
  constexpr std::size_t kLineRoom = kFixed6MaxLength + 2;
  while (count > 0) {
    // Counts whole lines of the longest form, so a batch never overruns the block.
    std::size_t room = (kBlockSize - used_) / kLineRoom;
    if (room == 0) {
      if (!Drain()) return false;
      room = kBlockSize / kLineRoom;
    }
    const int lines = room < static_cast<std::size_t>(count) ? static_cast<int>(room) : count;
    // `time` moves on by `step` per line, carrying over between batches.
    used_ += FormatFixed6Lines(&time, step, lines, width, buffer_.get() + used_);
    count -= lines;
  }
  return !failed_;
}

bool LineWriter::WriteLine(const char* prefix, double value, int width) {
  const std::size_t prefix_length = std::strlen(prefix);
  if (!Reserve(prefix_length + kFixed6MaxLength)) return false;
  char* p = buffer_.get() + used_;
  std::memcpy(p, prefix, prefix_length);
  p += prefix_length;
  const std::size_t length = FormatFixed6(value, width, p);
  p[length] = '\r';
  p[length + 1] = '\n';
  used_ += prefix_length + length + 2;
  return true;
}

bool LineWriter::Finish() {
  // Buffered writes fail only when the buffer goes to the file; a full disk must not pass
  // for success.
  return Drain() && std::fflush(out_) == 0 && std::ferror(out_) == 0;
}

}  // namespace timecode
