// Test helper. Runs its arguments as a little program, left to right:
//   args          print every remaining argument as "[<arg>]" on its own line, then stop
//   print <text>  write text to standard output as it is
//   repeat <n> <text>  write text n times
//   nul           write one NUL byte
//   err <text>    write text to standard error
//   err-repeat <n> <text>  write text n times to standard error
//   sleep <ms>    sleep
//   touch <file>  create the file with the text "done"
//   waitfor <file>  wait until the file exists (at most a minute)
//   close         close standard output and error, then go on
//   fds           print every open descriptor above 2, one per line
//   stdin <file>  copy standard input, up to its end, into the file
//   exit <code>   exit with that code
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <unistd.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string command = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (command == "args") {
      for (int j = i + 1; j < argc; ++j) std::printf("[%s]\n", argv[j]);
      break;
    } else if (command == "print") {
      std::fputs(value, stdout);
      ++i;
    } else if (command == "repeat") {
      const int times = std::atoi(value);
      const char* text = i + 2 < argc ? argv[i + 2] : "";
      for (int k = 0; k < times; ++k) std::fputs(text, stdout);
      i += 2;
    } else if (command == "nul") {
      std::fputc('\0', stdout);
    } else if (command == "err-repeat") {
      const int times = std::atoi(value);
      const char* text = i + 2 < argc ? argv[i + 2] : "";
      for (int k = 0; k < times; ++k) std::fputs(text, stderr);
      i += 2;
    } else if (command == "err") {
      std::fflush(stdout);
      std::fputs(value, stderr);
      ++i;
    } else if (command == "sleep") {
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value)));
      ++i;
    } else if (command == "touch") {
      if (FILE* file = std::fopen(value, "wb")) {
        std::fputs("done", file);
        std::fclose(file);
      }
      ++i;
    } else if (command == "waitfor") {
      for (int waited = 0; waited < 60000 && access(value, F_OK) != 0; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ++i;
    } else if (command == "close") {
      std::fflush(stdout);
      close(1);
      close(2);
    } else if (command == "stdin") {
      if (FILE* file = std::fopen(value, "wb")) {
        for (int c = std::getchar(); c != EOF; c = std::getchar()) std::fputc(c, file);
        std::fclose(file);
      }
      ++i;
    } else if (command == "fds") {
      if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir)) {
          const int fd = std::atoi(entry->d_name);
          if (fd > 2 && fd != dirfd(dir)) std::printf("%d\n", fd);
        }
        closedir(dir);
      }
    } else if (command == "exit") {
      std::fflush(stdout);
      return std::atoi(value);
    }
  }
  return 0;
}
