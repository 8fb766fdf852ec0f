#pragma once
// The mp4box tests' own pieces on top of the shared tool test support: running the mp4box under test, the
// clips it is tried on, and small readings of mediainfo's answers.
#include <string>
#include <vector>

#include "tool_test_support.h"

using namespace tooltest;

// Runs the mp4box under test; fileSizeLimit > 0 caps the size of files it writes.
RunResult mp4box(const std::vector<std::string>& args, long fileSizeLimit = 0);

struct Clip {
  double seconds = 4;
  int fps = 25;
  std::string size = "160x120";
  int gop = 25;  // keyframe interval in frames
  bool audio = true;
  std::string audioCodec = "aac";
  bool subtitles = false;  // SubRip cues stored as a text track
  std::string cues;        // those cues; empty: "Hello" 0.5-1.5 s and "World" 2.0-2.8 s
  std::string metadata;    // file tags, "key=value" separated by spaces
  bool chapters = false;   // "Intro" at 0 and "Main" at 1.5 s
  std::string extraArgs;   // output options, split on spaces
};

// Writes the clip to `path` (container from the extension); fails the test on error.
void makeClip(const std::string& path, const Clip& clip = {});
// The video encoder used: libx264 where ffmpeg has it, mpeg4 otherwise.
const std::string& videoEncoder();

// mediainfo's answer as a number; -1 when it gives none.
double mediaNumber(const std::string& file, const std::string& inform);
int lineCount(const std::string& text);

// A test name made of letters, digits and underscores.
std::string testName(const std::string& text);
