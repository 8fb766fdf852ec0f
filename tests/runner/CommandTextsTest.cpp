// The command texts: with the Windows profile exactly the original texts, with the POSIX profile
// texts that split into the program and arguments that run here.
#include "runner/CommandLine.h"
#include "runner/CommandTexts.h"
#include "runner/Mp4BoxCommands.h"
#include "runner/PathCheck.h"
#include "runner/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral(R"(C:\app)");

TEST(CommandTexts, WindowsProfileGivesTheOriginalTextsByteForByte) {
  const PlatformProfile w = PlatformProfile::Windows();
  const Mp4BoxCommands box(w, kApp);
  const std::vector<std::pair<QString, const char*>> table = {
      {XcopyCommand(w, kApp, R"(D:\v\a_*.mp4)", R"(E:\out\0FG*.mp4)"),
       R"(C:\app\TOOLS\xcopy "D:\v\a_*.mp4" "E:\out\0FG*.mp4")"},
      {BatchCopyLine(w, R"(D:\a.mp4)", R"(E:\b.mp4)"), R"(copy "D:\a.mp4" "E:\b.mp4")"},
      {BatchFilePath(w, kApp), R"(C:\app\file.bat)"},
      {RawTextPath(w, kApp), R"(C:\app\raw.txt)"},
      {MediaInfoQueryCommand(w, kApp, "--inform=Text;%ID%", R"(D:\v\a.mp4)"),
       R"("C:\app\TOOLS\MediaInfo.exe""--inform=Text;%ID%" "D:\v\a.mp4")"},
      {box.Split("-splits", "10240", R"(C:\v\a.mp4)"), R"(C:\app\TOOLS\mp4box.exe -splits 10240 "C:\v\a.mp4")"},
      {box.Split("-split", "300", R"(C:\v\a.mp4)"), R"(C:\app\TOOLS\mp4box.exe -split 300 "C:\v\a.mp4")"},
      {box.Split("-splitx", "10:20", R"(C:\v\a.mp4)"), R"(C:\app\TOOLS\mp4box.exe -splitx 10:20 "C:\v\a.mp4")"},
      {box.Cat(false, R"(C:\a.mp4)", R"(C:\b.mp4)", R"(D:\ab.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -cat "C:\a.mp4" -cat "C:\b.mp4" "D:\ab.mp4")"},
      {box.Cat(true, R"(C:\a.mp4)", R"(C:\b.mp4)", R"(D:\ab.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -force-cat -add "C:\a.mp4" -cat "C:\b.mp4" "D:\ab.mp4")"},
      {box.Track("-rem", "1", R"(D:\v\a.mp4)", R"(E:\o\0Audio.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -rem  1 "D:\v\a.mp4" -out "E:\o\0Audio.mp4")"},
      {box.Track("-srt", "3", R"(D:\v\a.mp4)", R"(E:\o\0.srt)"),
       R"(C:\app\TOOLS\mp4box.exe -srt  3 "D:\v\a.mp4" -out "E:\o\0.srt")"},
      {box.Track("-single", "2", R"(D:\v\a.mp4)", R"(E:\o\1dumpA)"),
       R"(C:\app\TOOLS\mp4box.exe -single  2 "D:\v\a.mp4" -out "E:\o\1dumpA")"},
      {box.Track("-raw", "2", R"(D:\v\a.mp4)", ""), R"(C:\app\TOOLS\mp4box.exe -raw  2 "D:\v\a.mp4")"},
      {box.AviRaw(R"(D:\v\a.avi)", R"(C:\app\video.h264)"),
       R"(C:\app\TOOLS\mp4box.exe -aviraw video "D:\v\a.avi" -out "C:\app\video.h264")"},
      {box.FpsAdd("25", R"(C:\app\video_video.h264)", "", R"(D:\o\b.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -fps 25 -add "C:\app\video_video.h264" "D:\o\b.mp4")"},
      {box.FpsAdd("23.976", R"(D:\v.h264)", R"(D:\a.aac)", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe -fps 23.976 -add "D:\v.h264" -add "D:\a.aac" "D:\o.mp4")"},
      {box.Add(R"(D:\a2.mp3)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -add "D:\a2.mp3" "D:\o.mp4")"},
      {box.Delay("1000", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -delay 2=1000 "D:\o.mp4")"},
      {box.Chap(R"(D:\c.txt)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe -chap "D:\c.txt" "D:\o.mp4")"},
      {box.Par(R"(D:\s.mp4)", "1", "40", "33", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -par 1=40:33 -out "D:\o.mp4")"},
      {box.Hint(true, R"(D:\s.mp4)", R"(D:\o.mp4)"), R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -hint -out "D:\o.mp4")"},
      {box.Hint(false, R"(D:\s.mp4)", R"(D:\o.mp4)"),
       R"(C:\app\TOOLS\mp4box.exe "D:\s.mp4" -unhint -out "D:\o.mp4")"},
      {box.ThreeGp(R"(D:\s.mp4)", R"(D:\o.3gp)"), R"(C:\app\TOOLS\mp4box.exe -3gp "D:\s.mp4" -out "D:\o.3gp")"},
  };
  for (const auto& [built, expected] : table) EXPECT_EQ(built.toStdString(), std::string(expected));
}

// With the POSIX profile every text splits into the tool under <app>/TOOLS and its file arguments,
// whatever the folders' names hold.
TEST(CommandTexts, PosixTextsSplitIntoWhatRunsHere) {
  const PlatformProfile p = PlatformProfile::Posix();
  const QString app = QStringLiteral("/opt/my app");
  const QString source = QStringLiteral("/v/片 $x `y` 'z';.mp4");
  const QStringList tools = {app + "/TOOLS/xcopy", app + "/TOOLS/MediaInfo", app + "/TOOLS/mp4box"};
  const auto exists = [&](const QString& path) { return tools.contains(path); };
  struct Case {
    QString text;
    QString program;
    QStringList arguments;
  };
  const Mp4BoxCommands box(p, app);
  const std::vector<Case> table = {
      {XcopyCommand(p, app, "/v/a_*.mp4", "/o/0FG*.mp4"), app + "/TOOLS/xcopy", {"/v/a_*.mp4", "/o/0FG*.mp4"}},
      {MediaInfoQueryCommand(p, app, "--inform=Audio;%ID%", source), app + "/TOOLS/MediaInfo",
       {"--inform=Audio;%ID%", source}},
      {box.Track("-srt", "3", source, "/o/0.srt"), app + "/TOOLS/mp4box", {"-srt", "3", source, "-out", "/o/0.srt"}},
      {box.Cat(true, source, "/b.mp4", "/o.mp4"), app + "/TOOLS/mp4box",
       {"-force-cat", "-add", source, "-cat", "/b.mp4", "/o.mp4"}},
  };
  for (const Case& c : table) {
    const SplitCommand command = SplitCommandText(c.text, exists);
    EXPECT_EQ(command.program, c.program) << c.text.toStdString();
    EXPECT_EQ(command.arguments, c.arguments) << c.text.toStdString();
  }
  EXPECT_EQ(BatchFilePath(p, app), "/opt/my app/file.bat");
}

TEST(CommandTexts, PosixBatchLineQuotesEveryCharacterOfThePaths) {
  EXPECT_EQ(BatchCopyLine(PlatformProfile::Posix(), "/a/it's $HOME.mp4", "/b/o.mp4").toStdString(),
            R"(cp -- '/a/it'\''s $HOME.mp4' '/b/o.mp4.tessello-copy' && mv -f -- '/b/o.mp4.tessello-copy' '/b/o.mp4' || )"
            R"({ rm -f -- '/b/o.mp4.tessello-copy'; exit 1; } #)");
}

TEST(TextHelpers, LowerExtension) {
  EXPECT_EQ(LowerExtension(R"(D:\a.b\Film.MP4)"), "mp4");
  EXPECT_EQ(LowerExtension("FILM"), "film");
  EXPECT_EQ(LowerExtension("name."), "");
  EXPECT_EQ(LowerExtension("list.SYS"), "sys");
}

TEST(TextHelpers, FirstFieldAsReadBackFromRawText) {
  const std::vector<std::pair<const char*, const char*>> table = {
      {"23\r\n", "23"},       {"a,b\r\nc", "a"},       {"  hello world  ", "hello world"},
      {"\"x, y\",z", "x, y"}, {"  \" q \" rest", "q"}, {"", ""},
      {"1\n2", "1"},          {"\t7 ", "\t7"},
  };
  for (const auto& [text, field] : table) EXPECT_EQ(FirstField(QString::fromUtf8(text)), QString::fromUtf8(field)) << text;
}

TEST(PathCheck, RefusesOnlyPathsWithADoubleQuote) {
  EXPECT_TRUE(DoubleQuotePathError("/v/a b $c 'd' 片.mp4").isEmpty());
  const QString message = DoubleQuotePathError("/v/say \"hi\".mp4");
  EXPECT_FALSE(message.isEmpty());
  EXPECT_TRUE(message.contains("/v/say \"hi\".mp4"));
  EXPECT_TRUE(message.contains(QStringLiteral("双引号")));
}

TEST(PathCheck, RefusesWildcardsOnlyInTheFileName) {
  EXPECT_TRUE(WildcardNameError("/v/what*/a b.mp4").isEmpty());
  EXPECT_TRUE(WildcardNameError("/v/a b.mp4").isEmpty());
  for (const char* path : {"/v/a*b.mp4", "/v/a?.mp4"}) {
    const QString message = WildcardNameError(path);
    EXPECT_TRUE(message.contains(path)) << path;
  }
}

}  // namespace
