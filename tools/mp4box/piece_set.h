#pragma once
// The pieces of one split, which appear under their names all together or not at all.
#include <memory>
#include <vector>

#include "media_file.h"

class PieceSet {
 public:
  // A finished piece, not yet under its name.
  void add(std::unique_ptr<tools::OutputFile> piece);
  // Moves every piece to its name. Refuses before moving any when a name is taken by something that is not a
  // file (a folder, a device); when a move fails anyway, removes the pieces already moved and throws.
  void commitAll();

 private:
  std::vector<std::unique_ptr<tools::OutputFile>> pieces_;
};
