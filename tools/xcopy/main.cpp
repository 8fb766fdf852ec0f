// xcopy "<source pattern>" "<destination pattern>"
// Copies every file matching the source pattern into the destination's folder, each under the
// destination pattern with its wildcards filled by what the source's wildcards matched. Each copy
// is written under a temporary name and renamed when complete, so a failure (full disk) leaves no
// partial file. Exit 0 when every file was copied; otherwise one line on standard error and exit 1.

#include "runner/XcopyPlan.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "xcopy: %s\n", message.c_str());
  return 1;
}

bool CopyOne(const xcopy::Copy& copy, std::string& message) {
  std::error_code error;
  if (fs::exists(copy.to, error) && fs::equivalent(copy.from, copy.to, error)) {
    message = "cannot copy a file onto itself: " + copy.from.string();
    return false;
  }
  fs::path partial = copy.to;
  partial += ".xcopy-" + std::to_string(::getpid());
  if (!fs::copy_file(copy.from, partial, fs::copy_options::overwrite_existing, error)) {
    const std::string reason = error ? error.message() : "write failed";
    fs::remove(partial, error);
    message = "cannot copy " + copy.from.string() + " to " + copy.to.string() + ": " + reason;
    return false;
  }
  fs::rename(partial, copy.to, error);
  if (error) {
    message = "cannot write " + copy.to.string() + ": " + error.message();
    fs::remove(partial, error);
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
  return Fail(std::to_string(failed) + " of " + std::to_string(plan.copies.size()) +
              " files not copied; first: " + firstFailure);
}
