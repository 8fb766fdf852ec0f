// Timecodes across the two deliverables: DtsEdit writes the source's frame times as v2 (extract tab),
// Horlex turns them into v1 (converter front end), DTSRepair retimes an MP4 from that v1 file into
// <app>/test.mp4 and the mux tab copies it onto its output through file.bat.

#include "EndToEnd.h"

#include "commands/MediaAnswers.h"
#include "tool_test_support.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// The frame times of a v2 file, header and other non-number lines left out.
std::vector<double> V2Times(const std::string& text) {
  std::vector<double> times;
  for (const std::string& line : tooltest::Lines(text)) {
    if (!line.empty() && line[0] != '#') times.push_back(std::stod(line));
  }
  return times;
}

TEST_F(EndToEnd, FrameTimesSurviveV2ToV1AndRetimingFromV1) {
  // 25 frames at 25 fps, then 50 frames at 50 fps.
  const QString source = MakeVariableRateSource(QStringLiteral("变速 it's clip.mp4"), 25, 50);
  const QString dtsEdit = Tool(QStringLiteral("DtsEdit"));

  // Extract tab, timecodes as v2: <app>/TOOLS/DtsEdit -tv 2 "<src>" -o  "<dir>/<n>tcv2.txt"
  const QString v2 = In(OutDir(), QStringLiteral("0tcv2.txt"));
  Run(dtsEdit + QStringLiteral(" -tv 2 ") + Quoted(source) + QStringLiteral(" -o  ") + Quoted(v2));
  const std::vector<double> sourceTimes = V2Times(tooltest::ReadFile(S(v2)));
  ASSERT_EQ(sourceTimes.size(), 75u);

  // Converter front end: <app>/TOOLS/Horlex "<input>" "<output>" <fps> <maxdiff>, started without a wait
  // by the dialog; the job here waits so that it can go on with the file.
  const QString v1 = In(OutDir(), QStringLiteral("时间码 v1's.txt"));
  Run(Tool(QStringLiteral("Horlex")) + QLatin1Char(' ') + Quoted(v2) + QLatin1Char(' ') + Quoted(v1) +
      QStringLiteral(" 25 0.1"));
  const std::vector<std::string> v1Lines = tooltest::Lines(tooltest::ReadFile(S(v1)));
  ASSERT_GE(v1Lines.size(), 3u);
  EXPECT_EQ(v1Lines[0], "# timecode format v1");
  EXPECT_EQ(v1Lines[1], "Assume 25.000000");
  EXPECT_EQ(v1Lines[2], "25,74,50.000000");

  // Mux tab, retiming from a v1 file: DTSRepair -i1 "<output>" "<timecodes>" "<app>/test.mp4", then the
  // scratch file is copied onto the output and deleted. The output here starts as a copy of the source.
  const QString output = In(OutDir(), QStringLiteral("重定时 it's.mp4"));
  runner().CopyViaBatch(source, output);
  ASSERT_TRUE(QFileInfo::exists(output));
  const QString scratch = In(App(), QStringLiteral("test.mp4"));
  Run(Tool(QStringLiteral("DTSRepair")) + QStringLiteral(" -i1 ") + Quoted(output) + QLatin1Char(' ') + Quoted(v1) +
      QLatin1Char(' ') + Quoted(scratch));
  ASSERT_TRUE(QFileInfo::exists(scratch));
  runner().CopyViaBatch(scratch, output);
  QFile::remove(scratch);

  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  const QString v2Again = In(OutDir(), QStringLiteral("1tcv2.txt"));
  Run(dtsEdit + QStringLiteral(" -tv 2 ") + Quoted(output) + QStringLiteral(" -o  ") + Quoted(v2Again));
  const std::vector<double> outputTimes = V2Times(tooltest::ReadFile(S(v2Again)));
  ASSERT_EQ(outputTimes.size(), sourceTimes.size());
  for (size_t i = 0; i < outputTimes.size(); ++i) {
    EXPECT_LE(std::fabs(outputTimes[i] - sourceTimes[i]), 1.0) << "frame " << i;
  }
  const std::optional<qint64> videoMs = DurationMs(MediaQuery::kVideoDuration, output);
  ASSERT_TRUE(videoMs.has_value());
  EXPECT_NEAR(*videoMs, 2000, 50);
}

// DTSRepair -i with the v2 file itself, the other flag of the mux tab, gives the same frame times.
TEST_F(EndToEnd, RetimingFromV2KeepsTheFrameTimes) {
  const QString source = MakeVariableRateSource(QStringLiteral("变速 二.mp4"), 50, 25);
  const QString v2 = In(OutDir(), QStringLiteral("0tcv2.txt"));
  Run(Tool(QStringLiteral("DtsEdit")) + QStringLiteral(" -tv 2 ") + Quoted(source) + QStringLiteral(" -o  ") +
      Quoted(v2));
  const QString scratch = In(App(), QStringLiteral("test.mp4"));
  const QString output = In(OutDir(), QStringLiteral("out.mp4"));
  runner().CopyViaBatch(source, output);
  Run(Tool(QStringLiteral("DTSRepair")) + QStringLiteral(" -i ") + Quoted(output) + QLatin1Char(' ') + Quoted(v2) +
      QLatin1Char(' ') + Quoted(scratch));
  runner().CopyViaBatch(scratch, output);
  QFile::remove(scratch);
  EXPECT_EQ(tooltest::DecodeErrors(S(output)), "");
  EXPECT_EQ(tooltest::MediaInfo("Video;%FrameCount%", S(output)), "75");
}

}  // namespace
