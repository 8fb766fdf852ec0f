/*
 * Reads a chapter list into chapters sorted by start time. Lines are gathered by chapter number in
 * a map, with time and name kept apart; parseClock turns a time into milliseconds using readNumber
 * for each digit run, and only numbers that got a time are returned.
 */
#include "chapter_list.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "text_input.h"
#include "tool_failure.h"

namespace {

// Digits at `at` as a number of at most nine digits (no overflow); false when there are none or too many.
bool readNumber(const std::string& text, size_t* at, int64_t* value) {
  size_t start = *at;
  *value = 0;
  // The loop may take a tenth digit only so that the return can tell ten or more digits from nine;
  // nine digits cannot overflow.
  while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) && *at - start < 10)
    *value = *value * 10 + (text[(*at)++] - '0');
  return *at > start && *at - start <= 9;
}

// "h:m:s" with an optional fraction of which the first three digits count; what follows is ignored.
bool parseClock(const std::string& text, int64_t* ms) {
  int64_t h = 0, m = 0, s = 0;
  size_t at = 0;
  if (!readNumber(text, &at, &h) || at >= text.size() || text[at++] != ':') return false;
  if (!readNumber(text, &at, &m) || at >= text.size() || text[at++] != ':') return false;
  if (!readNumber(text, &at, &s)) return false;
  int64_t millis = 0;
  // Fraction digits weigh 100, 10 and 1 ms: "01:02:03.5" gives 3723 s plus 500, so 3723500 ms, and
  // a fourth digit is left unread.
  if (at < text.size() && text[at] == '.') {
    int64_t scale = 100;
    size_t digits = 0;
    for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 3;
         ++at, ++digits, scale /= 10)
      millis += (text[at] - '0') * scale;
    if (digits == 0) return false;
  }
  *ms = ((h * 60 + m) * 60 + s) * 1000 + millis;
  return true;
}

}  // namespace

std::vector<Chapter> readChapterList(const std::string& path) {
  std::istringstream in(readTextInput(path, "chapter list"));
  std::map<int, Chapter> byNumber;
  std::map<int, bool> timed;
  std::string line;
  bool firstLine = true;
  while (std::getline(in, line)) {
    // These three bytes are dropped only at the start of the file, so its first line can still
    // match "CHAPTER".
    if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    firstLine = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 7, "CHAPTER") != 0) continue;
    size_t digitsEnd = 7;
    while (digitsEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[digitsEnd]))) ++digitsEnd;
    if (digitsEnd == 7 || digitsEnd - 7 > 9) continue;  // no number, or none a list would hold
    int number = std::stoi(line.substr(7, digitsEnd - 7));
    size_t equals = line.find('=', digitsEnd);
    if (equals == std::string::npos) continue;
    std::string key = line.substr(digitsEnd, equals - digitsEnd);
    std::string value = line.substr(equals + 1);
    // An empty key is a "CHAPTERn=time" line, and a bad time throws instead of being skipped; a
    // later line for the same number overwrites the earlier time or name.
    if (key.empty()) {
      int64_t ms = 0;
      if (!parseClock(value, &ms)) throw tools::ToolFailure("\"" + path + "\": \"" + line + "\" has no valid time");
      byNumber[number].startMs = ms;
      timed[number] = true;
    } else if (key == "NAME") {
      byNumber[number].name = value;
    }
  }
  std::vector<Chapter> chapters;
  // A number seen only in NAME lines is never marked timed, so it is dropped.
  for (const auto& [number, chapter] : byNumber)
    if (timed[number]) chapters.push_back(chapter);
  if (chapters.empty()) throw tools::ToolFailure("\"" + path + "\" lists no chapters");
  // Chapters with equal start times keep chapter-number order, as the map yielded them.
  std::stable_sort(chapters.begin(), chapters.end(),
                   [](const Chapter& a, const Chapter& b) { return a.startMs < b.startMs; });
  return chapters;
}
