#pragma once
// Moves that need no copy. Where a file and its target are on one file system, a rename moves it
// without writing a byte, so a split of 4 GB needs neither 4 GB more of free space nor the time to
// write and compare them. A rename never replaces a file at its target.

#include "xcopy/XcopyPlan.h"

#include <string>
#include <vector>

namespace tessello {

struct RenameOutcome {
  std::vector<xcopy::Copy> left;  // not renamed: the target is on another file system, or renames fail there
  std::string error;              // the move must stop here (the target exists, no permission, ...)
};

// Renames the planned moves in order; stops at the first one that fails for a reason a copy would not
// mend. Every file is then either still at its source or at its target, whole.
RenameOutcome MoveByRename(const std::vector<xcopy::Copy>& moves);

}  // namespace tessello
