// Measures Horlex on large generated timecode files, both directions, at two frame counts:
// frames per second and the program's peak resident memory, which must not grow with the
// number of frames.
//
//   horlex_bench [work folder]       (default: a fresh folder under /tmp, removed afterwards)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "line_io.h"
#include "timecode.h"

namespace fs = std::filesystem;

namespace {

// A v2 file of `frames` frames: 100 frames at 25 fps, then 50 at 50 fps, over and over, so
// the v1 side gets a range every 150 frames.
void WriteV2File(const fs::path& path, int frames) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  timecode::WriteLine(out, kTimecodeV2Header);
  double time = 0.0;
  for (int i = 0; i < frames; ++i) {
    timecode::WriteFixed6Line(out, time, 3);
    time += (i % 150 < 100) ? 40.0 : 20.0;
  }
  std::fclose(out);
}

// A v1 file at 25 fps with a 50 fps range of 50 frames in every 150 frames.
void WriteV1File(const fs::path& path, int frames) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  std::fprintf(out, "# timecode format v1\r\nAssume 25.000000\r\n");
  for (int start = 100; start < frames; start += 150) {
    std::fprintf(out, "%d,%d,50.000000\r\n", start, start + 49);
  }
  std::fclose(out);
}

struct Measure {
  int exit_code;
  double seconds;
  long peak_rss_kib;
};

Measure RunHorlex(const fs::path& in, const fs::path& out, const std::string& number) {
  std::fflush(stdout);  // the child must not repeat what is still buffered
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execl(HORLEX_PATH, "Horlex", in.c_str(), out.c_str(), number.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, elapsed.count(), usage.ru_maxrss};
}

void Report(const char* direction, int frames, const Measure& m) {
  std::printf("%-7s %10d frames  %7.3f s  %6.2f M frames/s  peak RSS %6ld KiB  exit %d\n",
              direction, frames, m.seconds, frames / m.seconds / 1e6, m.peak_rss_kib,
              m.exit_code);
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
  for (const int frames : {1'000'000, 10'000'000}) {
    const fs::path v2 = folder / "in_v2.txt";
    const fs::path v1 = folder / "in_v1.txt";
    const fs::path out = folder / "out.txt";
    WriteV2File(v2, frames);
    WriteV1File(v1, frames);
    const Measure to_v1 = RunHorlex(v2, out, "25");
    Report("v2->v1", frames, to_v1);
    const Measure to_v2 = RunHorlex(v1, out, std::to_string(frames));
    Report("v1->v2", frames, to_v2);
    if (to_v1.exit_code != 0 || to_v2.exit_code != 0) status = 1;
    const long peak = to_v1.peak_rss_kib > to_v2.peak_rss_kib ? to_v1.peak_rss_kib : to_v2.peak_rss_kib;
    (frames == 1'000'000 ? peak_at_1m : peak_at_10m) = peak;
    fs::remove(v2);
    fs::remove(v1);
    fs::remove(out);
  }
  std::printf("peak RSS: %ld KiB at 1M frames, %ld KiB at 10M frames (%+ld KiB)\n", peak_at_1m,
              peak_at_10m, peak_at_10m - peak_at_1m);
  if (own_folder) fs::remove_all(folder);
  return status;
}
