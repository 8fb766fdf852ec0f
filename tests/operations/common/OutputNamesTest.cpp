// Output names that never land on the user's files: the serial skip, new-files-only collection, the stem,
// and the refusals checked at Start.
#include "operations/common/OutputNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

void Touch(const QString& path, const QByteArray& content = "user's") {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

TEST(FreeSerial, SkipsEveryNumberAFileNameAlreadyBeginsWith) {
  const struct {
    std::vector<const char*> names;
    int from;
    int expected;
  } cases[] = {
      {{}, 0, 0},
      {{"0FG001.mp4"}, 0, 1},  // a former run's piece
      {{"0FG001.mp4", "1Audio.mp4", "2.srt"}, 0, 3},
      {{"0FG001.mp4", "2.srt"}, 1, 1},  // only the numbers in the way
      {{"10abc.mp4"}, 1, 1},            // "10" is not "1" followed by a non-digit
      {{"10abc.mp4"}, 10, 11},
      {{"01FG.mp4"}, 1, 1},  // leading zeros are another number
      {{"5"}, 5, 5},         // a name of digits alone takes no serial
      {{"7 my notes.txt", "8dumpR_track1.h264"}, 7, 9},
      {{"2147483647x"}, 2147483647, 2147483647},  // no overflow past the largest int
  };
  for (const auto& c : cases) {
    QTemporaryDir folder;
    for (const char* name : c.names) Touch(folder.filePath(QString::fromUtf8(name)));
    EXPECT_EQ(FreeSerial(folder.path(), c.from), c.expected) << (c.names.empty() ? "" : c.names.front());
  }
}

TEST(FreeSerial, AFolderEntryCountsAsAName) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("0 old pieces"));
  EXPECT_EQ(FreeSerial(folder.path(), 0), 1);
}

TEST(StemOf, CutsOnlyTheFileNamesExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/v/clip.mp4", "/v/clip"},
      {"/v/a.b/clip", "/v/a.b/clip"},  // a dot in a folder's name is no extension
      {"/v/a.b/clip.MP4", "/v/a.b/clip"},
      {R"(D:\a.b\Film)", R"(D:\a.b\Film)"},
      {R"(D:\a.b\Film.final.mp4)", R"(D:\a.b\Film.final)"},
      {"/v/.hidden", "/v/"},
      {"clip.", "clip"},
  };
  for (const auto& [path, stem] : cases) EXPECT_EQ(StemOf(path), stem) << path;
}

// Results a tool writes beside the source are collected only when this run wrote them: a user's file that
// matches the pattern stays where it is.
TEST(NewFileWatch, TakesOnlyFilesThatAppearedOrWereRewritten) {
  QTemporaryDir root;
  const QString folder = root.filePath("my.videos");  // a dot in the folder's name
  const QString source = folder + "/clip.mp4";
  Touch(source);
  Touch(folder + "/clip_final edit.mp4");
  Touch(folder + "/clip_002.mp4", "an old piece");
  const NewFileWatch watch(StemOf(source) + "_*.mp4");
  EXPECT_TRUE(watch.NewFiles().isEmpty());

  Touch(folder + "/clip_001.mp4", "new piece");
  QFile old(folder + "/clip_002.mp4");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Append));
  old.write(" rewritten by the tool");
  old.close();
  Touch(folder + "/other_003.mp4");
  EXPECT_EQ(watch.NewFiles(), (QStringList{folder + "/clip_001.mp4", folder + "/clip_002.mp4"}));
}

TEST(Refusals, SourcesWithQuotesOrWildcards) {
  EXPECT_EQ(SourceRefusal("/v/a b 'c' $d 片.mp4", true), "");
  EXPECT_TRUE(SourceRefusal("/v/say \"hi\".mp4", false).contains("/v/say \"hi\".mp4"));
  EXPECT_EQ(SourceRefusal("/v/a*b.mp4", false), "");  // no pattern is built from it
  EXPECT_TRUE(SourceRefusal("/v/a*b.mp4", true).contains(QStringLiteral("通配符")));
  EXPECT_TRUE(SourceRefusal("/v/a?.mp4", true).contains("/v/a?.mp4"));
  EXPECT_EQ(SourceRefusal("/v/what?/a.mp4", true), "");  // only the name matters
}

// An output that is one of the inputs, under any spelling, or a scratch file of the program is refused.
TEST(Refusals, OutputsThatWouldDestroyAnInput) {
  QTemporaryDir root;
  const QString input = root.filePath("in put.mp4");
  const QString scratch = root.filePath("app/test.mp4");
  Touch(input);
  ASSERT_TRUE(QDir(root.path()).mkpath("app"));
  ASSERT_TRUE(QFile::link(input, root.filePath("link.mp4")));
  const QString hard = root.filePath("hard link.mp4");
  ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(hard).constData()), 0);

  const struct {
    QString output;
    bool refused;
  } cases[] = {
      {input, true},
      {root.path() + "/./sub/../in put.mp4", true},
      {root.filePath("link.mp4"), true},
      {hard, true},
      {scratch, true},  // does not exist yet: compared by canonical path
      {root.path() + "/app/../app/test.mp4", true},
      {root.filePath("out.mp4"), false},
      {root.filePath("say \"x\".mp4"), true},
  };
  QDir(root.path()).mkdir("sub");
  for (const auto& c : cases) {
    const QString refusal = OutputRefusal(c.output, {input, QString()}, {scratch, root.filePath("app/add.mp4")});
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.output.toStdString();
    if (c.refused) {
      EXPECT_TRUE(refusal.contains(c.output)) << refusal.toStdString();
    }
  }
}

}  // namespace
