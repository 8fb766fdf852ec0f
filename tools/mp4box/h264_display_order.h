#pragma once
// The display order of a raw H.264 stream worked out from its slice headers, without decoding a picture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress.h"

// Display position of every picture of the Annex B stream in `path`, in decode order: pictures are counted as
// FFmpeg's H.264 parser cuts the stream into packets, and ordered by their picture order count (from the
// SPS's and slice header's fields) within each run that starts at an IDR picture or a memory reset. Empty
// (std::nullopt) when the stream holds something this reading does not follow (field pictures, slice
// groups, redundant or partitioned slices, damaged headers); the caller then decodes instead. The bytes read
// count toward `progress`.
std::optional<std::vector<int64_t>> H264DisplayOrder(const std::string& path, tools::Progress& progress);
