// Helpers for the tests of the tool programs: running programs without a shell, scratch folders, media made
// by ffmpeg and read back with mediainfo, ffprobe and a full decode.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress_records.h"

namespace tooltest {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct RunOptions {
  long long file_size_limit = -1;  // RLIMIT_FSIZE in bytes for the child, -1 for none
  std::vector<std::string> env;    // extra NAME=value entries
  bool clear_path = false;         // start with PATH unset (after `env` is applied it may be set again)
};

// Runs argv[0] (searched on PATH) with the arguments, waits, returns the exit code and both outputs.
RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// Path of a tool in the program folder's TOOLS directory.
std::string Tool(const std::string& name);

// Runs the tool of that name from TOOLS with the arguments.
RunResult RunTool(const std::string& name, const std::vector<std::string>& args, const RunOptions& options = {});

// How every tool fails: a non-zero exit and exactly one line on standard error besides the progress records
// of the work done before the failure, and that line last (see progress_records.h).
::testing::AssertionResult FailedWithOneLine(const RunResult& r);

// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }
  // File names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// Runs ffmpeg with "-v error -y" and the given arguments; fails the test when it fails.
void Ffmpeg(const std::vector<std::string>& args);

// How a generated test clip is made.
struct ClipSpec {
  int seconds = 1;
  int fps = 25;
  int b_frames = 0;
  bool audio = true;
  bool fast_start = false;  // movie box in front of the media data
};
// An MP4 (H.264 + optional AAC) at `path`.
void MakeClip(const std::string& path, const ClipSpec& recipe);
// An MP4 whose video changes frame rate: `first_fps` for 1 s, then `second_fps` for 1 s (audio alongside).
void MakeVariableRateClip(const std::string& path, int first_fps, int second_fps, int b_frames);

// MediaInfo's answer to an --Inform template, without the trailing line feed.
std::string MediaInfo(const std::string& inform, const std::string& file);
// ffprobe's value of one entry, e.g. ("format_tags=comment") or ("stream=codec_name") for stream `select`.
std::string Probe(const std::string& entries, const std::string& file, const std::string& select = "");
// What ffmpeg reports while decoding every stream of the whole file; empty for a clean file.
std::string DecodeErrors(const std::string& file);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);
long FileSize(const std::string& path);                   // -1 when there is no such file
std::vector<std::string> Lines(const std::string& text);  // split at LF, CR removed

}  // namespace tooltest
