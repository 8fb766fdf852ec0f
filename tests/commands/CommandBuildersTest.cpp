// The command texts of every tool the jobs call: with the Windows profile exactly the original texts,
// with the POSIX profile texts that split into the program and the arguments that run here.
#include "commands/Mp4BoxCommands.h"
#include "commands/ToolCommands.h"
#include "runner/CommandLine.h"

#include <gtest/gtest.h>

using namespace tessello;

namespace {

const QString kApp = QStringLiteral(R"(C:\app)");

// Each pair is a text the builders make with the Windows profile and the literal it must equal
// byte for byte, spacing included.
TEST(CommandBuilders, WindowsProfileGivesTheOriginalTextsByteForByte) {
  const PlatformProfile w = PlatformProfile::Windows();
  const Mp4BoxCommands box(w, kApp);
  const ToolCommands tools(w, kApp);
  // The literals pin these details: Track puts two spaces between its option and the track and
  // omits -out when the output is empty; DtsEdit has two spaces after -o; forced Cat adds the
  // first file with -add and the rest with -cat; FpsAdd drops the second -add for empty audio; Par
  // joins track and ratio as 1=40:33; kV1 gives -tv 1 for DtsEdit but -i1 for DTSRepair, and kV2
  // gives plain -i.
  const std::vector<std::pair<QString, const char*>> table = {
      {box.Split(SplitMode::kBySize, "10240", R"(C:\v\a.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -splits 10240 "C:\v\a.mp4")"},
      {box.Split(SplitMode::kByDuration, "300", R"(C:\v\a.mp4)"), R"(C:\app\TOOLS\mp4box.exe -split 300 "C:\v\a.mp4")"},
      {box.Split(SplitMode::kRange, "10:20", R"(C:\v\a.mp4)"), R"(C:\app\TOOLS\mp4box.exe -splitx 10:20 "C:\v\a.mp4")"},
      {box.Cat(CatMode::kPlain, {R"(C:\a.mp4)", R"(C:\b.mp4)"}, R"(D:\ab.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -cat "C:\a.mp4" -cat "C:\b.mp4" "D:\ab.mp4")"},
      {box.Cat(CatMode::kForced, {R"(C:\a.mp4)", R"(C:\b.mp4)"}, R"(D:\ab.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -force-cat -add "C:\a.mp4" -cat "C:\b.mp4" "D:\ab.mp4")"},
      {box.Cat(CatMode::kPlain, {R"(C:\a.mp4)", R"(C:\b.mp4)", R"(C:\c.mp4)"}, R"(D:\abc.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -cat "C:\a.mp4" -cat "C:\b.mp4" -cat "C:\c.mp4" "D:\abc.mp4")"},
      {box.Track(TrackOption::kRemove, "1", R"(D:\v\a.mp4)", R"(E:\o\0Audio.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -rem  1 "D:\v\a.mp4" -out "E:\o\0Audio.mp4")"},
      {box.Track(TrackOption::kSrt, "3", R"(D:\v\a.mp4)", R"(E:\o\0.srt)"),
       R"(C:\app\TOOLS\mp4box.exe -srt  3 "D:\v\a.mp4" -out "E:\o\0.srt")"},
      {box.Track(TrackOption::kTtxt, "3", R"(D:\v\a.mp4)", R"(E:\o\0.ttxt)"),
       R"(C:\app\TOOLS\mp4box.exe -ttxt  3 "D:\v\a.mp4" -out "E:\o\0.ttxt")"},
      {box.Track(TrackOption::kSingle, "2", R"(D:\v\a.mp4)", R"(E:\o\1dumpA)"),
       R"(C:\app\TOOLS\mp4box.exe -single  2 "D:\v\a.mp4" -out "E:\o\1dumpA")"},
      {box.Track(TrackOption::kAvi, "1", R"(D:\v\a.mp4)", R"(E:\o\1dumpV)"),
       R"(C:\app\TOOLS\mp4box.exe -avi  1 "D:\v\a.mp4" -out "E:\o\1dumpV")"},
      {box.Track(TrackOption::kRaw, "2", R"(D:\v\a.mp4)", ""), R"(C:\app\TOOLS\mp4box.exe -raw  2 "D:\v\a.mp4")"},
      {box.AviRaw(R"(D:\v\a.avi)", R"(C:\app\video.h264)"),
       R"(C:\app\TOOLS\mp4box.exe -aviraw video "D:\v\a.avi" -out "C:\app\video.h264")"},
      {box.FpsAdd("25", R"(C:\app\video_video.h264)", "", R"(D:\o\b.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -fps 25 -add "C:\app\video_video.h264" "D:\o\b.mp4")"},
      {box.FpsAdd("23.976", R"(D:\v.h264)", R"(D:\a.aac)", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -fps 23.976 -add "D:\v.h264" -add "D:\a.aac" "D:\o.mp4")"},
      {box.Add(R"(D:\a2.mp3)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -add "D:\a2.mp3" "D:\o.mp4")"},
      {box.Delay(2, "1000", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -delay 2=1000 "D:\o.mp4")"},
      {box.Chap(R"(D:\c.txt)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -chap "D:\c.txt" "D:\o.mp4")"},
      {box.Par(R"(D:\s.mp4)", "1", "40", "33", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -par 1=40:33 -out "D:\o.mp4")"},
      {box.Hint(HintMode::kAdd, R"(D:\s.mp4)", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -hint -out "D:\o.mp4")"},
      {box.Hint(HintMode::kRemove, R"(D:\s.mp4)", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -unhint -out "D:\o.mp4")"},
      {box.ThreeGp(R"(D:\s.mp4)", R"(D:\o.3gp)"), R"(C:\app\TOOLS\mp4box.exe -3gp "D:\s.mp4" -out "D:\o.3gp")"},
      {tools.DtsEdit(TimecodeVersion::kV1, R"(D:\v\a.mp4)", R"(E:\o\3tcv1.txt)"),
       R"(C:\app\TOOLS\DtsEdit.exe -tv 1 "D:\v\a.mp4" -o  "E:\o\3tcv1.txt")"},
      {tools.DtsEdit(TimecodeVersion::kV2, R"(D:\v\a.mp4)", R"(E:\o\3tcv2.txt)"),
       R"(C:\app\TOOLS\DtsEdit.exe -tv 2 "D:\v\a.mp4" -o  "E:\o\3tcv2.txt")"},
      {tools.DTSRepair(TimecodeVersion::kV2, R"(D:\o.mp4)", R"(D:\tc.txt)", R"(C:\app\test.mp4)"),
       R"(C:\app\TOOLS\DTSRepair.exe -i "D:\o.mp4" "D:\tc.txt" "C:\app\test.mp4")"},
      {tools.DTSRepair(TimecodeVersion::kV1, R"(D:\o.mp4)", R"(D:\tc.txt)", R"(C:\app\test.mp4)"),
       R"(C:\app\TOOLS\DTSRepair.exe -i1 "D:\o.mp4" "D:\tc.txt" "C:\app\test.mp4")"},
      {tools.Avc2Avi("25.000", R"(D:\v\a.264)", R"(D:\o\a.avi)"),
       R"(C:\app\TOOLS\avc2avi.exe -f 25.000 -c X264 -i "D:\v\a.264" -o "D:\o\a.avi")"},
      {tools.Mp4TagsSet('y', "2009", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4tags.exe -y "2009" "D:\o.mp4")"},
      {tools.Mp4TagsSet('a', "ABC", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4tags.exe -a "ABC" "D:\o.mp4")"},
      {tools.Mp4TagsPicture(R"(D:\p\c.jpg)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4tags.exe -P "D:\p\c.jpg" "D:\o.mp4")"},
      {tools.Mp4TagsErase(R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4tags.exe -r AabcdDgGPstTwy "D:\o.mp4")"},
      {tools.HorlexFrames(R"(D:\v1.txt)", R"(D:\v2.txt)", "48"),
       R"(C:\app\TOOLS\Horlex.exe "D:\v1.txt" "D:\v2.txt" 48)"},
      {tools.HorlexRate(R"(D:\v2.txt)", R"(D:\v1.txt)", "25", "0.1"),
       R"(C:\app\TOOLS\Horlex.exe "D:\v2.txt" "D:\v1.txt" 25 0.1)"},
      {tools.SubResync(), R"(C:\app\TOOLS\SubResync\SubResync.exe)"},
  };
  // Comparing std::string rather than QString lets a mismatch print as readable text on both
  // sides.
  for (const auto& [built, expected] : table) EXPECT_EQ(built.toStdString(), std::string(expected));
}

// A tag value is free text: whatever it holds, mp4tags gets it back as the one argument after its
// option letter, and the output path stays the last argument.
TEST(CommandBuilders, TagValuesArriveWholeAsOneArgument) {
  // A POSIX app folder with a space in it, so the program path itself must stay one piece when the
  // text is split.
  const QString app = QStringLiteral("/opt/my app");
  const ToolCommands tools(PlatformProfile::Posix(), app);
  // The output path carries Chinese characters, a space and a dollar sign, and must still be the
  // final argument.
  const QString output = QStringLiteral("/o/片 $x.mp4");
  // SplitCommandText is told which paths exist; only the mp4tags program under the app folder does
  // here.
  const auto exists = [&](const QString& path) { return path == app + "/TOOLS/mp4tags"; };
  // The values hold embedded quotes, a trailing backslash, a backslash before a quote, text that
  // looks like the erase option and its letters, a run of backslashes ending in a quote, spaces,
  // and nothing at all; each must come back unchanged as the single argument after -c.
  for (const QString& value : {QStringLiteral(R"(say "hi")"), QStringLiteral(R"(C:\dir\)"), QStringLiteral(R"(a\"b)"),
                               QStringLiteral(R"(" -r AabcdDgGPstTwy ")"), QStringLiteral(R"(\\"\)"),
                               QStringLiteral("plain words"), QString()}) {
    const SplitCommand command = SplitCommandText(tools.Mp4TagsSet('c', value, output), exists);
    EXPECT_EQ(command.program, app + "/TOOLS/mp4tags");
    EXPECT_EQ(command.arguments, (QStringList{"-c", value, output})) << value.toStdString();
  }
}

TEST(CommandBuilders, PosixTextsSplitIntoWhatRunsHere) {
  const PlatformProfile p = PlatformProfile::Posix();
  const QString app = QStringLiteral("/opt/my app");
  // The source path mixes Chinese characters, a dollar sign, backticks, a single quote and a
  // semicolon, all of which must reach the tool inside one argument.
  const QString source = QStringLiteral("/v/片 $x `y` 'z';.mp4");
  const Mp4BoxCommands box(p, app);
  const ToolCommands tools(p, app);
  // Under the POSIX profile each program is TOOLS/ plus its name without .exe; only these four
  // paths count as existing for SplitCommandText.
  const QStringList programs = {app + "/TOOLS/mp4box", app + "/TOOLS/DtsEdit", app + "/TOOLS/DTSRepair",
                                app + "/TOOLS/Horlex"};
  const auto exists = [&](const QString& path) { return programs.contains(path); };
  // A built text, with the program and arguments it must split into.
  struct Case {
    QString text;
    QString program;
    QStringList arguments;
  };
  // The expected lists hold no empty argument where the Windows texts have two spaces, after -srt
  // and after -o; forced Cat keeps -add for the first file and -cat for the next, and the Horlex
  // rate 30000/1001 stays one argument.
  const std::vector<Case> table = {
      {box.Track(TrackOption::kSrt, "3", source, "/o/0.srt"),
       app + "/TOOLS/mp4box",
       {"-srt", "3", source, "-out", "/o/0.srt"}},
      {box.Cat(CatMode::kForced, {source, "/b.mp4"}, "/o.mp4"),
       app + "/TOOLS/mp4box",
       {"-force-cat", "-add", source, "-cat", "/b.mp4", "/o.mp4"}},
      {tools.DtsEdit(TimecodeVersion::kV1, source, "/o/0tcv1.txt"),
       app + "/TOOLS/DtsEdit",
       {"-tv", "1", source, "-o", "/o/0tcv1.txt"}},
      {tools.DTSRepair(TimecodeVersion::kV1, source, "/t.txt", app + "/test.mp4"),
       app + "/TOOLS/DTSRepair",
       {"-i1", source, "/t.txt", app + "/test.mp4"}},
      {tools.HorlexRate(source, "/o/v1.txt", "30000/1001", "0.1"),
       app + "/TOOLS/Horlex",
       {source, "/o/v1.txt", "30000/1001", "0.1"}},
  };
  // Each failure names the built text, so the case can be found in the table.
  for (const Case& c : table) {
    const SplitCommand command = SplitCommandText(c.text, exists);
    EXPECT_EQ(command.program, c.program) << c.text.toStdString();
    EXPECT_EQ(command.arguments, c.arguments) << c.text.toStdString();
  }
}

}  // namespace
