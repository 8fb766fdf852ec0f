// An output file that appears under its final name only once it is complete.
#pragma once

#include <initializer_list>
#include <string>

namespace tools {

// Reserves a hidden temporary file in the folder of `final_path` (same file system, so the final rename is
// atomic). The temporary is removed again unless Commit() succeeds, so a failure never leaves partial output;
// it is also removed when the process is ended by SIGINT, SIGTERM or SIGHUP (see RemoveTemporaryOutputsOnSignal).
// A FIFO or device at `final_path` is written directly instead (temp_path() is then `final_path`): it is never
// replaced or removed, and a failed write shows as the writer's error. A folder there is refused at once.
class AtomicOutput {
 public:
  explicit AtomicOutput(std::string final_path);
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Where the content is to be written until Commit().
  const std::string& temp_path() const { return temp_path_; }
  // True when the output is a FIFO or device written in place.
  bool direct() const { return direct_fd_ >= 0; }
  // Renames the temporary to the final path, flushing it to disk first when that replaces a file; throws
  // ToolFailure on error.
  void Commit();

 private:
  std::string final_path_;
  std::string temp_path_;
  bool committed_ = false;
  int direct_fd_ = -1;  // held open while a FIFO or device is written, see IsDirectOutput
};

// Throws ToolFailure when `output` names the same file as one of `inputs` (also through another path or a link):
// the rename at the end would replace an input that the tool is not asked to change.
void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs);

// Makes SIGINT, SIGTERM and SIGHUP remove every temporary output not yet committed before the process ends.
void RemoveTemporaryOutputsOnSignal();

}  // namespace tools
