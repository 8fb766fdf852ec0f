#pragma once
// How a tool run ended, as a job needs to know it: the exit status and the tool's own last words.

#include <QString>

namespace tessello {

struct ToolExit {
  int exitCode = 0;   // the exit status; 128 + n when signal n ended the tool
  QString errorLine;  // the last non-empty line the tool wrote to standard error, when it was kept

  bool Succeeded() const { return exitCode == 0; }
};

}  // namespace tessello
