// An output file that appears under its final name only once it is complete.
#pragma once

#include <string>

namespace tools {

// Reserves a hidden temporary file in the folder of `final_path` (same file system, so the final rename is
// atomic). The temporary is removed again unless Commit() succeeds, so a failure never leaves partial output;
// it is also removed when the process is ended by SIGINT, SIGTERM or SIGHUP (see RemoveTemporaryOutputsOnSignal).
class AtomicOutput {
public:
    explicit AtomicOutput(std::string final_path);
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // Where the content is to be written until Commit().
    const std::string& temp_path() const { return temp_path_; }
    // Flushes the temporary to disk and renames it to the final path; throws ToolFailure on error.
    void Commit();

private:
    std::string final_path_;
    std::string temp_path_;
    bool committed_ = false;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every temporary output not yet committed before the process ends.
void RemoveTemporaryOutputsOnSignal();

}  // namespace tools
