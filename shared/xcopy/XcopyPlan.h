#pragma once
// The naming rules of the xcopy tool, shared by the tool itself and by MoveWithXcopy, which must
// know where each copy went before it deletes anything. Plain C++ (no Qt): the tool links it too.
//
// Source: a path whose last component may hold "*" and "?". Destination: an existing folder (names
// are kept), or a path whose last component is a pattern: each wildcard of it is filled, in order,
// by what the source's wildcard at the same place matched ("a_*.mp4" to "0FG*.mp4" turns
// "a_001.mp4" into "0FG001.mp4"). Names are matched case-sensitively; "?" matches one character.
//
// Callers build the source pattern from a real file name ("<stem>_*.mp4"), and on this platform a name may hold
// "*" or "?" itself. Each wildcard of the destination takes one of the source, so when the source has more
// wildcards than the destination, the surplus ones at its start belong to the name and match only themselves.
// And a source that names an existing file as it stands is that file alone, whatever its name holds.
//
// A plan that would write one target twice, or write over a file it has still to copy (or over a FIFO, device or
// folder), is refused as a whole, before anything is copied.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xcopy {

bool HasWildcards(std::string_view text);

size_t CountWildcards(std::string_view text);

// What each wildcard of the pattern matched, or nothing when the name does not match. The first
// `literalWildcards` wildcard characters of the pattern match only themselves and capture nothing.
std::optional<std::vector<std::string>> MatchPattern(std::string_view pattern, std::string_view name,
                                                     size_t literalWildcards = 0);

// The pattern with its wildcards replaced, in order, by the captures (missing ones are empty).
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& captures);

struct Copy {
  std::filesystem::path from;
  std::filesystem::path to;
};

struct Plan {
  std::vector<Copy> copies;  // in name order
  std::string error;         // non-empty when the plan cannot be made (no folder, nothing matches)
};

// Every regular file matching the source, paired with the path of its copy.
Plan PlanCopies(const std::string& source, const std::string& destination);

// True when both files can be read and hold the same bytes: what a move checks before it deletes a source.
bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace xcopy
