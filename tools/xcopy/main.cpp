// xcopy "<source pattern>" "<destination pattern>"
// Copies every file matching the source pattern into the destination's folder, each under the
// destination pattern with its wildcards filled by what the source's wildcards matched. A plan that
// would copy two files onto one target, or over a file still to be copied, is refused before anything
// is written. Each copy is written under a temporary name and renamed when complete, so a failure
// (full disk, file-size limit) leaves no partial file. Exit 0 when every file was copied; otherwise
// one line on standard error and exit 1.

#include "xcopy/XcopyPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "xcopy: %s\n", message.c_str());
  return 1;
}

// Words for a failed write that say what the user can do about it.
std::string Reason(int error) {
  if (error == EFBIG) return "the file-size limit of this process (ulimit -f) is reached";
  if (error == ENOSPC) return "the disk is full";
  return std::strerror(error);
}

// Copies `from` to the new file `to` (created exclusively); returns 0 or the errno of the failure.
int CopyContent(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
    ::close(in);
    return error;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  std::vector<char> buffer(1 << 20);
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0)
        error = errno;
      else
        done += put;
    }
    if (error != 0) break;
  }
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  return error;
}

bool CopyOne(const xcopy::Copy& copy, std::string& message) {
  const std::string partial = copy.to.string() + ".xcopy-" + std::to_string(::getpid());
  if (const int error = CopyContent(copy.from.string(), partial)) {
    if (error != EEXIST) ::unlink(partial.c_str());
    message = "cannot copy " + copy.from.string() + " to " + copy.to.string() + ": " + Reason(error);
    return false;
  }
  if (std::rename(partial.c_str(), copy.to.c_str()) != 0) {
    message = "cannot write " + copy.to.string() + ": " + Reason(errno);
    ::unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit must show as a failed write, not kill the tool halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 3) return Fail("usage: xcopy \"<source pattern>\" \"<destination pattern>\"");

  const xcopy::Plan plan = xcopy::PlanCopies(argv[1], argv[2]);
  if (!plan.error.empty()) return Fail(plan.error);

  std::string firstFailure;
  size_t failed = 0;
  for (const xcopy::Copy& copy : plan.copies) {
    std::string message;
    if (!CopyOne(copy, message)) {
      if (failed++ == 0) firstFailure = message;
    }
  }
  if (failed == 0) return 0;
  if (plan.copies.size() == 1) return Fail(firstFailure);
  return Fail(std::to_string(failed) + " of " + std::to_string(plan.copies.size()) +
              " files not copied; first: " + firstFailure);
}
