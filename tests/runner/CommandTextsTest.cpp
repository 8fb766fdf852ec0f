// The command texts: with the Windows profile exactly the original texts, with the POSIX profile
// texts that split into the program and arguments that run here.
#include "runner/CommandLine.h"
#include "runner/CommandTexts.h"
#include "runner/PathCheck.h"
#include "runner/TextHelpers.h"

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// The Windows profile is given an app folder in drive form, so its texts come out with backslashes
// exactly as the expected strings show.
const QString kApp = QStringLiteral(R"(C:\app)");

TEST(CommandTexts, WindowsProfileGivesTheOriginalTextsByteForByte) {
  const PlatformProfile w = PlatformProfile::Windows();
  const std::vector<std::pair<QString, const char*>> table = {
      {XcopyCommand(w, kApp, R"(D:\v\a_*.mp4)", R"(E:\out\0FG*.mp4)"),
       R"(C:\app\TOOLS\xcopy "D:\v\a_*.mp4" "E:\out\0FG*.mp4")"},
      {BatchCopyLine(w, R"(D:\a.mp4)", R"(E:\b.mp4)"), R"(copy "D:\a.mp4" "E:\b.mp4")"},
      {BatchFilePath(w, kApp), R"(C:\app\file.bat)"},
      {RawTextPath(w, kApp), R"(C:\app\raw.txt)"},
      {MediaInfoQueryCommand(w, kApp, "--inform=Text;%ID%", R"(D:\v\a.mp4)"),
       R"("C:\app\TOOLS\MediaInfo.exe""--inform=Text;%ID%" "D:\v\a.mp4")"},
  };
  // Comparing as std::string shows both whole texts when they differ. The MediaInfo row has no
  // space between the quoted program and the template, which the splitter reads as two arguments.
  for (const auto& [built, expected] : table) EXPECT_EQ(built.toStdString(), std::string(expected));
}

// With the POSIX profile every text splits into the tool under <app>/TOOLS and its file arguments,
// whatever the folders' names hold.
TEST(CommandTexts, PosixTextsSplitIntoWhatRunsHere) {
  const PlatformProfile p = PlatformProfile::Posix();
  const QString app = QStringLiteral("/opt/my app");
  // Shell characters, quotes and a CJK character in the source must come back from the split as
  // one unchanged argument.
  const QString source = QStringLiteral("/v/片 $x `y` 'z';.mp4");
  const QStringList tools = {app + "/TOOLS/xcopy", app + "/TOOLS/MediaInfo"};
  // Only the two tools count as files, so the space in "/opt/my app" cannot end the prefix search
  // early.
  const auto exists = [&](const QString& path) { return tools.contains(path); };
  struct Case {
    QString text;
    QString program;
    QStringList arguments;
  };
  const std::vector<Case> table = {
      {XcopyCommand(p, app, "/v/a_*.mp4", "/o/0FG*.mp4"), app + "/TOOLS/xcopy", {"/v/a_*.mp4", "/o/0FG*.mp4"}},
      {MediaInfoQueryCommand(p, app, "--inform=Audio;%ID%", source),
       app + "/TOOLS/MediaInfo",
       {"--inform=Audio;%ID%", source}},
  };
  for (const Case& c : table) {
    const SplitCommand command = SplitCommandText(c.text, exists);
    EXPECT_EQ(command.program, c.program) << c.text.toStdString();
    EXPECT_EQ(command.arguments, c.arguments) << c.text.toStdString();
  }
  // The batch path keeps the folder's space as it is, with no quoting.
  EXPECT_EQ(BatchFilePath(p, app), "/opt/my app/file.bat");
}

// Each path is single-quoted and an embedded quote becomes '\''. The copy goes to a .tessello-copy
// file that mv renames, a failure removes it and exits 1, and the final # makes sh ignore the rest
// of the line.
TEST(CommandTexts, PosixBatchLineQuotesEveryCharacterOfThePaths) {
  EXPECT_EQ(
      BatchCopyLine(PlatformProfile::Posix(), "/a/it's $HOME.mp4", "/b/o.mp4").toStdString(),
      R"(cp -- '/a/it'\''s $HOME.mp4' '/b/o.mp4.tessello-copy' && mv -f -- '/b/o.mp4.tessello-copy' '/b/o.mp4' || )"
      R"({ rm -f -- '/b/o.mp4.tessello-copy'; exit 1; } #)");
}

// The extension is the text after the last dot of the name, lowercased. A dot in a folder is
// ignored, a name without a dot gives itself, and a trailing dot gives "".
TEST(TextHelpers, LowerExtension) {
  EXPECT_EQ(LowerExtension(R"(D:\a.b\Film.MP4)"), "mp4");
  EXPECT_EQ(LowerExtension("FILM"), "film");
  EXPECT_EQ(LowerExtension("name."), "");
  EXPECT_EQ(LowerExtension("list.SYS"), "sys");
}

// A field ends at a comma or line end outside quotes and loses spaces at both ends, so "\t7 "
// keeps its tab.
TEST(TextHelpers, FirstFieldAsReadBackFromRawText) {
  const std::vector<std::pair<const char*, const char*>> table = {
      {"23\r\n", "23"},       {"a,b\r\nc", "a"},       {"  hello world  ", "hello world"},
      {"\"x, y\",z", "x, y"}, {"  \" q \" rest", "q"}, {"", ""},
      {"1\n2", "1"},          {"\t7 ", "\t7"},
  };
  for (const auto& [text, field] : table)
    EXPECT_EQ(FirstField(QString::fromUtf8(text)), QString::fromUtf8(field)) << text;
}

TEST(PathCheck, RefusesOnlyPathsWithADoubleQuote) {
  EXPECT_TRUE(DoubleQuotePathError("/v/a b $c 'd' 片.mp4").isEmpty());
  const QString message = DoubleQuotePathError("/v/say \"hi\".mp4");
  EXPECT_FALSE(message.isEmpty());
  EXPECT_TRUE(message.contains("/v/say \"hi\".mp4"));
  EXPECT_TRUE(message.contains(QStringLiteral("双引号")));
}

// A * or ? only in a folder name passes. In the file name it gives a message naming the path.
TEST(PathCheck, RefusesWildcardsOnlyInTheFileName) {
  EXPECT_TRUE(WildcardNameError("/v/what*/a b.mp4").isEmpty());
  EXPECT_TRUE(WildcardNameError("/v/a b.mp4").isEmpty());
  for (const char* path : {"/v/a*b.mp4", "/v/a?.mp4"}) {
    const QString message = WildcardNameError(path);
    EXPECT_TRUE(message.contains(path)) << path;
  }
}

}  // namespace
