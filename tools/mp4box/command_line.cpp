/*
 * Turns mp4box arguments into a CommandLine. parseCommandLine tries each argument against
 * -add/-cat, -rem, the value-option table and then the flag table, storing through pointers to
 * members; anything else is the single file. parseTrackId and parseSeconds check option value
 * strings afterwards.
 */
#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tool_failure.h"

namespace {

using Field = std::optional<std::string> CommandLine::*;

const std::map<std::string, Field>& valueOptions() {
  // Static, so the table is built once on first use; each entry names the field that the option's
  // value is written to.
  static const std::map<std::string, Field> options = {
      {"-out", &CommandLine::out},
      {"-splits", &CommandLine::splitSize},
      {"-split", &CommandLine::splitDuration},
      {"-splitx", &CommandLine::splitRange},
      {"-single", &CommandLine::single},
      {"-avi", &CommandLine::avi},
      {"-raw", &CommandLine::raw},
      {"-srt", &CommandLine::srt},
      {"-ttxt", &CommandLine::ttxt},
      {"-aviraw", &CommandLine::aviRaw},
      {"-fps", &CommandLine::fps},
      {"-delay", &CommandLine::delay},
      {"-chap", &CommandLine::chapters},
      {"-par", &CommandLine::par},
  };
  return options;
}

const std::map<std::string, bool CommandLine::*>& flagOptions() {
  static const std::map<std::string, bool CommandLine::*> options = {
      {"-force-cat", &CommandLine::forceCat},
      {"-hint", &CommandLine::hint},
      {"-unhint", &CommandLine::unhint},
      {"-3gp", &CommandLine::threeGpp},
  };
  return options;
}

}  // namespace

bool CommandLine::hasCat() const {
  for (const Input& input : inputs)
    if (input.isCat) return true;
  return false;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // A value option given twice keeps the later value; only -add, -cat and -rem collect every
  // occurrence. A lone "-" is not an option and is taken as the file.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument carries nothing (a caller's empty text box); MP4Box skips it too.
    if (arg.empty()) continue;
    // A frame rate may be empty: the caller passes MediaInfo's answer as it is, and that may be nothing.
    const bool mayBeEmpty = arg == "-fps";
    auto valueOf = [&]() -> const std::string& {
      // A value missing at the end, or an empty value for any option but -fps, throws; otherwise i
      // moves past the value so the loop does not read it again as an argument.
      if (i + 1 >= args.size() || (args[i + 1].empty() && !mayBeEmpty))
        throw tools::ToolFailure("option " + arg + " needs a value");
      return args[++i];
    };
    if (arg == "-add" || arg == "-cat") {
      line.inputs.push_back({valueOf(), arg == "-cat"});
    } else if (arg == "-rem") {
      line.removals.push_back(valueOf());
    } else if (auto value = valueOptions().find(arg); value != valueOptions().end()) {
      line.*(value->second) = valueOf();
    } else if (auto flag = flagOptions().find(arg); flag != flagOptions().end()) {
      line.*(flag->second) = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw tools::ToolFailure("unknown option " + arg);
    } else if (line.file.empty()) {
      line.file = arg;
    } else {
      throw tools::ToolFailure("more than one file given: \"" + line.file + "\" and \"" + arg + "\"");
    }
  }
  // Options alone are not enough: a file is required even when only flags were given.
  if (line.file.empty()) throw tools::ToolFailure("no file given");
  return line;
}

int parseTrackId(const std::string& text, const std::string& option) {
  char* end = nullptr;
  // errno is cleared first so that an out-of-range result from strtol is caught; "12x" fails on
  // end, and ids run from 1 to 0xFFFFFF.
  errno = 0;
  long id = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || id <= 0 || id > 0xFFFFFF)
    throw tools::ToolFailure(option + ": \"" + text + "\" is not a track id");
  return static_cast<int>(id);
}

double parseSeconds(const std::string& text, const std::string& option) {
  char* end = nullptr;
  // strtod also accepts forms such as "1e3"; infinity, NaN and negative values throw.
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0)
    throw tools::ToolFailure(option + ": \"" + text + "\" is not a number of seconds");
  return value;
}
