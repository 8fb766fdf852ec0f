// Reading what tools print while they work: progress records among other text, cut anywhere.
#include "runner/ToolProgress.h"

#include <gtest/gtest.h>

using namespace tessello;

namespace {

using Event = ToolOutputReader::Event;

// An Event pairs an optional progress record with a line of text; P fills only the record (phase
// and percent) and leaves the text empty, L fills only the text, so each expected list reads as
// records and lines in the order they arrive.
Event P(const char* phase, int percent) { return {ToolProgress{QString::fromLatin1(phase), percent}, {}}; }
Event L(const char* line) { return {std::nullopt, QString::fromUtf8(line)}; }

struct ReadCase {
  const char* name;
  // Each chunk is passed to Feed on its own, so a record or a CR LF pair may be split across two
  // chunks.
  std::vector<QByteArray> chunks;  // as the pipe gives them
  // These are the events of every Feed call followed by those of Finish; empty lines such as
  // "\r\r\n\n" yield none, and "(101/100)" or a bar with no phase stays plain text.
  QList<Event> events;             // after Finish
};

TEST(ToolProgress, RecordsAndLinesFromChunksCutAnywhere) {
  const ReadCase cases[] = {
      {"UpdatesThenLineFeed",
       {"Splitting: |=====               | (25/100)\rSplitting: |==========          | (50/100)\r"
        "Splitting: |====================| (100/100)\n"},
       {P("Splitting", 25), P("Splitting", 50), P("Splitting", 100)}},
      {"CutInsideARecordAndBetweenCrAndLf",
       {"Importing: |==   ", "       | (1", "0/100)\r", "Importing: |====================| (100/100)\r", "\n"},
       {P("Importing", 10), P("Importing", 100)}},
      {"SeveralPhasesAndOtherText",
       {"Exporting: |                    | (00/100)\rExporting: |====================| (100/100)\n"
        "Track 1 written\r\nWriting: |==========",
        "          | (50/100)\r"},
       {P("Exporting", 0), P("Exporting", 100), L("Track 1 written"), P("Writing", 50)}},
      {"ErrorAfterProgressAndALastLineWithoutEnd",
       {"Appending: |===                 | (15/100)\r\n", "mp4box: cannot write 出错"},
       {P("Appending", 15), L("mp4box: cannot write 出错")}},
      {"NotRecords",
       {"Progress: 50%\n", "Splitting: |===| (101/100)\n", "(50/100)\n", "\r\r\n\n"},
       {L("Progress: 50%"), L("Splitting: |===| (101/100)"), L("(50/100)")}},
  };
  for (const ReadCase& c : cases) {
    // A new reader for each case, so an unfinished record from one case never reaches the next.
    ToolOutputReader reader;
    QList<Event> events;
    for (const QByteArray& chunk : c.chunks) events += reader.Feed(chunk);
    // Finish hands over the tail that has no line end, such as "mp4box: cannot write 出错" in the
    // fourth case.
    events += reader.Finish();
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// A failed step names the tool's last words: never a progress record, also when the tool was stopped
// in the middle of a bar.
TEST(ToolProgress, TheLastLineOfAToolIsNoProgressRecord) {
  // Records ended by CR are passed over: the first call returns the text after them, the second
  // the line before them, and a text holding only a record gives an empty string.
  EXPECT_EQ(LastNonEmptyLine("Splitting: |==   | (10/100)\rSplitting: |===  | (15/100)\rcannot read input\n"),
            "cannot read input");
  EXPECT_EQ(LastNonEmptyLine("warning: odd\nSplitting: |==   | (10/100)\rSplitting: |===  | (15/100)\r"),
            "warning: odd");
  EXPECT_EQ(LastNonEmptyLine("Writing: |====================| (100/100)\n"), "");
}

}  // namespace
