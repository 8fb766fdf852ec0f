#pragma once
// TTXT documents (the XML form of a 3GPP text track) read as cues with a streaming XML parser.
#include <string>
#include <vector>

#include "text_track.h"

// The cues of a TTXT file: each TextSample starts a text that lasts until the next sample; an empty sample
// ends it. Throws tools::ToolFailure naming the file (and the line, for XML errors) when it cannot be read.
std::vector<Cue> readTtxt(const std::string& path);
