// The files of one Horlex run, in the form the operating system needs: the input is read only
// when it is a regular file, and the output is written under a temporary name beside it and
// put in place only when the conversion succeeded, so a failed run never costs the user a file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace horlex {

// Run once at start-up: a file-size limit or a closed pipe must surface as a write error,
// not end the process, and an interrupted run removes its temporary file.
void PrepareProcess();

// The command line as UTF-8 texts, argv[0] first: on Windows taken from the wide command
// line, so that any path reaches the file functions intact. Paths below are UTF-8.
std::vector<std::string> CommandLine(int argc, char** argv);

// True when `out_path` already exists and is the very file `in_path` names (another
// spelling, a hard or a symbolic link): writing the output would replace the input.
bool IsSameFile(const char* in_path, const char* out_path);

// The input for reading, or nullptr when it cannot be opened or is not a regular file
// (a device or a FIFO is refused without waiting for a writer).
std::FILE* OpenInput(const char* path);

// The output being written.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  // Creates the temporary file in the output's folder; a path that names a device or a FIFO
  // is opened to be written directly instead. False when nothing can be created there.
  bool Create(const char* path);

  std::FILE* stream() const { return stream_; }

  // Closes the stream and puts the output in place of `path`. False when the last writes or
  // the replacement failed; the temporary file is gone then.
  bool Commit();

  // Closes the stream and removes the temporary file; a device or a FIFO is left alone.
  void Discard();

 private:
  std::FILE* stream_ = nullptr;
  std::string target_;     // the path the output ends up at
  std::string temporary_;  // empty when the target is written directly
};

}  // namespace horlex
