// Runs a conversion on text held in memory: the input goes through a temporary file, the
// output comes back as text.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Converted {
  int result;
  std::string text;
};

inline Converted RunConversion(const std::string& input, const std::function<int(std::FILE*, std::FILE*)>& convert) {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  Converted converted{convert(in, out), {}};
  std::rewind(out);
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0) converted.text.append(chunk, n);
  std::fclose(in);
  std::fclose(out);
  return converted;
}

// An output device that accepts `capacity` bytes, then fails every write (a full disk).
struct LimitedDevice {
  std::size_t capacity;
  std::size_t written = 0;

  std::FILE* Open() {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char*, std::size_t size) -> ssize_t {
      auto* device = static_cast<LimitedDevice*>(cookie);
      if (device->written + size > device->capacity) return -1;
      device->written += size;
      return static_cast<ssize_t>(size);
    };
    return fopencookie(this, "w", functions);
  }
};

// Lines joined with CR LF, each line ended.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
