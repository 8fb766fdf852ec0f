/*
 * Plans copies for an xcopy-like source and destination, and moves no file itself. PlanCopies
 * splits the source into a folder and a name pattern, then matches the regular files there with
 * Match, which records what each "*" or "?" took. It builds each target name from the
 * destination's pattern with FillPattern. The copies come sorted by source name. A missing
 * destination folder, or a source that matches nothing, sets Plan::error instead.
 */
#include "runner/XcopyPlan.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace xcopy {
namespace {

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// Length of the UTF-8 character that starts at name[i] ("?" matches one character, not one byte).
size_t CharLength(std::string_view name, size_t i) {
  const auto lead = static_cast<unsigned char>(name[i]);
  // A lead byte of 0xC3 (as in "é") gives 2; a continuation byte standing alone counts as 1.
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut short at the end of name never reaches past it.
  return std::min(length, name.size() - i);
}

bool Match(std::string_view pattern, std::string_view name, std::vector<std::string>& captures) {
  if (pattern.empty()) return name.empty();
  const char p = pattern.front();
  if (p == '*') {
    // Shortest match first, so that the earlier of two stars takes as little as it can.
    for (size_t taken = 0; taken <= name.size(); ++taken) {
      // Captures are pushed in wildcard order and popped when a choice fails, so on success there
      // is one per wildcard. For example, "*_*.mp4" on "a_b_c.mp4" yields {"a", "b_c"}.
      captures.emplace_back(name.substr(0, taken));
      if (Match(pattern.substr(1), name.substr(taken), captures)) return true;
      captures.pop_back();
    }
    return false;
  }
  if (name.empty()) return false;
  if (p == '?') {
    const size_t length = CharLength(name, 0);
    captures.emplace_back(name.substr(0, length));
    if (Match(pattern.substr(1), name.substr(length), captures)) return true;
    captures.pop_back();
    return false;
  }
  // Literal characters compare byte by byte, so case counts.
  return p == name.front() && Match(pattern.substr(1), name.substr(1), captures);
}

}  // namespace

bool HasWildcards(std::string_view text) { return std::any_of(text.begin(), text.end(), IsWildcard); }

std::optional<std::vector<std::string>> MatchPattern(std::string_view pattern, std::string_view name) {
  std::vector<std::string> captures;
  if (!Match(pattern, name, captures)) return std::nullopt;
  return captures;
}

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& captures) {
  std::string name;
  size_t next = 0;
  for (const char c : pattern) {
    if (IsWildcard(c)) {
      // Wildcards beyond the captures add nothing. With {"a", "b_c"}, "x_*.mkv" gives "x_a.mkv".
      if (next < captures.size()) name += captures[next];
      ++next;
    } else {
      name += c;
    }
  }
  return name;
}

Plan PlanCopies(const std::string& source, const std::string& destination) {
  Plan plan;
  const fs::path sourcePath(source);
  fs::path sourceFolder = sourcePath.parent_path();
  // A bare name such as "a.mp4" has no parent, so the current folder is searched.
  if (sourceFolder.empty()) sourceFolder = ".";
  const std::string sourcePattern = sourcePath.filename().string();

  std::error_code error;
  fs::path targetFolder;
  std::string targetPattern;  // empty: keep the source's name
  // An existing folder keeps the source names. Otherwise the last part is a name or pattern for
  // each copy.
  if (fs::is_directory(destination, error)) {
    targetFolder = destination;
  } else {
    const fs::path destinationPath(destination);
    targetFolder = destinationPath.parent_path();
    if (targetFolder.empty()) targetFolder = ".";
    targetPattern = destinationPath.filename().string();
    if (!fs::is_directory(targetFolder, error)) {
      plan.error = "destination folder not found: " + targetFolder.string();
      return plan;
    }
  }

  std::vector<std::pair<std::string, std::vector<std::string>>> matches;
  if (HasWildcards(sourcePattern)) {
    // The error_code overloads throw nothing; an unreadable folder just ends the listing.
    for (fs::directory_iterator it(sourceFolder, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      const std::string name = it->path().filename().string();
      if (auto captures = MatchPattern(sourcePattern, name)) matches.emplace_back(name, std::move(*captures));
    }
  } else if (fs::is_regular_file(sourcePath, error)) {
    matches.emplace_back(sourcePattern, std::vector<std::string>{});
  }
  if (matches.empty()) {
    plan.error = "file not found: " + source;
    return plan;
  }
  std::sort(matches.begin(), matches.end());
  for (const auto& [name, captures] : matches) {
    // A fixed target name without wildcards is given to every match alike.
    const std::string targetName = targetPattern.empty()         ? name
                                   : HasWildcards(targetPattern) ? FillPattern(targetPattern, captures)
                                                                 : targetPattern;
    plan.copies.push_back({sourceFolder / name, targetFolder / targetName});
  }
  return plan;
}

}  // namespace xcopy
