// Decides where a rewritten movie box goes without moving any media data.
#pragma once

#include "journaled_patch.h"
#include "mp4_box.h"

#include <vector>

namespace mp4tags {

// `top` are the file's top-level boxes, `moov_index` the movie box among them, `new_moov` its new bytes.
//  - movie box at the end (only free space after it): it is rewritten there and the file's length follows it;
//  - otherwise, when it fits into its old place plus the free boxes right behind it: rewritten in place, the
//    rest of the place becomes a 'free' box (only its header is written);
//  - otherwise the new movie box is appended to the file and the old place becomes a 'free' box, in an order that
//    leaves a playable file after every step; a fragmented
//    file (movie fragments follow the movie box) is refused instead, since its movie box must stay in front.
// The media data never moves, so chunk offsets stay valid in every case.
FileChange PlanMovieBoxChange(const std::vector<BoxSpan>& top, std::size_t moov_index, const Bytes& new_moov,
                              std::uint64_t file_size);

}  // namespace mp4tags
