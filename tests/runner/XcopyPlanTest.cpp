// xcopy's naming: which files match and what their copies are called.
#include "xcopy/XcopyPlan.h"

#include "TestFolder.h"
#include "runner/ProcessRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

// MatchPattern returns what each source wildcard matched, and FillPattern puts those values into
// the destination's wildcards in the same order.
TEST(XcopyNaming, DestinationWildcardsTakeWhatTheSourceWildcardsMatched) {
  struct Case {
    const char* source;
    const char* destination;
    const char* name;
    // For the rows below: "a_*.mp4" on "a_001.mp4" captures "001", which "0FG*.mp4" turns into
    // "0FG001.mp4". "*_*" on "a_b_c" gives "a-b_c", so the first "*" takes "a" and the second
    // takes "b_c". "?" matches exactly one character, including "片", and a capture may be empty
    // ("a_.mp4"). The pattern must match the whole name.
    const char* expected;  // nullptr: no match
  };
  const std::vector<Case> table = {
      {"a_*.mp4", "0FG*.mp4", "a_001.mp4", "0FG001.mp4"},
      {"clip_track*", "5dumpR*", "clip_track2.aac", "5dumpR2.aac"},
      {"clip_track*", "5dumpR*", "clip_track10.h264", "5dumpR10.h264"},
      {"a_*.mp4", "0FG*.mp4", "a_.mp4", "0FG.mp4"},
      {"a_*.mp4", "0FG*.mp4", "b_001.mp4", nullptr},
      {"a_*.mp4", "0FG*.mp4", "a_001.mp4.tessello-copy", nullptr},
      {"x?.txt", "y?.txt", "x片.txt", "y片.txt"},
      {"x?.txt", "y?.txt", "x12.txt", nullptr},
      {"*_*", "*-*", "a_b_c", "a-b_c"},
      {"a_*.MP4", "0FG*.mp4", "a_1.mp4", nullptr},  // case matters here
  };
  for (const Case& c : table) {
    const auto captures = xcopy::MatchPattern(c.source, c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(captures.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(captures.has_value()) << c.name;
    EXPECT_EQ(xcopy::FillPattern(c.destination, *captures), c.expected);
  }
}

TEST(XcopyPlan, PairsEveryMatchWithItsTarget) {
  TestFolder folder;
  // The folder names contain spaces, so paths with spaces go through the planner unchanged.
  const QString in = folder.Make("in dir");
  const QString out = folder.Make("out dir");
  // The files are written out of order to show that the plan lists copies by name. Only a_001 and
  // a_002 match: "a.mp4" has no "_", "b_001.mp4" has another prefix, and a_dir.mp4 is a folder.
  for (const char* name : {"a_002.mp4", "a_001.mp4", "a.mp4", "b_001.mp4"}) WriteAll(in + "/" + name, "x");
  QDir().mkpath(in + "/a_dir.mp4");  // folders are not copied

  const xcopy::Plan plan = xcopy::PlanCopies((in + "/a_*.mp4").toStdString(), (out + "/0FG*.mp4").toStdString());
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  ASSERT_EQ(plan.copies.size(), 2u);
  EXPECT_EQ(plan.copies[0].from.string(), (in + "/a_001.mp4").toStdString());
  EXPECT_EQ(plan.copies[0].to.string(), (out + "/0FG001.mp4").toStdString());
  EXPECT_EQ(plan.copies[1].to.string(), (out + "/0FG002.mp4").toStdString());

  // An existing folder as destination keeps the names.
  const xcopy::Plan keep = xcopy::PlanCopies((in + "/b_*").toStdString(), out.toStdString());
  ASSERT_EQ(keep.copies.size(), 1u);
  EXPECT_EQ(keep.copies[0].to.string(), (out + "/b_001.mp4").toStdString());

  // A source pattern that matches nothing, and a destination inside a folder that does not exist,
  // both yield an error.
  EXPECT_FALSE(xcopy::PlanCopies((in + "/z*").toStdString(), out.toStdString()).error.empty());
  EXPECT_FALSE(xcopy::PlanCopies((in + "/a_*").toStdString(), (out + "/missing/x*").toStdString()).error.empty());
}

TEST(XcopyPlan, APlanThatWouldOverwriteWhatItCopiesIsRefusedWhole) {
  const struct {
    const char* what;
    std::vector<const char*> files;  // in "src"; a trailing "/" makes a folder
    const char* source;              // relative to the test folder
    const char* destination;
    const char* error;  // part of the refusal
  } cases[] = {
      {"two sources onto one name", {"a.txt", "b.txt"}, "src/?.txt", "out/x.txt", "two files would be copied"},
      {"two sources onto one name through another path",
       {"a.txt", "b.txt"},
       "src/?.txt",
       "out/../out/x.txt",
       "two files would be copied"},
      {"a target that is another source", {"a.txt", "ax.txt"}, "src/*.txt", "src/*x.txt", "is also a file to copy"},
      {"a file onto itself", {"a.txt"}, "src/a.txt", "src/../src/a.txt", "onto itself"},
      {"a file onto itself, by folder", {"a.txt"}, "src/a.txt", "src", "onto itself"},
      {"a target that is a folder", {"a.txt", "sub/", "sub/a.txt/"}, "src/a.txt", "src/sub", "not a regular file"},
      {"more source wildcards than a name can fill",
       {"b_1_2.mp4", "b_1_3.mp4"},
       "src/b_*_*.mp4",
       "out/c_*.mp4",
       "two files would be copied to"},
  };
  for (const auto& c : cases) {
    // A new test folder for each case, so files from earlier cases are never matched again.
    TestFolder folder;
    const QString root = folder.Make("root");
    QDir().mkpath(root + "/src");
    QDir().mkpath(root + "/out");
    for (const char* name : c.files) {
      const QString path = root + "/src/" + name;
      if (path.endsWith('/'))
        QDir().mkpath(path);
      else
        WriteAll(path, name);
    }
    const xcopy::Plan plan =
        xcopy::PlanCopies((root + "/" + c.source).toStdString(), (root + "/" + c.destination).toStdString());
    EXPECT_NE(plan.error.find(c.error), std::string::npos) << c.what << ": " << plan.error;
    // The refusal covers the whole plan: no copies are returned, not even for the pairs that would
    // not clash.
    EXPECT_TRUE(plan.copies.empty()) << c.what;
  }

  // A hard link reaches a source under another name.
  TestFolder folder;
  const QString root = folder.Make("root");
  WriteAll(root + "/a.txt", "a");
  QDir().mkpath(root + "/out");
  // b.txt is a second name for a.txt, so the paths differ but the file is the same, and the plan
  // must still be refused.
  std::filesystem::create_hard_link((root + "/a.txt").toStdString(), (root + "/out/b.txt").toStdString());
  const xcopy::Plan linked = xcopy::PlanCopies((root + "/a.txt").toStdString(), (root + "/out/b.txt").toStdString());
  EXPECT_FALSE(linked.error.empty());
}

TEST(XcopyPlan, WildcardsThatComeFromARealNameMatchOnlyThemselves) {
  // Callers add one real wildcard to a name the user chose, which may hold "*" or "?" itself.
  const struct {
    const char* stem;
    const char* source_suffix;
    const char* destination;
    std::vector<const char*> files;
    std::vector<std::pair<const char*, const char*>> expected;  // source name, target name
  } cases[] = {
      {"a?b",
       "_*.mp4",
       "0FG*.mp4",
       {"a?b_001.mp4", "axb_001.mp4", "a?b_002.mp4"},
       {{"a?b_001.mp4", "0FG001.mp4"}, {"a?b_002.mp4", "0FG002.mp4"}}},
      {"st*r",
       "_track*",
       "5dumpR*",
       {"st*r_track2.aac", "star_track3.aac", "st*r.mp4"},
       {{"st*r_track2.aac", "5dumpR2.aac"}}},
      {"x*?", "_*.mp4", "1FG*.mp4", {"x*?_001.mp4", "xyz_001.mp4"}, {{"x*?_001.mp4", "1FG001.mp4"}}},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    const QString in = folder.Make("in");
    const QString out = folder.Make("out");
    for (const char* name : c.files) WriteAll(in + "/" + name, name);
    // The stem's "?" and "*" match only themselves: "axb_001.mp4" and "star_track3.aac" are left
    // out. Only the suffix's wildcard fills the destination, so "a?b_001.mp4" becomes
    // "0FG001.mp4".
    const xcopy::Plan plan = xcopy::PlanCopies((in + "/" + c.stem + c.source_suffix).toStdString(),
                                               (out + "/" + c.destination).toStdString());
    ASSERT_TRUE(plan.error.empty()) << c.stem << ": " << plan.error;
    ASSERT_EQ(plan.copies.size(), c.expected.size()) << c.stem;
    // The expected pairs are in name order, which is the order the plan gives.
    for (size_t i = 0; i < plan.copies.size(); ++i) {
      EXPECT_EQ(plan.copies[i].from.filename().string(), c.expected[i].first) << c.stem;
      EXPECT_EQ(plan.copies[i].to.filename().string(), c.expected[i].second) << c.stem;
    }
  }
}

TEST(XcopyPlan, SameContentComparesEveryByte) {
  TestFolder folder;
  const QString dir = folder.Make("files");
  // 200000 bytes whose last byte alone differs, so a comparison that stops early or reads only a
  // buffer's worth would report them as the same.
  const QByteArray big(200000, 'x');
  QByteArray last_differs = big;
  last_differs[last_differs.size() - 1] = 'y';
  const struct {
    const char* what;
    QByteArray a;
    QByteArray b;
    bool same;
  } cases[] = {
      {"equal", big, big, true},
      {"equal and empty", "", "", true},
      {"same size, last byte differs", big, last_differs, false},
      {"same size, first byte differs", "first", "fives", false},
      {"one a prefix of the other", big, big + "z", false},
  };
  for (const auto& c : cases) {
    // The same two paths are reused for every case.
    WriteAll(dir + "/a", c.a);
    WriteAll(dir + "/b", c.b);
    EXPECT_EQ(xcopy::SameContent((dir + "/a").toStdString(), (dir + "/b").toStdString()), c.same) << c.what;
  }
  // When a file is missing the answer is false, not a match.
  EXPECT_FALSE(xcopy::SameContent((dir + "/a").toStdString(), (dir + "/missing").toStdString()));
}

TEST(XcopyPlan, MoveWithXcopyKeepsASourceWhoseCopyHasOtherBytesOfTheSameSize) {
  // An xcopy that leaves a wrong copy of the right size, on another file system.
  TestFolder folder;
  const QString tool = folder.App() + "/TOOLS/xcopy";
  // TOOLS/xcopy is linked into the test folder, so it is removed first; otherwise the script would
  // be written through the link into the linked tool.
  QFile::remove(tool);
  // The script ignores its first argument and writes "fives", 5 bytes like "first", to its second,
  // so only a byte comparison can tell the copy is wrong.
  WriteAll(tool, "#!/bin/sh\nprintf fives > \"$2\"\n");
  // The runner must be able to run the script, so the owner gets execute permission.
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString in = folder.Make("in");
  // On a single file system the move would be a rename and xcopy would never run, so the source
  // and target must sit on two file systems.
  const std::unique_ptr<QTemporaryDir> other = FolderOnAnotherFileSystem(in);  // on one, a move is a rename
  if (!other) GTEST_SKIP() << "no second writable file system at /dev/shm";
  const QString out = other->path();
  WriteAll(in + "/a.mp4", "first");
  ProcessRunner runner{folder.App(), PlatformProfile::Posix()};
  runner.MoveWithXcopy(out + "/b.mp4", in + "/a.mp4");
  EXPECT_EQ(ReadAll(out + "/b.mp4"), "fives") << "the stand-in did not run";
  // The copy's bytes differ from the source's, so the move must leave the source as it was.
  EXPECT_EQ(ReadAll(in + "/a.mp4"), "first");
}

}  // namespace
