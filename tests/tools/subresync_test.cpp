// SubResync starts whichever known subtitle editor is on the PATH and returns without waiting for it; with
// none installed it says so (one line on stderr, and a window that stays until closed).
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace tooltest;

namespace {

// A stand-in editor: notes that it started, runs until the test creates "release" (or a minute passes), then
// notes that it ended. No guessed durations: SubResync has returned long before the editor may end.
void InstallFakeEditor(const ScratchDir& dir, const std::string& name) {
  std::filesystem::create_directory(dir.path() / "bin");
  const std::string script = dir / ("bin/" + name);
  WriteFile(script, "#!/bin/sh\necho started > '" + (dir / "started") + "'\ni=0\nwhile [ ! -e '" + (dir / "release") +
                        "' ] && [ $i -lt 1200 ]; do /bin/sleep 0.05; i=$((i + 1)); done\n" + "echo ended > '" +
                        (dir / "ended") + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 400 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::filesystem::exists(path);
}

TEST(SubResync, StartsEachKnownEditorAndReturnsAtOnce) {
  for (const char* name : {"subtitleeditor", "gaupol", "aegisub", "jubler"}) {
    ScratchDir dir;
    InstallFakeEditor(dir, name);
    RunOptions options;
    options.env = {"PATH=" + (dir / "bin")};
    const RunResult r = RunProgram({Tool("SubResync/SubResync")}, options);
    EXPECT_EQ(r.exit_code, 0) << name << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "ended")) << name << ": did not wait for the editor";
    EXPECT_TRUE(WaitForFile(dir / "started")) << name;
    WriteFile(dir / "release", "");
    EXPECT_TRUE(WaitForFile(dir / "ended")) << name;  // the editor runs on after SubResync ended
  }
}

TEST(SubResync, WithoutAnEditorShowsANoticeUntilClosed) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "empty");
  const std::string err_path = dir / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string path_entry = "PATH=" + (dir / "empty");
    ::putenv(const_cast<char*>(path_entry.c_str()));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::freopen(err_path.c_str(), "w", stderr);
    const std::string tool = Tool("SubResync/SubResync");
    ::execl(tool.c_str(), tool.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForFile(err_path));
  std::string err;
  for (int i = 0; i < 400 && err.find('\n') == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    err = ReadFile(err_path);
  }
  EXPECT_NE(err.find("未找到已安装的字幕编辑器"), std::string::npos) << err;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the notice window stays open";
  ::kill(pid, SIGTERM);
  ::waitpid(pid, &status, 0);
}

}  // namespace
