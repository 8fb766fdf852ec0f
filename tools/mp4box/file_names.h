#pragma once
// Names of the files mp4box derives from a source, and the muxer an output name asks for.
#include <string>

// Path helpers for names derived from a source: "dir/name.ext" -> "dir/name" and "ext".
std::string pathStem(const std::string& path);
std::string pathExtension(const std::string& path);  // lower case, no dot
bool fileExists(const std::string& path);

// The muxer for an output name: "3gp" and "mov" by extension, "mp4" otherwise.
const char* muxerFor(const std::string& path);
