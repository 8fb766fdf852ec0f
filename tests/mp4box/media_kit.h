#pragma once
// Test kit: a private folder per test, programs run without a shell, media made by ffmpeg and facts read
// back with mediainfo.
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program (searched on PATH) with these arguments; fileSizeLimit > 0 caps the size of files it writes.
RunResult runProgram(const std::vector<std::string>& argv, long fileSizeLimit = 0);
// Runs the mp4box under test.
RunResult mp4box(const std::vector<std::string>& args, long fileSizeLimit = 0);

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the files in the folder, sorted (hidden ones included).
  std::vector<std::string> files() const;

 private:
  std::string path_;
};

struct Clip {
  double seconds = 4;
  int fps = 25;
  std::string size = "160x120";
  int gop = 25;               // keyframe interval in frames
  bool audio = true;
  std::string audioCodec = "aac";
  bool subtitles = false;     // two SubRip cues stored as a text track
  bool chapters = false;      // "Intro" at 0 and "Main" at 1.5 s
  std::string extraArgs;      // output options, split on spaces
};

// Writes the clip to `path` (container from the extension); fails the test on error.
void makeClip(const std::string& path, const Clip& clip = {});
// The video encoder used: libx264 where ffmpeg has it, mpeg4 otherwise.
const std::string& videoEncoder();

// mediainfo --Inform=<inform> <file>, without the trailing line end.
std::string mediaInfo(const std::string& file, const std::string& inform);
double mediaNumber(const std::string& file, const std::string& inform);
// What ffmpeg reports while decoding the whole file; empty for a clean file.
std::string decodeErrors(const std::string& file);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool exists(const std::string& path);
long fileSize(const std::string& path);
int lineCount(const std::string& text);

// A test name made of letters, digits and underscores.
std::string testName(const std::string& text);
