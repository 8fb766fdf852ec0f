/*
 * Opens a path for reading only after confirming it is a regular file, and reads such a file
 * whole. The open is non-blocking so that a FIFO given as input is turned away by the fstat check
 * instead of hanging in open(). The flag is cleared again for the read, and readTextInput reads
 * through openTextInput.
 */
#include "text_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tool_failure.h"

int openTextInput(const std::string& path, const std::string& kind) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw tools::ToolFailure("cannot open \"" + path + "\": " + std::strerror(errno));
  struct stat info {};
  // errno is saved at once because the close() on the failure path may change it before the
  // message is built.
  const int statError = ::fstat(fd, &info) != 0 ? errno : 0;
  if (statError || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (statError) throw tools::ToolFailure("cannot read \"" + path + "\": " + std::strerror(statError));
    if (S_ISDIR(info.st_mode)) throw tools::ToolFailure("\"" + path + "\" is a folder, not a " + kind);
    throw tools::ToolFailure("\"" + path + "\" is a special file (FIFO, device or socket), not a " + kind);
  }
  // Reads of a regular file never wait; the flag only kept a FIFO from blocking the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string readTextInput(const std::string& path, const std::string& kind) {
  const int fd = openTextInput(path, kind);
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw tools::ToolFailure("cannot read \"" + path + "\": " + std::strerror(error));
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}
