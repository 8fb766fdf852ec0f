#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "horlex_files.h"

namespace horlex {
namespace {

// The temporary file of this run, for the signal handler (which may only call unlink).
char g_temporary[PATH_MAX + 1];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (g_temporary[0] != '\0') unlink(g_temporary);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Follows symbolic links to the path that is finally written (which need not exist yet):
// replacing the link itself would cut it from the file it points to.
std::string FinalTarget(const char* path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char link[PATH_MAX + 1];
    const ssize_t length = readlink(target.c_str(), link, PATH_MAX);
    if (length < 0) break;
    link[length] = '\0';
    if (link[0] == '/') {
      target = link;
    } else {
      const std::size_t slash = target.rfind('/');
      target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
    }
  }
  return target;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Permissions a new file gets from fopen: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void PrepareProcess() {
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    ::signal(signal_number, RemoveTemporaryAndDie);
  }
}

std::vector<std::string> CommandLine(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool IsSameFile(const char* in_path, const char* out_path) {
  struct stat in_info;
  struct stat out_info;
  return stat(in_path, &in_info) == 0 && stat(out_path, &out_info) == 0 && in_info.st_dev == out_info.st_dev &&
         in_info.st_ino == out_info.st_ino;
}

std::FILE* OpenInput(const char* path) {
  // Non-blocking, so that a FIFO without a writer does not hold the run up.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // read once from start to end: a larger read-ahead
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

bool OutputFile::Create(const char* path) {
  target_ = FinalTarget(path);
  struct stat existing;
  const bool exists = stat(target_.c_str(), &existing) == 0;
  int fd;
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return false;
    // A device or a FIFO: written in place, never replaced or removed.
    fd = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } else {
    // An existing file that may not be written is not replaced either.
    if (exists && access(target_.c_str(), W_OK) != 0) return false;
    const std::string pattern = FolderOf(target_) + "/.horlex-XXXXXX";
    if (pattern.size() > PATH_MAX) return false;
    std::strcpy(g_temporary, pattern.c_str());
    fd = mkstemp(g_temporary);
    if (fd < 0) {
      g_temporary[0] = '\0';
      return false;
    }
    temporary_ = g_temporary;
    if (exists) {
      // The replacement keeps the owner and permissions of the file it replaces.
      if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Only root may give a file away; the file is then the user's own.
      }
      fchmod(fd, existing.st_mode & 07777);
    } else {
      fchmod(fd, NewFileMode());
    }
  }
  if (fd < 0) return false;
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    close(fd);
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  const bool written = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (temporary_.empty()) return written;
  if (written && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    g_temporary[0] = '\0';
    return true;
  }
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());  // a failed removal is not reported
    temporary_.clear();
    g_temporary[0] = '\0';
  }
}

}  // namespace horlex
