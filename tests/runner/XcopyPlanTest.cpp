// xcopy's naming: which files match and what their copies are called.
#include "runner/XcopyPlan.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QDir>


namespace {

TEST(XcopyNaming, DestinationWildcardsTakeWhatTheSourceWildcardsMatched) {
  struct Case {
    const char* source;
    const char* destination;
    const char* name;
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
  const QString in = folder.Make("in dir");
  const QString out = folder.Make("out dir");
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

  EXPECT_FALSE(xcopy::PlanCopies((in + "/z*").toStdString(), out.toStdString()).error.empty());
  EXPECT_FALSE(xcopy::PlanCopies((in + "/a_*").toStdString(), (out + "/missing/x*").toStdString()).error.empty());
}

}  // namespace
