#pragma once
// Opening the text files mp4box reads itself (TTXT documents, chapter lists).
#include <string>

// A descriptor open for reading on `path`, which must be a regular file: a folder, FIFO or device is refused
// with a clear tools::ToolFailure naming `kind` ("TTXT file"), and a FIFO never blocks the open.
int openTextInput(const std::string& path, const std::string& kind);

// The whole content of such a file.
std::string readTextInput(const std::string& path, const std::string& kind);
