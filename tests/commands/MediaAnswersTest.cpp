// What the callers make of MediaInfo's one-line answers, and which file the
// properties view reports on.
#include "commands/MediaAnswers.h"

#include <gtest/gtest.h>

using namespace tessello;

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
      {"1200 10000 \n", 1200},  // two streams: the first one's
      {"Timeout", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeMilliseconds(c.answer), c.ms) << '"' << c.answer << '"';
}

// One value per stream, each a whole id: ids of two digits no longer run together.
TEST(MediaAnswers, TrackIdsAreWholeNumbersOnePerStream) {
  const struct {
    const char* answer;
    std::optional<QList<int>> ids;
  } cases[] = {
      {"1 \r\n", QList<int>{1}},
      {"2 3 \n", QList<int>{2, 3}},
      {"2 3 4 5 6 7 8 9 10 11 12 \n", QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"", QList<int>{}},
      {"\r\n", QList<int>{}},
      {"File   or   command   not   found", std::nullopt},
      {"Timeout", std::nullopt},
      {"2 x \n", std::nullopt},
      {"99999999999 \n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TrackIds(c.answer), c.ids) << '"' << c.answer << '"';
}

TEST(MediaAnswers, FirstDecimalIsTheFirstStreamsNumber) {
  const struct {
    const char* answer;
    std::optional<QString> value;
  } cases[] = {
      {"25.000 \n", QStringLiteral("25.000")},
      {"23.976 29.970 \n", QStringLiteral("23.976")},
      {"1.333 \r\n", QStringLiteral("1.333")},
      {"25 \n", QStringLiteral("25")},
      {"", std::nullopt},
      {"Timeout", std::nullopt},
      {"File   or   command   not   found", std::nullopt},
      {"-1 \n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstDecimal(c.answer), c.value) << '"' << c.answer << '"';
}

TEST(MediaAnswers, PropertiesSourceFallsBackToTheLastJoinEntry) {
  const QStringList join{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};
  const struct {
    const char* current;
    QStringList list;
    const char* expected;
  } cases[] = {
      {"", {}, ""},                    // nothing anywhere: the tool runs on an empty name
      {"", join, "/m/c.mp4"},          // empty gives way to the last entry
      {"/m/a.mp4", join, "/m/c.mp4"},  // a listed file gives way too
      {"/m/c.mp4", join, "/m/c.mp4"},
      {"/m/other.mp4", join, "/m/other.mp4"},  // an unlisted file stays
      {"/m/other.mp4", {}, "/m/other.mp4"},
  };
  for (const auto& c : cases) EXPECT_EQ(PropertiesSource(c.current, c.list), c.expected) << c.current;
}

}  // namespace
