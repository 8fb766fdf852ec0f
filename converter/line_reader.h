// Line reading for the timecode formats: fgets semantics (a line ends after its LF, a longer
// line arrives in pieces of at most one character less than the buffer), except that a CR
// not followed by LF also ends a line, as in files written with old Mac line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace timecode {

// The conversions' line buffer: pieces of at most kLineBufferSize - 1 characters.
inline constexpr int kLineBufferSize = 1024;

// A line that is empty (or only its line end) or a comment: neither format reads data from it.
inline bool IsSkippedLine(const char* line) {
  const char c = line[0];
  return c == '\0' || c == '\n' || c == '\r' || c == '#';
}

// Reads one line (or piece) into `line` of `size` characters, line end included, NUL-terminated.
// False when nothing could be read. Reads character by character, so the stream is left
// exactly after the line; meant for the few header lines before a conversion takes over.
bool ReadLine(std::FILE* in, char* line, int size);

// The conversions' reader: reads the stream in large blocks and hands out each line (or piece
// of kLineBufferSize - 1 characters) NUL-terminated in place, without a copy. It reads ahead,
// so the stream's position after it is not defined.
class LineReader {
 public:
  explicit LineReader(std::FILE* in);

  // The next line, valid until the next call; nullptr at the end of the input or on a read
  // error. Its line end (LF, or a lone CR) is where the NUL stands, which every reader of a
  // line treats alike.
  const char* Next() { return Next(true); }

  // The same line left unterminated: it ends at its LF or lone CR (or at a NUL where a piece
  // is cut or the input ends without a line end), and at least 16 more characters can be read
  // after that end. For a reader that stops at CR and LF; TerminateLine() adds the NUL.
  const char* NextUnterminated() { return Next(false); }
  void TerminateLine() { buffer_[line_end_] = '\0'; }

  // For a reader that takes most lines straight from the buffer: the characters not yet handed
  // out and their number, at least kPeekLength, or nullptr when fewer are left (near the end
  // of the input). Skip(next) then hands out everything before `next`, which must be the start
  // of a line as Next() would have found it.
  static constexpr std::size_t kPeekLength = 64;
  const char* Peek(std::size_t* length) {
    if (end_ - begin_ <= static_cast<std::size_t>(kLineBufferSize)) return PeekAfterRefill(length);
    if (terminator_ != nullptr) Unterminate();
    *length = end_ - begin_;
    return buffer_.get() + begin_;
  }
  void Skip(const char* next) {
    begin_ = static_cast<std::size_t>(next - buffer_.get());
    rescan_ = true;
  }

 private:
  const char* Next(bool terminate);
  const char* PeekAfterRefill(std::size_t* length);
  void Refill();
  void Unterminate() {
    *terminator_ = saved_;
    terminator_ = nullptr;
  }

  std::FILE* in_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;       // first character not yet handed out
  std::size_t end_ = 0;         // end of the characters read
  bool at_end_ = false;         // the stream has nothing more
  std::size_t mask_base_ = 0;   // the line ends at or after begin_ are the bits of mask_
  std::uint64_t mask_ = 0;      // from mask_base_ on, not yet handed out
  std::size_t line_end_ = 0;    // the line end of the line handed out last
  char* terminator_ = nullptr;  // where the last line's NUL stands in for `saved_`
  char saved_ = '\0';
  bool rescan_ = false;  // Skip() moved begin_: mask_ no longer describes it
};

}  // namespace timecode
