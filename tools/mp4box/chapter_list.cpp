#include "chapter_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>

#include "text_input.h"
#include "tool_failure.h"

namespace {

bool parseClock(const std::string& text, int64_t* ms) {
  int h = 0, m = 0, s = 0, n = 0;
  char fraction[8] = {};
  if (std::sscanf(text.c_str(), "%d:%d:%d%n", &h, &m, &s, &n) < 3 || h < 0 || m < 0 || s < 0) return false;
  int64_t millis = 0;
  if (text[static_cast<size_t>(n)] == '.') {
    if (std::sscanf(text.c_str() + n + 1, "%3[0-9]", fraction) != 1) return false;
    millis = std::atoi(fraction);
    for (size_t digits = std::strlen(fraction); digits < 3; ++digits) millis *= 10;
  }
  *ms = ((h * 60LL + m) * 60 + s) * 1000 + millis;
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
    if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    firstLine = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 7, "CHAPTER") != 0) continue;
    size_t digitsEnd = 7;
    while (digitsEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[digitsEnd]))) ++digitsEnd;
    if (digitsEnd == 7) continue;
    int number = std::stoi(line.substr(7, digitsEnd - 7));
    size_t equals = line.find('=', digitsEnd);
    if (equals == std::string::npos) continue;
    std::string key = line.substr(digitsEnd, equals - digitsEnd);
    std::string value = line.substr(equals + 1);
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
  for (const auto& [number, chapter] : byNumber)
    if (timed[number]) chapters.push_back(chapter);
  if (chapters.empty()) throw tools::ToolFailure("\"" + path + "\" lists no chapters");
  std::stable_sort(chapters.begin(), chapters.end(),
                   [](const Chapter& a, const Chapter& b) { return a.startMs < b.startMs; });
  return chapters;
}
