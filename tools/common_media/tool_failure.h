// How a tool reports failure: one line on standard error, a non-zero exit code.
#pragma once

#include <stdexcept>
#include <string>

namespace tools {

// Thrown anywhere inside a tool; main() turns it into the one-line report.
class ToolFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs body(); on ToolFailure (or any other exception) prints "<tool>: <message>" on stderr and returns 1.
// Before that it ignores SIGXFSZ, so that a file-size limit ends in a write error and a clean-up, and makes
// SIGINT, SIGTERM and SIGHUP remove the temporary outputs.
int RunTool(const char* tool_name, int (*body)(int argc, char** argv), int argc, char** argv);

}  // namespace tools
