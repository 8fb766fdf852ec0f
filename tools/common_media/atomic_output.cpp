#include "atomic_output.h"

#include "tool_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicOutput::AtomicOutput(std::string final_path) : final_path_(std::move(final_path)) {
    if (final_path_.empty()) throw ToolFailure("no output file given");
    std::string pattern = FolderOf(final_path_) + "/." + NameOf(final_path_) + ".partial-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw ToolFailure("cannot create a file in the folder of \"" + final_path_ + "\": " + std::strerror(errno));
    }
    // mkstemp makes the file private; the output gets the permissions of any newly created file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    temp_path_ = pattern;
}

AtomicOutput::~AtomicOutput() {
    if (!committed_) ::unlink(temp_path_.c_str());
}

void AtomicOutput::Commit() {
    const int fd = ::open(temp_path_.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        throw ToolFailure("cannot flush \"" + final_path_ + "\": " + std::strerror(err));
    }
    ::close(fd);
    if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        throw ToolFailure("cannot write \"" + final_path_ + "\": " + std::strerror(errno));
    }
    committed_ = true;
}

}  // namespace tools
