#include "tool_failure.h"

#include "atomic_output.h"
#include "progress.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

namespace tools {

int RunTool(const char* tool_name, int (*body)(int argc, char** argv), int argc, char** argv) {
  // A file-size limit must surface as a write error (and a clean-up), not kill the process.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveTemporaryOutputsOnSignal();
  try {
    return body(argc, argv);
  } catch (const std::bad_alloc&) {
    EndProgressLine();
    std::fprintf(stderr, "%s: out of memory\n", tool_name);
  } catch (const std::exception& e) {
    EndProgressLine();  // the message is the last line, one of its own, whatever bar stood before it
    std::fprintf(stderr, "%s: %s\n", tool_name, e.what());
  }
  return 1;
}

}  // namespace tools
