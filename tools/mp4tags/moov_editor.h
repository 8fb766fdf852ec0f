// Applies item-list edits to a movie box, keeping every other box byte for byte.
#pragma once

#include "mp4_box.h"
#include "tag_request.h"

#include <vector>

namespace mp4tags {

// `moov` is the whole movie box (header included). Returns the new movie box: moov/udta/meta/ilst edited, and
// created (with the 'mdir' handler) where missing; `moov` itself when the edits change nothing. Throws ToolFailure when
// the box structure is damaged.
Bytes EditMovieBox(const Bytes& moov, const std::vector<IlstEdit>& edits);

}  // namespace mp4tags
