#include "atomic_output.h"

#include "special_files.h"
#include "tool_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace tools {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Temporary outputs not yet committed, removed if the process is ended by a signal. Plain atomic slots, so the
// handler needs neither locks nor allocation.
constexpr std::size_t kTrackedTemps = 4096;
std::atomic<const char*> tracked_temps[kTrackedTemps];

void Track(const char* path, bool add) {
  for (auto& slot : tracked_temps) {
    const char* expected = add ? nullptr : path;
    if (slot.compare_exchange_strong(expected, add ? path : nullptr)) return;
  }
}

void RemoveTempsAndDie(int signal) {
  for (auto& slot : tracked_temps) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return;  // a new file cannot be an input
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      throw ToolFailure("the output \"" + output + "\" is the input \"" + input + "\"; choose another output file");
    }
  }
}

void RemoveTemporaryOutputsOnSignal() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveTempsAndDie);
}

AtomicOutput::AtomicOutput(std::string final_path) : final_path_(std::move(final_path)) {
  if (final_path_.empty()) throw ToolFailure("no output file given");
  if (IsDirectOutput(final_path_, direct_fd_)) {
    temp_path_ = final_path_;
    return;
  }
  // A short name whatever the final name's length: a name near the file system's limit must still fit.
  std::string pattern = FolderOf(final_path_) + "/.partial-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    throw ToolFailure("cannot create a file in the folder of \"" + final_path_ + "\": " + std::strerror(errno));
  }
  temp_path_ = pattern;
  Track(temp_path_.c_str(), true);
  // mkstemp makes the file private; the output gets the permissions of any newly created file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
}

AtomicOutput::~AtomicOutput() {
  if (direct()) {
    ::close(direct_fd_);
    return;
  }
  if (committed_) return;
  ::unlink(temp_path_.c_str());
  Track(temp_path_.c_str(), false);
}

void AtomicOutput::Commit() {
  if (direct()) {
    committed_ = true;
    return;
  }
  // When the rename replaces an existing file, the new content must be on disk first, or a crash could leave
  // neither version. A new name has nothing to lose, and forcing a gigabyte to disk would double the job's time.
  struct stat existing {};
  if (::stat(final_path_.c_str(), &existing) == 0) {
    const int fd = ::open(temp_path_.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      throw ToolFailure("cannot flush \"" + final_path_ + "\": " + std::strerror(err));
    }
    ::close(fd);
  }
  if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    throw ToolFailure("cannot write \"" + final_path_ + "\": " + std::strerror(errno));
  }
  committed_ = true;
  Track(temp_path_.c_str(), false);
}

}  // namespace tools
