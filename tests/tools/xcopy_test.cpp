// The xcopy tool: plans that would overwrite what they copy are refused before a byte is written and the refusal
// names the target, wildcard characters inside real names match only themselves, and a file-size limit is named
// as such.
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

// Each refusal names the target at stake and says it is left alone, rather than that a file is missing.
TEST(Xcopy, ACollidingPlanIsRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::vector<std::string> files;    // under "src"
    std::vector<std::string> targets;  // already under "out"
    std::string source;
    std::string destination;
    std::string said;  // part of the message, after the folder
  } cases[] = {
      {"two sources onto one target", {"a.txt", "b.txt"}, {}, "src/?.txt", "out/same.txt", "/out/same.txt: "},
      {"two sources onto an existing target",
       {"a.txt", "b.txt"},
       {"same.txt"},
       "src/?.txt",
       "out/same.txt",
       "/out/same.txt is not replaced"},
      {"a target that is a later source",
       {"a.txt", "ax.txt"},
       {},
       "src/*.txt",
       "src/*x.txt",
       "/src/ax.txt exists and is not replaced"},
      {"more source wildcards than the target takes",
       {"b_1_2.mp4", "b_1_3.mp4"},
       {"c_1.mp4"},
       "src/b_*_*.mp4",
       "out/c_*.mp4",
       "/out/c_1.mp4 is not replaced"},
      {"a file onto itself", {"a.txt"}, {}, "src/a.txt", "src/./a.txt", "onto itself"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "src");
    std::filesystem::create_directory(dir / "out");
    for (const std::string& name : c.files) WriteFile(dir / ("src/" + name), "content of " + name);
    for (const std::string& name : c.targets) WriteFile(dir / ("out/" + name), "old " + name);
    const auto before = Snapshot(dir);
    const RunResult r = RunTool("xcopy", {dir / c.source, dir / c.destination});
    EXPECT_TRUE(FailedWithOneLine(r)) << c.what;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find("not found"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(Snapshot(dir), before) << c.what;
  }
}

// "*" and "?" that belong to a real name match only themselves; a source that names an existing file as it
// stands copies that file alone, not the other files its name would match as a pattern.
TEST(Xcopy, WildcardsInARealNameMatchOnlyThemselves) {
  const struct {
    std::vector<std::string> files;
    std::string source;
    std::string destination;
    std::map<std::string, std::string> copied;  // name under "out": the source it came from
  } cases[] = {
      {{"a?b_001.mp4", "a?b_002.mp4", "axb_001.mp4", "a?b.mp4"},
       "a?b_*.mp4",
       "out/0FG*.mp4",
       {{"0FG001.mp4", "a?b_001.mp4"}, {"0FG002.mp4", "a?b_002.mp4"}}},
      {{"a*b.mp4", "axb.mp4", "ab.mp4"}, "a*b.mp4", "out", {{"a*b.mp4", "a*b.mp4"}}},
      {{"a*b.mp4", "axb.mp4"}, "a*b.mp4", "out/c.mp4", {{"c.mp4", "a*b.mp4"}}},
      {{"q?.txt", "qz.txt"}, "q?.txt", "out/r?.txt", {{"r?.txt", "q?.txt"}}},
      {{"b_*_*.mp4", "b_1_2.mp4"}, "b_*_*.mp4", "out/c_*.mp4", {{"c_*.mp4", "b_*_*.mp4"}}},
      {{"x1.txt", "x2.txt"}, "x?.txt", "out", {{"x1.txt", "x1.txt"}, {"x2.txt", "x2.txt"}}},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "out");
    for (const std::string& name : c.files) WriteFile(dir / name, name);
    const RunResult r = RunTool("xcopy", {dir / c.source, dir / c.destination});
    ASSERT_EQ(r.exit_code, 0) << c.source << ": " << r.err;
    std::map<std::string, std::string> copied;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
      copied[entry.path().filename().string()] = ReadFile(entry.path().string());
    EXPECT_EQ(copied, c.copied) << c.source << " to " << c.destination;
  }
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
