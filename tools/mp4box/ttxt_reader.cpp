/*
 * Reads a TTXT document in 64 KiB chunks through Expat, whose callbacks forward to a Reader that
 * builds cues as elements open and close. The first element must be TextStream. Each TextSample
 * then starts a cue whose end is filled in when the next TextSample closes, and a last cue left
 * without an end gets two seconds. A handler error is recorded once in Reader::error and stops the
 * parser, and readTtxt turns it, or Expat's own error, into a ToolFailure.
 */
#include "ttxt_reader.h"

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "text_input.h"
#include "tool_failure.h"

namespace {

constexpr size_t kChunk = 64 << 10;

// "hh:mm:ss.fff" (hours and minutes may be left out, the fraction may have up to three digits) in
// milliseconds; -1 when the text is not such a time.
int64_t parseClock(const char* text) {
  int64_t fields[3] = {0, 0, 0};
  int count = 0;
  const char* p = text;
  for (;;) {
    // Each field must start with a digit, and a fourth colon-separated field is refused.
    if (count == 3 || *p < '0' || *p > '9') return -1;
    int64_t value = 0;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p, ++digits) {
      // At most nine digits per field, so value stays far inside the int64 range.
      if (digits == 9) return -1;  // no overflow, and no time that long
      value = value * 10 + (*p - '0');
    }
    fields[count++] = value;
    if (*p != ':') break;
    ++p;
  }
  int64_t ms = 0;
  // The fraction is read as tenths, hundredths and thousandths, so ".5" adds 500 ms. Any digit
  // after the third gets a scale of 0 and is accepted without effect.
  if (*p == '.') {
    int64_t scale = 100;
    for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) ms += (*p - '0') * scale;
  }
  if (*p != '\0') return -1;
  int64_t seconds = 0;
  // One, two or three fields mean seconds, minutes:seconds or hours:minutes:seconds. For example,
  // "1:02.5" gives fields 1 and 2, so 62 s plus 500 ms, which is 62500.
  for (int i = 0; i < count; ++i) seconds = seconds * 60 + fields[i];
  return seconds * 1000 + ms;
}

struct Reader {
  std::string path;
  XML_Parser parser = nullptr;
  std::vector<Cue> cues;
  bool sawRoot = false;
  bool inSample = false;
  int64_t sampleStart = 0;
  bool hasTextAttribute = false;
  std::string text;
  std::string error;  // set by a handler; stops the parse

  // Only the first message is kept. Stopping makes the current XML_ParseBuffer call fail, and
  // readTtxt then throws this message.
  void fail(const std::string& why) {
    if (error.empty()) error = "\"" + path + "\" line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + why;
    XML_StopParser(parser, XML_FALSE);
  }

  void start(const char* name, const char** attributes) {
    if (!sawRoot) {
      if (std::strcmp(name, "TextStream") != 0)
        return fail("not a TTXT document (it starts with <" + std::string(name) + ">)");
      sawRoot = true;
      return;
    }
    // Other elements, and any TextSample nested inside another, are ignored.
    if (std::strcmp(name, "TextSample") != 0 || inSample) return;
    inSample = true;
    text.clear();
    hasTextAttribute = false;
    const char* time = nullptr;
    for (const char** a = attributes; *a; a += 2) {
      if (std::strcmp(a[0], "sampleTime") == 0) time = a[1];
      // A text attribute supplies the cue's text, and the element's character data is then
      // ignored.
      if (std::strcmp(a[0], "text") == 0) {
        hasTextAttribute = true;
        text = a[1];
      }
    }
    if (!time) return fail("a TextSample has no sampleTime");
    sampleStart = parseClock(time);
    if (sampleStart < 0) {
      std::string why = "\"";  // built step by step: GCC 12 warns wrongly about the one-line form
      why.append(time).append("\" is not a time");
      fail(why);
    }
  }

  void characters(const char* data, int length) {
    // Expat may split character data over several calls, so each piece is appended to the text.
    if (inSample && !hasTextAttribute) text.append(data, static_cast<size_t>(length));
  }

  void end(const char* name) {
    if (!inSample || std::strcmp(name, "TextSample") != 0) return;
    inSample = false;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // The sample now closing ends the previous cue. max keeps an out-of-order time from giving
    // that cue an end before its start.
    if (!cues.empty() && cues.back().endMs < 0) cues.back().endMs = std::max(sampleStart, cues.back().startMs);
    // An end of -1 means not yet known. An empty sample adds no cue and only ends the previous
    // one.
    if (!text.empty()) cues.push_back({sampleStart, -1, std::move(text)});
    text.clear();
  }
};

struct ParserFree {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

std::vector<Cue> readTtxt(const std::string& path) {
  // FileCloser closes the descriptor on every way out, throws included. The parser, declared after
  // it, is freed first.
  FileCloser closer{openTextInput(path, "TTXT file")};
  const int fd = closer.fd;

  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) throw tools::ToolFailure("out of memory");
  Reader reader;
  reader.path = path;
  reader.parser = parser.get();
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(
      parser.get(),
      [](void* r, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Reader*>(r)->start(name, attributes);
      },
      [](void* r, const XML_Char* name) { static_cast<Reader*>(r)->end(name); });
  XML_SetCharacterDataHandler(parser.get(), [](void* r, const XML_Char* data, int length) {
    static_cast<Reader*>(r)->characters(data, length);
  });

  for (bool last = false; !last;) {
    // The buffer belongs to the parser, and XML_ParseBuffer below parses the n bytes read into it.
    void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(kChunk));
    if (!buffer) throw tools::ToolFailure("out of memory");
    ssize_t n;
    do n = ::read(fd, buffer, kChunk);
    while (n < 0 && errno == EINTR);
    if (n < 0) throw tools::ToolFailure("cannot read \"" + path + "\": " + std::strerror(errno));
    // A zero-byte read is the end of the file. It is passed as the final flag so that Expat checks
    // the document is complete.
    last = n == 0;
    if (XML_ParseBuffer(parser.get(), static_cast<int>(n), last) != XML_STATUS_OK) {
      // A handler's message takes precedence over Expat's generic error because it names the
      // actual problem.
      if (!reader.error.empty()) throw tools::ToolFailure(reader.error);
      throw tools::ToolFailure("\"" + path + "\" line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                               ": " + XML_ErrorString(XML_GetErrorCode(parser.get())) + " (not a valid TTXT document)");
    }
  }
  if (!reader.sawRoot) throw tools::ToolFailure("\"" + path + "\" is not a TTXT document");
  // Nothing follows the last cue to end it, so it lasts two seconds.
  if (!reader.cues.empty() && reader.cues.back().endMs < 0)
    reader.cues.back().endMs = reader.cues.back().startMs + 2000;
  return reader.cues;
}
