// What a tool wrote on standard error, taken apart into progress records and other lines. A record is
//   "<Phase>: |<20 characters of '=' then ' '>| (NN/100)"
// ended by a carriage return while its phase goes on, and by a line feed after the phase's (100/100).
#pragma once

#include <string>
#include <vector>

namespace tooltest {

struct ProgressPhase {
  std::string name;
  std::vector<int> percents;  // as written
  bool finished = false;      // its last record was (100/100), ended by a line feed
};

struct ToolErrorText {
  std::vector<ProgressPhase> phases;
  std::vector<std::string> lines;  // the lines that are not progress records, in order
  bool endsWithLine = false;       // the text's last line is lines.back(), ended by a line feed
  std::string fault;               // the first way the text breaks the form above; empty when it keeps it
};

// Faults: a record that does not parse or whose bar does not match its percent, a percent lower than the one
// before in its phase, a record ended by the wrong line end, a phase that begins while another's bar is open,
// a line that starts on an open bar (a bar is ended by a line feed alone when the tool fails), an empty line,
// and text after the last line end.
ToolErrorText ReadToolErrorText(const std::string& err);

}  // namespace tooltest
