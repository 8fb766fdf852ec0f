#include "line_io.h"

#include <cstring>

#include "timecode.h"

namespace timecode {

bool WriteLine(std::FILE* out, const char* text) {
  return WriteText(out, text, std::strlen(text)) && WriteText(out, kTimecodeLineEnd, 2);
}

bool WriteFixed6Line(std::FILE* out, double value, int width) {
  char text[kFixed6MaxLength + 3];
  std::size_t length = FormatFixed6(value, width, text);
  text[length++] = '\r';
  text[length++] = '\n';
  return WriteText(out, text, length);
}

bool FinishOutput(std::FILE* out) {
  // Buffered writes fail only when the buffer goes to the file; a full disk must not pass
  // for success.
  return std::fflush(out) == 0 && std::ferror(out) == 0;
}

}  // namespace timecode
