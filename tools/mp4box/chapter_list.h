#pragma once
// Chapter list files: CHAPTERnn=hh:mm:ss.ccc and CHAPTERnnNAME=<name> lines, CR LF or LF.
#include <string>
#include <vector>

struct Chapter {
  int64_t startMs = 0;
  std::string name;
};

// The chapters in start order; throws tools::ToolFailure when the file cannot be read or lists none.
std::vector<Chapter> readChapterList(const std::string& path);
