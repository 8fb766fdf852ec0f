#pragma once
// Timed text: MP4 text tracks (3GPP timed text) read as cues and written as SubRip or TTXT, and subtitle
// files (SubRip, TTXT, MicroDVD, ASS) read as cues and stored as an MP4 text track.
#include <string>
#include <vector>

#include "packet_sources.h"

struct Cue {
  int64_t startMs = 0;
  int64_t endMs = 0;
  std::string text;  // lines separated by '\n'
};

// A text file that -add imports as a text track (by its extension).
bool isSubtitleFile(const std::string& path);
// The cues of a subtitle file; throws tools::ToolFailure when it cannot be read.
std::vector<Cue> readSubtitleFile(const std::string& path);

// The cues as a 3GPP timed-text track (overlaps trimmed, same-time cues joined).
class CueSource : public PacketSource {
 public:
  explicit CueSource(std::vector<Cue> cues);
  void addStreams(tools::OutputFile& out) override;
  bool next(AVPacket* pkt, AVRational* timeBase) override;

 private:
  std::vector<Cue> cues_;
  size_t next_ = 0;
  int outIndex_ = -1;
};

// Document texts for a list of cues.
std::string srtDocument(const std::vector<Cue>& cues);
std::string ttxtDocument(const std::vector<Cue>& cues, int width, int height);
