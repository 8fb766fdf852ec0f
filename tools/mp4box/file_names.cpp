/*
 * Splits paths into stem and lower-case extension, and picks a muxer name from the extension.
 */
#include "file_names.h"

#include <sys/stat.h>

#include <cctype>

std::string pathStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "a.b/c" is kept whole, while "a/b.tar.gz"
  // gives "a/b.tar".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string pathExtension(const std::string& path) {
  std::string stem = pathStem(path);
  if (stem.size() == path.size()) return {};
  std::string ext = path.substr(stem.size() + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  // Only a regular file counts; a directory of that name gives false.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char* muxerFor(const std::string& path) {
  std::string ext = pathExtension(path);
  if (ext == "3gp" || ext == "3gpp") return "3gp";
  if (ext == "mov") return "mov";
  return "mp4";
}
