/*
 * Runs programs through fork and exec, with standard output and error sent to unlinked temporary
 * files that are read back after the child exits. RunTool and the ffmpeg, mediainfo and ffprobe
 * helpers all go through RunProgram. FailedWithOneLine hands standard error to ReadToolErrorText
 * and then checks the failure form. ScratchDir makes a uniquely named folder and removes it with
 * its contents when destroyed. The clip makers build ffmpeg command lines from lavfi test sources.
 */
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tooltest {
namespace {

// Reading starts at offset 0 because the child's writes moved the offset, which is shared through
// dup2. Reading stops at end of file or on an error.
std::string Slurp(int fd) {
  std::string text;
  char buffer[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// The name is removed at once, so the file lives only as long as its descriptor and leaves nothing
// behind in /tmp.
int AnonymousFile() {
  char name[] = "/tmp/tooltest-out-XXXXXX";
  const int fd = ::mkstemp(name);
  ::unlink(name);
  return fd;
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  const int out_fd = AnonymousFile();
  const int err_fd = AnonymousFile();
  // In the child, output goes to the two files, input comes from /dev/null, the limit and
  // environment are applied, and then the program is executed.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    // With /dev/null as standard input, a program that reads input gets end of file instead of
    // waiting on the test's input.
    const int null_in = ::open("/dev/null", O_RDONLY);
    ::dup2(null_in, 0);
    if (options.file_size_limit >= 0) {
      // Soft and hard limits are equal, so the child cannot raise the limit. A write past it
      // raises SIGXFSZ, which by default ends the child and is reported below as 128 plus that
      // signal.
      rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.clear_path) ::unsetenv("PATH");
    // putenv keeps the given pointer. The strings stay alive here because the child only goes on
    // to exec.
    for (const std::string& entry : options.env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  RunResult result;
  int status = 0;
  // waitpid is retried when a signal interrupts it, so the status is always that of the finished
  // child.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gets 128 plus its number, as shells report it: SIGKILL (9) gives
  // 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(out_fd);
  result.err = Slurp(err_fd);
  ::close(out_fd);
  ::close(err_fd);
  return result;
}

std::string Tool(const std::string& name) { return std::string(TOOLS_DIR) + "/" + name; }

RunResult RunTool(const std::string& name, const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> argv = {Tool(name)};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, options);
}

::testing::AssertionResult FailedWithOneLine(const RunResult& r) {
  // Exit code 0 fails the assertion, since every case checked here is a tool that must fail.
  if (r.exit_code == 0) return ::testing::AssertionFailure() << "exit code 0; stderr: " << r.err;
  const ToolErrorText text = ReadToolErrorText(r.err);
  if (!text.fault.empty()) return ::testing::AssertionFailure() << text.fault << " in stderr: " << r.err;
  // Exactly one non-record line is allowed, and it must be the last thing written.
  if (text.lines.size() != 1 || !text.endsWithLine) {
    return ::testing::AssertionFailure() << "stderr is not one line after any progress records: " << r.err;
  }
  return ::testing::AssertionSuccess();
}

ScratchDir::ScratchDir() {
  std::random_device rd;
  for (;;) {
    // create_directory returns false when the random name already exists, so the loop tries
    // another name until it makes a new folder.
    path_ = std::filesystem::temp_directory_path() / ("tooltest-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  // Only file names are kept, sorted so comparisons do not depend on directory order.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void Ffmpeg(const std::vector<std::string>& args) {
  // -nostdin keeps ffmpeg off the terminal, and -y overwrites an existing output without asking.
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  const RunResult r = RunProgram(argv);
  ASSERT_EQ(r.exit_code, 0) << "ffmpeg failed: " << r.err;
}

namespace {

std::vector<std::string> VideoCodecArgs(int b_frames) {
  // With B-frames, b-adapt=0 turns off x264's adaptive choice so the requested count is used. With
  // none, bframes=0 turns them off in x264 too.
  return {"-c:v",         "libx264",
          "-preset",      "ultrafast",
          "-pix_fmt",     "yuv420p",
          "-bf",          std::to_string(b_frames),
          "-x264-params", b_frames > 0 ? "b-adapt=0" : "bframes=0"};
}

}  // namespace

void MakeClip(const std::string& path, const ClipSpec& recipe) {
  const std::string seconds = std::to_string(recipe.seconds);
  std::vector<std::string> args = {"-f", "lavfi", "-i",
                                   "testsrc=size=96x64:rate=" + std::to_string(recipe.fps) + ":d=" + seconds};
  if (recipe.audio) args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:d=" + seconds});
  const auto video = VideoCodecArgs(recipe.b_frames);
  args.insert(args.end(), video.begin(), video.end());
  if (recipe.audio) args.insert(args.end(), {"-c:a", "aac", "-b:a", "32k"});
  if (recipe.fast_start) args.insert(args.end(), {"-movflags", "+faststart"});
  args.push_back(path);
  Ffmpeg(args);
}

void MakeVariableRateClip(const std::string& path, int first_fps, int second_fps, int b_frames) {
  // Two parts of different rates joined by the concat filter keep their own frame times.
  const std::string graph = "testsrc=size=96x64:rate=" + std::to_string(first_fps) +
                            ":d=1[a];testsrc=size=96x64:rate=" + std::to_string(second_fps) +
                            ":d=1[b];[a][b]concat=n=2:v=1:a=0[v];sine=d=2[s]";
  // -fps_mode vfr passes the frames on with their own times, and the track timescale is fixed. The
  // two 1 s video parts match the 2 s tone.
  std::vector<std::string> args = {"-filter_complex",        graph,  "-map", "[v]", "-map", "[s]", "-fps_mode", "vfr",
                                   "-video_track_timescale", "12000"};
  const auto video = VideoCodecArgs(b_frames);
  args.insert(args.end(), video.begin(), video.end());
  args.insert(args.end(), {"-c:a", "aac", "-b:a", "32k", path});
  Ffmpeg(args);
}

std::string MediaInfo(const std::string& inform, const std::string& file) {
  RunResult r = RunProgram({"mediainfo", "--Inform=" + inform, file});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r.out;
}

std::string Probe(const std::string& entries, const std::string& file, const std::string& select) {
  std::vector<std::string> argv = {"ffprobe", "-v", "error"};
  if (!select.empty()) argv.insert(argv.end(), {"-select_streams", select});
  argv.insert(argv.end(), {"-show_entries", entries, "-of", "default=nw=1:nk=1", file});
  RunResult r = RunProgram(argv);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Only one final line feed is removed; line breaks between several values remain.
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

std::string DecodeErrors(const std::string& file) {
  // Frames keep their own times: the command line tool would otherwise re-time a variable-rate track to the
  // rate its stream header claims, and complain about its own rounding.
  const RunResult r = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file, "-enc_time_base", "-1", "-fps_mode",
                                  "passthrough", "-f", "null", "-"});
  // A non-zero exit N adds "exit N" after whatever ffmpeg printed, so a failure with no message
  // still gives a non-empty result.
  return r.err + (r.exit_code == 0 ? "" : "exit " + std::to_string(r.exit_code));
}

std::string ReadFile(const std::string& path) {
  // Read errors are not reported: a file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

long FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long>(size);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A CR before each LF is dropped, and a last line without an LF is still returned. Empty text
    // gives no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tooltest
