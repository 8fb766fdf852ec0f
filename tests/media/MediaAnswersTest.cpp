// What the callers make of MediaInfo's one-line answers, and which file the
// properties view reports on.
#include "runner/MediaAnswers.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaAnswers, WholeMillisecondsIgnoreOnlyWhiteSpace) {
  const struct {
    const char* answer;
    std::optional<qint64> ms;
  } cases[] = {
      {"2000\n", 2000},
      {"  1730 \r\n", 1730},
      {"0\n", 0},
      {"86400000000\n", 86400000000},
      {"", std::nullopt},
      {"\r\n", std::nullopt},
      {"20.5\n", std::nullopt},
      {"-5\n", std::nullopt},
      {"2 s 0 ms\n", std::nullopt},
      {"File   or   command   not   found", std::nullopt},
      {"99999999999999999999999\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeMilliseconds(c.answer), c.ms) << '"' << c.answer << '"';
}

TEST(MediaAnswers, TrackIdsAreOneDigitEach) {
  EXPECT_EQ(TrackIds("1"), QStringList{"1"});
  EXPECT_EQ(TrackIds("23"), (QStringList{"2", "3"}));
  EXPECT_EQ(TrackIds("23\r\n"), (QStringList{"2", "3"}));
  EXPECT_EQ(TrackIds(""), QStringList{});
  EXPECT_EQ(TrackIds("File   or   command   not   found"), std::nullopt);
  EXPECT_EQ(TrackIds("Timeout"), std::nullopt);
}

TEST(MediaAnswers, PropertiesSourceFallsBackToTheLastJoinEntry) {
  const QStringList join{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};
  const struct {
    const char* current;
    QStringList list;
    const char* expected;
  } cases[] = {
      {"", {}, ""},                         // nothing anywhere: the tool runs on an empty name
      {"", join, "/m/c.mp4"},               // empty gives way to the last entry
      {"/m/a.mp4", join, "/m/c.mp4"},       // a listed file gives way too
      {"/m/c.mp4", join, "/m/c.mp4"},
      {"/m/other.mp4", join, "/m/other.mp4"},  // an unlisted file stays
      {"/m/other.mp4", {}, "/m/other.mp4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PropertiesSource(c.current, c.list), c.expected) << c.current;
}

}  // namespace
