// Jobs that go wrong lose nothing: a tool refuses an output that names its input, and the mux tab's copy
// of a scratch file that was never written leaves the output as it was. The properties view reports on
// a source whose name holds spaces, Chinese and a quote.

#include "EndToEnd.h"

#include "commands/MediaProperties.h"
#include "tool_test_support.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Track lines whose output names the source (typed by hand into the output box): the tool refuses, the
// source stays.
TEST_F(EndToEnd, TrackOutputNamingTheSourceIsRefusedAndTheSourceKept) {
  const QString source = MakeSource(QStringLiteral("一 it's.mp4"), SourceClip{.seconds = 1});
  const QString base = source.left(source.size() - 4);
  Run(box().Track(TrackOption::kRemove, QStringLiteral("1"), source, source));
  Run(box().Track(TrackOption::kSingle, QStringLiteral("2"), source, base));
  Run(box().Track(TrackOption::kSrt, QStringLiteral("1"), source, source));
  Run(box().Par(source, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("3"), source));
  // The sources are compared byte for byte when the test ends.
}

TEST_F(EndToEnd, RetimingThatFailsLeavesTheMuxOutputAsItWas) {
  const QString source = MakeSource(QStringLiteral("源 it's.mp4"), SourceClip{.seconds = 2});
  const QString output = In(OutDir(), QStringLiteral("输出 it's.mp4"));
  runner().CopyViaBatch(source, output);
  const std::string before = tooltest::ReadFile(S(output));
  ASSERT_FALSE(before.empty());

  // A v1 file that is no timecode file at all: DTSRepair writes no scratch file.
  const QString timecodes = In(OutDir(), QStringLiteral("坏 tc.txt"));
  tooltest::WriteFile(S(timecodes), "not a timecode file\r\n");
  const QString scratch = In(App(), QStringLiteral("test.mp4"));
  Run(Tool(QStringLiteral("DTSRepair")) + QStringLiteral(" -i1 ") + Quoted(output) + QLatin1Char(' ') +
      Quoted(timecodes) + QLatin1Char(' ') + Quoted(scratch));
  EXPECT_FALSE(QFileInfo::exists(scratch));
  runner().CopyViaBatch(scratch, output);
  EXPECT_EQ(tooltest::ReadFile(S(output)), before);
  EXPECT_EQ(Matching(OutDir(), QStringLiteral("*.tessello-copy")), QStringList{});
}

TEST_F(EndToEnd, PropertiesReportNamesTheSourceAndIsSavedWithCrLf) {
  const QString source = MakeSource(QStringLiteral("属性 it's clip.mp4"), SourceClip{.seconds = 1});
  const QString report = ShowFileProperties(runner(), source);
  EXPECT_TRUE(report.contains(source)) << S(report.left(400));
  EXPECT_TRUE(report.contains(QStringLiteral("AVC"))) << S(report.left(400));
  QFile info(InfoTextPath(Profile(), App()));
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  const QByteArray saved = info.readAll();
  EXPECT_TRUE(saved.contains(source.toUtf8()));
  EXPECT_FALSE(saved.contains("\n\n")) << "a line end without its CR";
  EXPECT_TRUE(saved.endsWith("\r\n"));
}

}  // namespace
