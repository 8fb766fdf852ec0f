#include "special_files.h"

#include "tool_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tools {
namespace {

// "a folder", "a FIFO", ...: what stands at a path instead of a regular file.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string Named(const std::string& path, const std::string& what) {
  return what.empty() ? "\"" + path + "\"" : what + " \"" + path + "\"";
}

ToolFailure NotAFile(const std::string& path, const std::string& what, mode_t mode) {
  const std::string kind = KindOf(mode);
  return ToolFailure(Named(path, what) + (kind.front() == 'a' ? " is " + kind + ", not a file" : " is " + kind));
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, const std::string& what) {
  // Checked by name first, so that a device is not even opened; checked again on the descriptor, in case the
  // name was swapped in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw NotAFile(path, what, info.st_mode);
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw ToolFailure("cannot open " + Named(path, what) + ": " + std::strerror(errno));
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const mode_t mode = info.st_mode;
    ::close(fd);
    throw NotAFile(path, what, mode);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsDirectOutput(const std::string& path, int& keep_open) {
  keep_open = -1;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  if (S_ISDIR(info.st_mode) || S_ISSOCK(info.st_mode)) {
    throw ToolFailure("cannot write \"" + path + "\": it is " + KindOf(info.st_mode) + ", not a file");
  }
  // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for ever; with it, that fails with ENXIO.
  keep_open = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (keep_open < 0) {
    if (errno == ENXIO && S_ISFIFO(info.st_mode)) {
      throw ToolFailure("cannot write \"" + path + "\": it is a FIFO that no program reads");
    }
    throw ToolFailure("cannot write \"" + path + "\": " + std::strerror(errno));
  }
  return true;
}

}  // namespace tools
