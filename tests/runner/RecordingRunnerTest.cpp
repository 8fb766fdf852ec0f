// The recording runner other tests rely on: calls in order, answers from the table, files on start.
#include "runner/RecordingRunner.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessello;

namespace {

TEST(RecordingRunner, RecordsCallsInOrderAndAnswersFromTheTable) {
  RecordingRunner runner;
  // Table answers match on both the arguments and the file; anything else gets the default answer,
  // as RunCaptured shows below.
  runner.SetOutputAnswer("--inform=Audio;%ID%", R"(D:\v\a.mp4)", "23\r\n");
  runner.SetDefaultAnswer("?");

  // Style 1 reads back as kWindowNormal.
  runner.UpdateConsoleStyle(1);
  EXPECT_EQ(runner.ConsoleWindowStyle(), kWindowNormal);
  EXPECT_EQ(runner.Output("--inform=Audio;%ID%", R"(D:\v\a.mp4)"), "23\r\n");
  // Qkg drops the trailing CR LF of a captured answer.
  EXPECT_EQ(runner.Qkg("23\r\n"), "23");
  EXPECT_EQ(runner.RunCaptured("other", 256, 0), "?");
  const qint64 pid = runner.StartTool(R"(C:\app\TOOLS\mp4box.exe -raw  2 "D:\v\a.mp4")", runner.ConsoleWindowStyle());
  runner.Shellabc(pid);
  runner.MoveWithXcopy(R"(E:\o\0dumpR*)", R"(D:\v\a_track*)");
  runner.CopyViaBatch(R"(D:\v\a.mp4)", R"(E:\o\b.mp4)");

  // Operations names every call in order, including Qkg and Shellabc, which add no command text.
  EXPECT_EQ(runner.Operations(), QStringList({"UpdateConsoleStyle", "Output", "Qkg", "RunCaptured", "StartTool",
                                              "Shellabc", "MoveWithXcopy", "CopyViaBatch"}));
  // Output quotes the MediaInfo path and its arguments with no space between them, and
  // MoveWithXcopy puts its second argument, the source pattern, before the destination.
  EXPECT_EQ(runner.CommandTexts(),
            QStringList({R"("C:\app\TOOLS\MediaInfo.exe""--inform=Audio;%ID%" "D:\v\a.mp4")", "other",
                         R"(C:\app\TOOLS\mp4box.exe -raw  2 "D:\v\a.mp4")",
                         R"(C:\app\TOOLS\xcopy "D:\v\a_track*" "E:\o\0dumpR*")", R"(copy "D:\v\a.mp4" "E:\o\b.mp4")"}));
  // Index 5 is Shellabc, which records the pid it waited on; index 4 is StartTool, whose value is
  // the window style passed in.
  EXPECT_EQ(runner.Calls()[5].processId, pid);
  EXPECT_EQ(runner.Calls()[4].value, kWindowNormal);
}

TEST(RecordingRunner, CreatesFilesAndPerformsMovesWhenAsked) {
  TestFolder folder;
  const QString in = folder.Make("in");
  const QString out = folder.Make("out");
  RecordingRunner runner(folder.App(), PlatformProfile::Posix());
  // Starting a command whose text is exactly "tool" writes "piece" into that file, as the tool
  // would.
  runner.CreateFileOnStart("tool", in + "/a_001.mp4", "piece");
  QStringList started;
  runner.SetStartHook([&](const QString& text) { started << text; });
  // Without this, moves and copies are only recorded; with it they act on the disk.
  runner.SetPerformFileOperations(true);

  runner.Shellabc(runner.StartTool("tool", 0));
  EXPECT_EQ(started, QStringList{"tool"});
  // The star part carries over, so a_001.mp4 becomes 0FG001.mp4, and the source file is gone
  // afterwards.
  runner.MoveWithXcopy(out + "/0FG*.mp4", in + "/a_*.mp4");
  EXPECT_FALSE(QFile::exists(in + "/a_001.mp4"));
  EXPECT_EQ(ReadAll(out + "/0FG001.mp4"), "piece");
  runner.CopyViaBatch(out + "/0FG001.mp4", out + "/copy.mp4");
  EXPECT_EQ(ReadAll(out + "/copy.mp4"), "piece");
  runner.CopyViaBatch(out + "/copy.mp4", out + "/copy.mp4");  // onto itself: nothing lost
  EXPECT_EQ(ReadAll(out + "/copy.mp4"), "piece");
}

}  // namespace
