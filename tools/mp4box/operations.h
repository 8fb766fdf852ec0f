#pragma once
// One function per job that the command line asks for. Each throws tools::ToolFailure on failure and leaves no output
// behind; outputs appear under their final names only when the whole job succeeded.
#include "command_line.h"

// -splits <kb>, -split <seconds>, -splitx <start>:<end>: pieces named <nameBase>_..., which is the source
// without its extension (pieces beside the source) or, given -out, that name without its extension.
void splitBySize(const std::string& source, const std::string& kilobytes, const std::string& nameBase);
void splitByDuration(const std::string& source, const std::string& seconds, const std::string& nameBase);
void splitRange(const std::string& source, const std::string& range, const std::string& nameBase);

// -cat / -force-cat: the inputs one after another in `output`.
void concatenate(const std::vector<std::string>& inputs, const std::string& output, bool force);

// -rem, -single, -avi, -raw, -aviraw: tracks taken out of or left out of a file.
// -rem may name several tracks; the tracks kept keep their ids.
void removeTracks(const std::string& source, const std::vector<std::string>& ids, const std::string& output);
void singleTrack(const std::string& source, const std::string& id, const std::string& outputBase);
void aviTrack(const std::string& source, const std::string& id, const std::string& outputBase);
// -raw writes <nameBase>_track<id>.<ext>, nameBase as for the pieces of a split.
void rawTrack(const std::string& source, const std::string& id, const std::string& nameBase);
void aviRawTrack(const std::string& source, const std::string& kind, const std::string& output);

// -srt, -ttxt: a text track as SubRip or as a TTXT document.
void exportText(const std::string& source, const std::string& id, const std::string& output, bool ttxt);

// -fps/-add/-delay/-chap: builds or changes `target` in place.
struct MuxRequest {
  std::optional<std::string> fps;
  std::vector<std::string> adds;
  std::optional<std::string> delay;
  std::optional<std::string> chapters;
};
void mux(const std::string& target, const MuxRequest& request);

// -par, -hint, -unhint, -3gp: a converted copy of the source.
struct ConvertRequest {
  std::optional<std::string> par;
  bool hint = false;
  bool unhint = false;
  bool threeGpp = false;
};
void convert(const std::string& source, const ConvertRequest& request, const std::string& output);
