#include "xcopy/XcopyPlan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace xcopy {
namespace {

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// Length of the UTF-8 character that starts at name[i] ("?" matches one character, not one byte).
size_t CharLength(std::string_view name, size_t i) {
  const auto lead = static_cast<unsigned char>(name[i]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, name.size() - i);
}

// `literal` wildcards at the pattern's start still match only themselves.
bool Match(std::string_view pattern, std::string_view name, std::vector<std::string>& captures, size_t literal) {
  if (pattern.empty()) return name.empty();
  const char p = pattern.front();
  if (IsWildcard(p) && literal > 0) {
    return !name.empty() && name.front() == p && Match(pattern.substr(1), name.substr(1), captures, literal - 1);
  }
  if (p == '*') {
    // Shortest match first, so that the earlier of two stars takes as little as it can.
    for (size_t taken = 0; taken <= name.size(); ++taken) {
      captures.emplace_back(name.substr(0, taken));
      if (Match(pattern.substr(1), name.substr(taken), captures, 0)) return true;
      captures.pop_back();
    }
    return false;
  }
  if (name.empty()) return false;
  if (p == '?') {
    const size_t length = CharLength(name, 0);
    captures.emplace_back(name.substr(0, length));
    if (Match(pattern.substr(1), name.substr(length), captures, 0)) return true;
    captures.pop_back();
    return false;
  }
  return p == name.front() && Match(pattern.substr(1), name.substr(1), captures, literal);
}

// Names one file whatever the path says: the path with links and dot segments resolved, and the inode where
// the file exists (a hard link reaches it under another name).
struct FileKey {
  std::string path;
  std::optional<std::pair<uintmax_t, uintmax_t>> inode;
};

FileKey KeyOf(const fs::path& path) {
  FileKey key;
  std::error_code error;
  key.path = fs::weakly_canonical(fs::absolute(path, error), error).string();
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) key.inode.emplace(info.st_dev, info.st_ino);
  return key;
}

// Why the copies cannot be made as planned: two onto one target, a target that is a file still to be copied
// (its own source included), or a target that is not a regular file. Empty when they can.
std::string CollisionIn(const std::vector<Copy>& copies) {
  std::map<std::string, size_t> sourcePaths;
  std::map<std::pair<uintmax_t, uintmax_t>, size_t> sourceInodes;
  for (size_t i = 0; i < copies.size(); ++i) {
    const FileKey key = KeyOf(copies[i].from);
    sourcePaths.emplace(key.path, i);
    if (key.inode) sourceInodes.emplace(*key.inode, i);
  }
  std::map<std::string, size_t> targetPaths;
  std::map<std::pair<uintmax_t, uintmax_t>, size_t> targetInodes;
  std::error_code error;
  for (size_t i = 0; i < copies.size(); ++i) {
    const fs::path& target = copies[i].to;
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      return "the target " + target.string() + " exists and is not a regular file";
    }
    const FileKey key = KeyOf(target);
    std::optional<size_t> source;
    if (auto found = sourcePaths.find(key.path); found != sourcePaths.end()) source = found->second;
    if (key.inode) {
      if (auto found = sourceInodes.find(*key.inode); found != sourceInodes.end()) source = found->second;
    }
    if (source) {
      return *source == i ? "cannot copy a file onto itself: " + target.string()
                          : "the target " + target.string() + " exists and is not replaced: it is also a file to copy";
    }
    std::optional<size_t> earlier;
    if (auto [at, added] = targetPaths.emplace(key.path, i); !added) earlier = at->second;
    if (key.inode) {
      if (auto [at, added] = targetInodes.emplace(*key.inode, i); !added) earlier = at->second;
    }
    if (earlier) {
      return "two files would be copied to " + target.string() + ": " + copies[*earlier].from.string() + " and " +
             copies[i].from.string() +
             (fs::exists(status) ? "; the existing " + target.string() + " is not replaced" : "");
    }
  }
  return {};
}

using Matches = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The regular files of the folder whose names match the pattern, with what the wildcards matched.
Matches Matching(const fs::path& folder, const std::string& pattern, size_t literal) {
  Matches matches;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (auto captures = MatchPattern(pattern, name, literal)) matches.emplace_back(name, std::move(*captures));
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// What the wildcards of a name that holds them itself stand for: themselves (the first `literal` capture nothing).
std::vector<std::string> ItselfAsCaptures(std::string_view name, size_t literal) {
  std::vector<std::string> captures;
  size_t seen = 0;
  for (const char c : name) {
    if (IsWildcard(c) && seen++ >= literal) captures.emplace_back(1, c);
  }
  return captures;
}

}  // namespace

bool HasWildcards(std::string_view text) { return std::any_of(text.begin(), text.end(), IsWildcard); }

size_t CountWildcards(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), IsWildcard));
}

std::optional<std::vector<std::string>> MatchPattern(std::string_view pattern, std::string_view name,
                                                     size_t literalWildcards) {
  std::vector<std::string> captures;
  if (!Match(pattern, name, captures, literalWildcards)) return std::nullopt;
  return captures;
}

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& captures) {
  std::string name;
  size_t next = 0;
  for (const char c : pattern) {
    if (IsWildcard(c)) {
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
  if (sourceFolder.empty()) sourceFolder = ".";
  const std::string sourcePattern = sourcePath.filename().string();

  std::error_code error;
  fs::path targetFolder;
  std::string targetPattern;  // empty: keep the source's name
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

  const size_t targetWildcards = CountWildcards(targetPattern);
  const size_t sourceWildcards = CountWildcards(sourcePattern);
  const size_t literal =
      targetWildcards > 0 && sourceWildcards > targetWildcards ? sourceWildcards - targetWildcards : 0;
  const auto copiesOf = [&](const Matches& matches) {
    std::vector<Copy> copies;
    for (const auto& [name, captures] : matches) {
      const std::string targetName = targetPattern.empty() ? name
                                     : targetWildcards > 0 ? FillPattern(targetPattern, captures)
                                                           : targetPattern;
      copies.push_back({sourceFolder / name, targetFolder / targetName});
    }
    return copies;
  };

  Matches matches;
  if (fs::is_regular_file(sourcePath, error)) {
    // The source names a file as it stands, "*" or "?" in its name or not: that file alone is copied.
    matches.emplace_back(sourcePattern, ItselfAsCaptures(sourcePattern, literal));
  } else if (sourceWildcards > literal) {
    matches = Matching(sourceFolder, sourcePattern, literal);
  } else if (fs::exists(sourcePath, error)) {
    plan.error = "not a regular file: " + source;
    return plan;
  }
  if (matches.empty()) {
    plan.error = "file not found: " + source;
    if (literal > 0) {
      // The surplus wildcards were taken as part of the name. Were they wildcards, would the copies collide?
      const std::string collision = CollisionIn(copiesOf(Matching(sourceFolder, sourcePattern, 0)));
      plan.error = collision.empty()
                       ? plan.error + " (its first " + std::to_string(literal) +
                             " \"*\" or \"?\" taken as part of the name, since " + destination + " has fewer wildcards)"
                       : collision + "; nothing copied (" + destination + " has fewer wildcards than " + source + ")";
    }
    return plan;
  }
  plan.copies = copiesOf(matches);
  plan.error = CollisionIn(plan.copies);
  if (!plan.error.empty()) plan.copies.clear();
  return plan;
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  if (!first || !second) return false;
  std::vector<char> left(1 << 16);
  std::vector<char> right(1 << 16);
  for (;;) {
    first.read(left.data(), static_cast<std::streamsize>(left.size()));
    second.read(right.data(), static_cast<std::streamsize>(right.size()));
    const std::streamsize got = first.gcount();
    if (got != second.gcount() || !std::equal(left.begin(), left.begin() + got, right.begin())) return false;
    if (first.bad() || second.bad()) return false;
    if (got < static_cast<std::streamsize>(left.size())) return first.eof() && second.eof();
  }
}

}  // namespace xcopy
