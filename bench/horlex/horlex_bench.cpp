// Measures Horlex on large generated timecode files, both directions, at two frame counts:
// frames per second, the time against a plain copy of the same bytes by `cat` (the large
// side: the v2 input, or the v2 output), and the program's peak resident memory, which must
// not grow with the number of frames. Each time is the best of five runs (the machine may be
// shared). The rates are 25 and 50 fps, whose frame times are whole milliseconds, and at 10 M
// frames also 30000/1001 and 24000/1001 fps, whose times have six decimals of fraction.
//
//   horlex_bench [work folder]       (default: a fresh folder under /tmp, removed afterwards)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "line_writer.h"
#include "timecode.h"

namespace fs = std::filesystem;

namespace {

std::string Fixed6(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// The rates of a data set: the assumed one and that of a range of 50 frames in every 150.
struct Rates {
  const char* name;
  double assumed;
  double range;
};

constexpr Rates kWholeMilliseconds{"25/50", 25.0, 50.0};
constexpr Rates kNtsc{"ntsc", 30000.0 / 1001, 24000.0 / 1001};

// A v2 file of `frames` frames: 100 frames at the assumed rate, then 50 at the range's, over
// and over, so the v1 side gets a range every 150 frames. The times are the running sums the
// v1 file below converts to, from the rates as written there.
void WriteV2File(const fs::path& path, int frames, const Rates& rates) {
  const double assumed = 1000.0 / std::atof(Fixed6(rates.assumed).c_str());
  const double range = 1000.0 / std::atof(Fixed6(rates.range).c_str());
  std::FILE* out = std::fopen(path.c_str(), "wb");
  timecode::LineWriter writer(out);
  writer.WriteLine(kTimecodeV2Header);
  double time = 0.0;
  for (int i = 0; i < frames; ++i) {
    writer.WriteFixed6Line(time, 3);
    time += (i % 150 < 100) ? assumed : range;
  }
  writer.Finish();
  std::fclose(out);
}

// A v1 file at the assumed rate with a range of 50 frames in every 150 frames.
void WriteV1File(const fs::path& path, int frames, const Rates& rates) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  std::fprintf(out, "# timecode format v1\r\nAssume %s\r\n", Fixed6(rates.assumed).c_str());
  for (int start = 100; start < frames; start += 150) {
    std::fprintf(out, "%d,%d,%s\r\n", start, start + 49, Fixed6(rates.range).c_str());
  }
  std::fclose(out);
}

struct Measure {
  int exit_code;
  double seconds;
  long peak_rss_kib;
};

constexpr int kRepeats = 5;

// Runs `program` with `args`, standard output to `stdout_path`; the best of kRepeats runs.
Measure Run(const char* program, const std::vector<std::string>& args, const char* stdout_path) {
  Measure best{0, 1e9, 0};
  for (int i = 0; i < kRepeats; ++i) {
    std::fflush(stdout);  // the child must not repeat what is still buffered
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      if (std::freopen(stdout_path, "w", stdout) == nullptr) _exit(126);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program, argv.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    best.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    best.seconds = std::min(best.seconds, elapsed.count());
    best.peak_rss_kib = std::max(best.peak_rss_kib, usage.ru_maxrss);
  }
  return best;
}

Measure RunHorlex(const fs::path& in, const fs::path& out, const std::string& number) {
  const fs::path console = out.parent_path() / "console.log";
  return Run(HORLEX_PATH, {"Horlex", in.string(), out.string(), number}, console.c_str());
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  static char block_a[1 << 16];
  static char block_b[1 << 16];
  while (same) {
    const std::size_t na = std::fread(block_a, 1, sizeof block_a, fa);
    const std::size_t nb = std::fread(block_b, 1, sizeof block_b, fb);
    same = na == nb && std::memcmp(block_a, block_b, na) == 0;
    if (na == 0) break;
  }
  if (fa != nullptr) std::fclose(fa);
  if (fb != nullptr) std::fclose(fb);
  return same;
}

// A plain copy of `file`'s bytes into `copy`.
Measure RunCat(const fs::path& file, const fs::path& copy) {
  return Run("/bin/cat", {"cat", file.string()}, copy.c_str());
}

void Report(const char* direction, const Rates& rates, int frames, const Measure& m, const Measure& copy) {
  std::printf(
      "%-7s %-5s %10d frames  %7.3f s  %6.2f M frames/s  cat %6.3f s  %5.2fx cat  "
      "peak RSS %6ld KiB  exit %d\n",
      direction, rates.name, frames, m.seconds, frames / m.seconds / 1e6, copy.seconds, m.seconds / copy.seconds,
      m.peak_rss_kib, m.exit_code);
}

}  // namespace

int main(int argc, char** argv) {
  const bool own_folder = argc < 2;
  fs::path folder;
  if (own_folder) {
    std::string pattern = (fs::temp_directory_path() / "horlex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    folder = pattern;
  } else {
    folder = argv[1];
    fs::create_directories(folder);
  }
  std::printf("Horlex: %s\nwork folder: %s\n", HORLEX_PATH, folder.c_str());

  int status = 0;
  long peak_at_1m = 0;
  long peak_at_10m = 0;
  const std::pair<int, const Rates*> data_sets[] = {
      {1'000'000, &kWholeMilliseconds}, {10'000'000, &kWholeMilliseconds}, {10'000'000, &kNtsc}};
  for (const auto& [frames, rates] : data_sets) {
    const fs::path v2 = folder / "in_v2.txt";
    const fs::path v1 = folder / "in_v1.txt";
    const fs::path out = folder / "out.txt";
    const fs::path copy = folder / "copy.txt";
    WriteV2File(v2, frames, *rates);
    WriteV1File(v1, frames, *rates);
    const Measure to_v1 = RunHorlex(v2, out, Fixed6(rates->assumed));
    Report("v2->v1", *rates, frames, to_v1, RunCat(v2, copy));
    const Measure to_v2 = RunHorlex(v1, out, std::to_string(frames));
    Report("v1->v2", *rates, frames, to_v2, RunCat(out, copy));
    // The way back must give the very bytes the v2 file was made of.
    if (to_v2.exit_code == 0 && !SameBytes(out, v2)) {
      std::printf("v1->v2 output differs from the generated v2 file\n");
      status = 1;
    }
    if (to_v1.exit_code != 0 || to_v2.exit_code != 0) status = 1;
    const long peak = to_v1.peak_rss_kib > to_v2.peak_rss_kib ? to_v1.peak_rss_kib : to_v2.peak_rss_kib;
    long& peak_at = frames == 1'000'000 ? peak_at_1m : peak_at_10m;
    if (peak > peak_at) peak_at = peak;
    fs::remove(v2);
    fs::remove(v1);
    fs::remove(out);
    fs::remove(copy);
    fs::remove(folder / "console.log");
  }
  std::printf("peak RSS: %ld KiB at 1M frames, %ld KiB at 10M frames (%+ld KiB)\n", peak_at_1m, peak_at_10m,
              peak_at_10m - peak_at_1m);
  if (own_folder) fs::remove_all(folder);
  return status;
}
