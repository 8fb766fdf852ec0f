// Splitting command texts with the Windows rules.
#include "runner/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace tessello;

namespace {

struct SplitCase {
  const char* name;
  const char* text;
  QSet<QString> files;  // paths that exist
  const char* program;
  QStringList arguments;
  const char* standardOutput;
};

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesProgramArgumentsAndRedirection) {
  const SplitCase& c = GetParam();
  const SplitCommand command =
      SplitCommandText(QString::fromUtf8(c.text), [&](const QString& path) { return c.files.contains(path); });
  EXPECT_EQ(command.program, QString::fromUtf8(c.program));
  EXPECT_EQ(command.arguments, c.arguments);
  EXPECT_EQ(command.standardOutputFile, QString::fromUtf8(c.standardOutput));
}

const QSet<QString> kNone;

INSTANTIATE_TEST_SUITE_P(
    Windows, SplitTable,
    testing::Values(
        // The program name ends at the first closing quote; the template is the first argument.
        SplitCase{"MediaInfoDoubledQuote",
                  R"("C:\app\TOOLS\MediaInfo.exe""--inform=Text;%ID%" "D:\v\a b.mp4")",
                  kNone,
                  R"(C:\app\TOOLS\MediaInfo.exe)",
                  {"--inform=Text;%ID%", R"(D:\v\a b.mp4)"},
                  ""},
        SplitCase{"MediaInfoPosix",
                  R"("/opt/my app/TOOLS/MediaInfo""--inform=Video;%FrameRate%" "")",
                  kNone,
                  "/opt/my app/TOOLS/MediaInfo",
                  {"--inform=Video;%FrameRate%", ""},
                  ""},
        // The trailing space inside the quotes is dropped as Windows drops it from a path.
        SplitCase{"ChapterScript",
                  R"("C:\app\TOOLS\chap_extract.cmd " "D:\v\a.mp4" > "D:\o\0chapter.txt")",
                  kNone,
                  R"(C:\app\TOOLS\chap_extract.cmd)",
                  {R"(D:\v\a.mp4)"},
                  R"(D:\o\0chapter.txt)"},
        SplitCase{"TrailingDots", R"("/t/x.bin. " y)", kNone, "/t/x.bin", {"y"}, ""},
        // The properties view never closes its quote: the argument runs to the end of the line,
        // spaces and all.
        SplitCase{"UnterminatedQuote",
                  R"(/my app/TOOLS/MediaInfo "/v/a  b .mp4 )",
                  {"/my app/TOOLS/MediaInfo"},
                  "/my app/TOOLS/MediaInfo",
                  {"/v/a  b .mp4 "},
                  ""},
        SplitCase{"UnterminatedQuoteEmpty", R"(/t/MediaInfo ")", {"/t/MediaInfo"}, "/t/MediaInfo", {""}, ""},
        // An unquoted program path may contain spaces: the shortest prefix naming a file wins.
        SplitCase{"UnquotedWithSpaces",
                  R"(/opt/my app/TOOLS/mp4box -splits 10240 "/v/a.mp4")",
                  {"/opt/my app/TOOLS/mp4box"},
                  "/opt/my app/TOOLS/mp4box",
                  {"-splits", "10240", "/v/a.mp4"},
                  ""},
        SplitCase{"ShortestPrefixWins", "/opt/my app/x a", {"/opt/my", "/opt/my app/x"}, "/opt/my", {"app/x", "a"}, ""},
        SplitCase{"NoPrefixExists", "/nowhere/tool a b", kNone, "/nowhere/tool", {"a", "b"}, ""},
        SplitCase{"UnquotedScriptPath", "/my app/file.bat", {"/my app/file.bat"}, "/my app/file.bat", {}, ""},
        // The C runtime's backslash and quote rules.
        SplitCase{"EvenBackslashesBeforeQuote", R"(p a\\"b c")", kNone, "p", {R"(a\b c)"}, ""},
        SplitCase{"OddBackslashesBeforeQuote", R"(p a\"b "c\\\"d")", kNone, "p", {R"(a"b)", R"(c\"d)"}, ""},
        SplitCase{
            "BackslashesElsewhereLiteral", R"(p C:\a\\b "C:\dir\\")", kNone, "p", {R"(C:\a\\b)", R"(C:\dir\)"}, ""},
        SplitCase{"DoubledQuoteInsideQuotes", R"(p "a""b" "")", kNone, "p", {R"(a"b)", ""}, ""},
        SplitCase{"QuotesJoinWords", R"(p a"b c"d   e)", kNone, "p", {"ab cd", "e"}, ""},
        // Only scripts are redirected; for a program ">" is an argument.
        SplitCase{"NoRedirectionForPrograms", R"(p a > "f")", kNone, "p", {"a", ">", "f"}, ""},
        SplitCase{"QuotedGreaterThanStays", R"("/t/s.cmd" "a > b")", kNone, "/t/s.cmd", {"a > b"}, ""},
        SplitCase{"Empty", "   ", kNone, "", {}, ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Without a test predicate the prefixes are looked up on disk: only a program file ends the search,
// so a document that shares its name with the folder's first words does not hide the tool.
TEST(SplitCommand, UnquotedPrefixMustNameAProgramFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("my app/TOOLS"));
  const QString document = dir.path() + "/my";
  const QString tool = dir.path() + "/my app/TOOLS/probe";
  for (const QString& path : {document, tool}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const SplitCommand command = SplitCommandText(tool + " -x \"a b\"");
  EXPECT_EQ(command.program, tool);
  EXPECT_EQ(command.arguments, QStringList({"-x", "a b"}));
}

// A text that begins with a folder the runner knows names the program in it exactly: an executable that
// a shorter prefix names (a file planted beside a program folder whose name holds a space) never runs,
// and a missing tool stays the program, so that starting it fails instead of running something else.
TEST(SplitCommand, KnownFoldersNameTheirProgramExactly) {
  const QStringList known = {"/opt/Tessello 1.08/TOOLS/", "/home/u/.local/state/tessello/run-7-abcdef/"};
  const QSet<QString> planted = {"/opt/Tessello", "/opt/Tessello 1.08/TOOLS/mp4tags"};
  struct Case {
    const char* text;
    const char* program;
    QStringList arguments;
  } cases[] = {
      {"/opt/Tessello 1.08/TOOLS/mp4tags -a \"x\" \"/v/a.mp4\"",
       "/opt/Tessello 1.08/TOOLS/mp4tags",
       {"-a", "x", "/v/a.mp4"}},
      {"/opt/Tessello 1.08/TOOLS/mp4box -cat \"a\"", "/opt/Tessello 1.08/TOOLS/mp4box", {"-cat", "a"}},
      {"/home/u/.local/state/tessello/run-7-abcdef/file.bat",
       "/home/u/.local/state/tessello/run-7-abcdef/file.bat",
       {}},
      // Not under a known folder: the usual search, which the planted file wins.
      {"/opt/Tessello 2/x", "/opt/Tessello", {"2/x"}},
  };
  for (const Case& c : cases) {
    const SplitCommand command = SplitCommandText(
        QString::fromUtf8(c.text), [&](const QString& path) { return planted.contains(path); }, known);
    EXPECT_EQ(command.program, QString::fromUtf8(c.program)) << c.text;
    EXPECT_EQ(command.arguments, c.arguments) << c.text;
  }
}

TEST(SplitCommand, RecognisesScripts) {
  EXPECT_TRUE(SplitCommandText(R"("/t/a.CMD" x)").isScript);
  EXPECT_TRUE(SplitCommandText(R"("/t/file.bat")").isScript);
  EXPECT_FALSE(SplitCommandText(R"("/t/mp4box" x)").isScript);
}

}  // namespace
