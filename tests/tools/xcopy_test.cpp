// The xcopy tool: plans that would overwrite what they copy are refused before a byte is written, wildcard
// characters inside real names match only themselves, and a file-size limit is named as such.
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace tooltest;

namespace {

// Every file under the folder with its content.
std::map<std::string, std::string> Snapshot(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path().string());
  }
  return files;
}

TEST(Xcopy, ACollidingPlanIsRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::vector<std::string> files;  // under "src"
    std::string source;
    std::string destination;
  } cases[] = {
      {"two sources onto one target", {"a.txt", "b.txt"}, "src/?.txt", "out/same.txt"},
      {"a target that is a later source", {"a.txt", "ax.txt"}, "src/*.txt", "src/*x.txt"},
      {"more source wildcards than the target takes", {"b_1_2.mp4", "b_1_3.mp4"}, "src/b_*_*.mp4", "out/c_*.mp4"},
      {"a file onto itself", {"a.txt"}, "src/a.txt", "src/./a.txt"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "src");
    std::filesystem::create_directory(dir / "out");
    for (const std::string& name : c.files) WriteFile(dir / ("src/" + name), "content of " + name);
    const auto before = Snapshot(dir);
    const RunResult r = RunTool("xcopy", {dir / c.source, dir / c.destination});
    EXPECT_TRUE(FailedWithOneLine(r)) << c.what;
    EXPECT_EQ(Snapshot(dir), before) << c.what;
  }
}

TEST(Xcopy, WildcardsInARealNameMatchOnlyThemselves) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "out");
  for (const char* name : {"a?b_001.mp4", "a?b_002.mp4", "axb_001.mp4", "a?b.mp4"}) WriteFile(dir / name, name);
  const RunResult r = RunTool("xcopy", {dir / "a?b_*.mp4", dir / "out/0FG*.mp4"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out/0FG001.mp4"), "a?b_001.mp4");
  EXPECT_EQ(ReadFile(dir / "out/0FG002.mp4"), "a?b_002.mp4");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 2);
}

TEST(Xcopy, AFileSizeLimitIsNamedAndLeavesNoPartialCopy) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "out");
  WriteFile(dir / "big.bin", std::string(100000, 'b'));
  RunOptions options;
  options.file_size_limit = 10000;
  const RunResult r = RunTool("xcopy", {dir / "big.bin", dir / "out/copy.bin"}, options);
  EXPECT_TRUE(FailedWithOneLine(r));
  EXPECT_NE(r.err.find("file-size limit"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

}  // namespace
