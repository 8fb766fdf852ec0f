#pragma once
// The options of an mp4box command line, parsed the way MP4Box reads them: options with their values in any
// order, and one file that the options work on.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::string file;                // the file the options work on (source, or the MP4 being built)
  std::optional<std::string> out;  // -out <name>

  std::optional<std::string> splitSize;      // -splits <kb>
  std::optional<std::string> splitDuration;  // -split <seconds>
  std::optional<std::string> splitRange;     // -splitx <start>:<end>

  // -add and -cat in command-line order; `true` marks a -cat.
  struct Input {
    std::string path;
    bool isCat = false;
  };
  std::vector<Input> inputs;
  bool forceCat = false;  // -force-cat

  std::vector<std::string> removals;  // -rem <id>, may be repeated
  std::optional<std::string> single;  // -single <id>
  std::optional<std::string> avi;     // -avi <id>
  std::optional<std::string> raw;     // -raw <id>
  std::optional<std::string> srt;     // -srt <id>
  std::optional<std::string> ttxt;    // -ttxt <id>
  std::optional<std::string> aviRaw;  // -aviraw video|audio

  std::optional<std::string> fps;       // -fps <rate>
  std::optional<std::string> delay;     // -delay <id>=<ms>
  std::optional<std::string> chapters;  // -chap <file>
  std::optional<std::string> par;       // -par <id>=<w>:<h>
  bool hint = false;                    // -hint
  bool unhint = false;                  // -unhint
  bool threeGpp = false;                // -3gp

  bool hasCat() const;
};

// Throws tools::ToolFailure for an unknown option, a missing value or a missing file.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Number parsing shared by the operations; each throws tools::ToolFailure naming the option on bad input.
int parseTrackId(const std::string& text, const std::string& option);
double parseSeconds(const std::string& text, const std::string& option);
