#include "media_kit.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;

RunResult runProgram(const std::vector<std::string>& argv, long fileSizeLimit) {
  char outName[] = "/tmp/mp4box-test-out-XXXXXX";
  char errName[] = "/tmp/mp4box-test-err-XXXXXX";
  int outFd = mkstemp(outName);
  int errFd = mkstemp(errName);
  RunResult result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    if (fileSizeLimit > 0) {
      struct rlimit limit {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(outFd);
  close(errFd);
  result.out = readFile(outName);
  result.err = readFile(errName);
  unlink(outName);
  unlink(errName);
  return result;
}

RunResult mp4box(const std::vector<std::string>& args, long fileSizeLimit) {
  std::vector<std::string> argv{MP4BOX_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, fileSizeLimit);
}

TempFolder::TempFolder() {
  std::string base = fs::temp_directory_path().string() + "/mp4box-test-XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  path_ = mkdtemp(name.data());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string& videoEncoder() {
  static const std::string encoder =
      runProgram({"ffmpeg", "-hide_banner", "-encoders"}).out.find("libx264") != std::string::npos ? "libx264"
                                                                                                  : "mpeg4";
  return encoder;
}

void makeClip(const std::string& path, const Clip& clip) {
  std::string seconds = std::to_string(clip.seconds);
  std::vector<std::string> args{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=" + clip.size + ":rate=" + std::to_string(clip.fps) + ":duration=" + seconds};
  int inputs = 1;
  if (clip.audio) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + seconds});
    ++inputs;
  }
  int subtitleInput = -1, chapterInput = -1;
  if (clip.subtitles) {
    std::string srt = path + ".cues.srt";
    writeFile(srt, "1\r\n00:00:00,500 --> 00:00:01,500\r\nHello\r\n\r\n2\r\n00:00:02,000 --> 00:00:02,800\r\nWorld\r\n\r\n");
    args.insert(args.end(), {"-i", srt});
    subtitleInput = inputs++;
  }
  if (clip.chapters) {
    std::string meta = path + ".chapters.txt";
    writeFile(meta, ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Intro\n"
                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=3000\ntitle=Main\n");
    args.insert(args.end(), {"-i", meta});
    chapterInput = inputs++;
  }
  for (int i = 0; i < inputs; ++i) {
    if (i == chapterInput) continue;
    args.insert(args.end(), {"-map", std::to_string(i)});
  }
  if (chapterInput >= 0) args.insert(args.end(), {"-map_chapters", std::to_string(chapterInput)});
  args.insert(args.end(), {"-c:v", videoEncoder(), "-pix_fmt", "yuv420p", "-g", std::to_string(clip.gop)});
  if (videoEncoder() == "libx264") args.insert(args.end(), {"-preset", "ultrafast", "-bf", "2"});
  if (clip.audio) args.insert(args.end(), {"-c:a", clip.audioCodec});
  if (subtitleInput >= 0) args.insert(args.end(), {"-c:s", "mov_text"});
  std::istringstream extra(clip.extraArgs);
  for (std::string word; extra >> word;) args.push_back(word);
  args.push_back(path);
  RunResult made = runProgram(args);
  ASSERT_EQ(made.exitCode, 0) << made.err;
}

std::string mediaInfo(const std::string& file, const std::string& inform) {
  std::string out = runProgram({"mediainfo", "--Inform=" + inform, file}).out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

double mediaNumber(const std::string& file, const std::string& inform) {
  std::string text = mediaInfo(file, inform);
  return text.empty() ? -1 : std::atof(text.c_str());
}

std::string decodeErrors(const std::string& file) {
  // The encoder clock follows the file's own, so that a change of frame rate inside it is no error.
  RunResult decoded = runProgram({"ffmpeg", "-v", "error", "-i", file, "-enc_time_base", "-1", "-f", "null", "-"});
  return decoded.err + (decoded.exitCode == 0 ? "" : "exit " + std::to_string(decoded.exitCode));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool exists(const std::string& path) { return fs::exists(path); }

long fileSize(const std::string& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<long>(size);
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string testName(const std::string& text) {
  std::string name;
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}
