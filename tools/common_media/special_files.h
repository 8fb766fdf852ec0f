// Inputs and outputs that are not regular files: FIFOs, devices, sockets and folders.
#pragma once

#include <string>

namespace tools {

// Opens `path` with `flags` (O_RDONLY or O_RDWR) and returns the descriptor (close-on-exec, blocking), or throws
// ToolFailure naming `what` ("the timecode file"; empty for a plain quoted path) when the path is not a regular
// file. The open itself never blocks: a FIFO without a writer would otherwise keep it waiting for ever.
int OpenRegularFile(const std::string& path, int flags, const std::string& what = "");

// Decides how an output at `path` is written. Returns false when nothing, or a regular file, stands there: the
// output goes through a temporary and a rename. Returns true for a FIFO or a device, which must be written
// directly and never be replaced or removed; `keep_open` then receives a write descriptor that the caller keeps
// open until the output is complete, so that the program reading a FIFO does not see its end early. Throws
// ToolFailure for a folder, a socket, or a FIFO that no program reads (the write would wait for ever).
bool IsDirectOutput(const std::string& path, int& keep_open);

}  // namespace tools
