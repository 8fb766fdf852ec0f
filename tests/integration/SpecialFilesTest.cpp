// The jobs' own checks, as the window runs them (its dialogs can name any node): a FIFO, a device, a
// socket or a folder as an input, and any of those or a dangling link as an output, is refused naming it
// by the check, which runs no tool and opens nothing, and the node stays what it was.

#include "commands/ChapterReport.h"
#include "commands/MediaAnswers.h"
#include "commands/MediaProperties.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/common/TabJob.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/extract/ExtractSteps.h"
#include "operations/join/JoinListFile.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/split/SplitSteps.h"
#include "operations/tags/CoverPicture.h"
#include "operations/tags/TagsSteps.h"
#include "runner/ProcessRunner.h"
#include "runner/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tessello;

std::string S(const QString& text);

namespace {

// Makes a node of that kind; false when this system does not let the test make it.
bool MakeNode(const QString& kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (kind == QLatin1String("fifo")) return ::mkfifo(name.constData(), 0644) == 0;
  // A device of its own in the temporary folder, the null device's numbers: never the system's node.
  if (kind == QLatin1String("device")) return ::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
  if (kind == QLatin1String("folder")) return QDir().mkdir(path);
  if (kind == QLatin1String("dangling link")) return QFile::link(path + QStringLiteral(".gone"), path);
  if (kind == QLatin1String("socket")) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
  }
  return false;
}

mode_t KindOf(const QString& path) {
  struct stat status {};
  ::lstat(QFile::encodeName(path).constData(), &status);
  return status.st_mode & S_IFMT;
}

TEST(SpecialFiles, TheJobsChecksRefuseNodesAsInputsAndOutputs) {
  // A short path: a socket's name has little room.
  QTemporaryDir root(QStringLiteral("/tmp/sf-XXXXXX"));
  ASSERT_TRUE(root.isValid());
  const QString clip = root.filePath(QStringLiteral("clip.mp4"));
  {
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not read by a check") > 0);
  }
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("app")));
  ProcessRunner runner(ProgramFolders::AllIn(root.filePath(QStringLiteral("app"))), PlatformProfile::Posix());
  Session session;
  const JobContext context(runner, session);
  const QString out = root.filePath(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkdir(out));

  struct Case {
    const char* name;
    bool output;  // the node is the job's output (or output folder), not an input
    bool folderOutput;
    std::function<std::unique_ptr<TabJob>(const QString& node)> make;
  };
  const QList<Case> cases = {
      {"split source", false, false,
       [&](const QString& node) {
         SplitRecord r;
         r.source = node;
         r.folder = out;
         r.choice = SplitChoice::kSize;
         r.te3[0] = QStringLiteral("100");
         return std::make_unique<SplitJob>(r);
       }},
      {"split folder", true, true,
       [&](const QString& node) {
         SplitRecord r;
         r.source = clip;
         r.folder = node;
         r.choice = SplitChoice::kSize;
         r.te3[0] = QStringLiteral("100");
         return std::make_unique<SplitJob>(r);
       }},
      {"extract source", false, false,
       [&](const QString& node) {
         ExtractRecord r;
         r.source = node;
         r.outputFolder = out;
         r.remove = RemoveChoice::kAudio;
         return std::make_unique<ExtractJob>(r);
       }},
      {"extract folder", true, true,
       [&](const QString& node) {
         ExtractRecord r;
         r.source = clip;
         r.outputFolder = node;
         r.remove = RemoveChoice::kAudio;
         return std::make_unique<ExtractJob>(r);
       }},
      {"join entry", false, false,
       [&](const QString& node) {
         return std::make_unique<JoinJob>(JoinRecord{{clip, node}, out + QStringLiteral("/j.mp4"), false});
       }},
      {"join output", true, false,
       [&](const QString& node) {
         return std::make_unique<JoinJob>(JoinRecord{{clip, clip}, node, false});
       }},
      {"mux video", false, false,
       [&](const QString& node) {
         MuxRecord r;
         r.video = node;
         r.output = out + QStringLiteral("/m.mp4");
         return std::make_unique<MuxJob>(r);
       }},
      {"mux timecodes", false, false,
       [&](const QString& node) {
         MuxRecord r;
         r.video = clip;
         r.timecodes = node;
         r.output = out + QStringLiteral("/m.mp4");
         return std::make_unique<MuxJob>(r);
       }},
      {"mux chapters", false, false,
       [&](const QString& node) {
         MuxRecord r;
         r.video = clip;
         r.chapters = node;
         r.output = out + QStringLiteral("/m.mp4");
         return std::make_unique<MuxJob>(r);
       }},
      {"mux output", true, false,
       [&](const QString& node) {
         MuxRecord r;
         r.video = clip;
         r.output = node;
         return std::make_unique<MuxJob>(r);
       }},
      {"convert source", false, false,
       [&](const QString& node) {
         ConvertRecord r;
         r.source = node;
         r.output = out + QStringLiteral("/h.mp4");
         r.addHint = true;
         return std::make_unique<ConvertJob>(r);
       }},
      {"convert output", true, false,
       [&](const QString& node) {
         ConvertRecord r;
         r.source = clip;
         r.output = node;
         r.addHint = true;
         return std::make_unique<ConvertJob>(r);
       }},
      {"tags source", false, false,
       [&](const QString& node) {
         TagsRecord r;
         r.source = node;
         r.output = out + QStringLiteral("/t.mp4");
         r.values[5] = QStringLiteral("x");
         return std::make_unique<TagsJob>(r);
       }},
      {"tags cover", false, false,
       [&](const QString& node) {
         TagsRecord r;
         r.source = clip;
         r.picture = r.chosenPicture = node;
         r.output = out + QStringLiteral("/t.mp4");
         return std::make_unique<TagsJob>(r);
       }},
      {"tags output", true, false,
       [&](const QString& node) {
         TagsRecord r;
         r.source = clip;
         r.output = node;
         r.values[5] = QStringLiteral("x");
         return std::make_unique<TagsJob>(r);
       }},
  };
  const QStringList kinds = {"fifo", "device", "socket", "folder", "dangling link"};
  for (const QString& kind : kinds) {
    const QString node = root.filePath(QStringLiteral("n.mp4"));
    ASSERT_TRUE(MakeNode(kind, node)) << S(kind);
    const mode_t made = KindOf(node);
    for (const Case& c : cases) {
      // A folder is a fine output folder; a link to nothing is an input that is missing, which the tool
      // reports in the window (the command line refuses it before).
      if ((c.folderOutput && kind == QLatin1String("folder")) || (!c.output && kind == QLatin1String("dangling link")))
        continue;
      const QString refusal = c.make(node)->Refusal(context);
      EXPECT_TRUE(refusal.contains(node)) << c.name << ", " << S(kind) << ": " << S(refusal);
      EXPECT_EQ(KindOf(node), made) << c.name << ", " << S(kind);
    }
    if (kind == QLatin1String("folder")) {
      ASSERT_TRUE(QDir(node).removeRecursively());
    } else {
      ASSERT_EQ(::unlink(QFile::encodeName(node).constData()), 0);
    }
  }
}

// What the window asks about a file it is given, before any job: its report, its chapters, a MediaInfo answer,
// a cover preview, a join list. None of them reads a FIFO, which would hold the window for ever, nor a device.
TEST(SpecialFiles, TheWindowsQuestionsNeverReadANode) {
  QTemporaryDir root(QStringLiteral("/tmp/sq-XXXXXX"));
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("app")));
  ProcessRunner runner(ProgramFolders::AllIn(root.filePath(QStringLiteral("app"))), PlatformProfile::Posix());
  runner.SetWindowDir(root.path());
  for (const QString& kind : {QStringLiteral("fifo"), QStringLiteral("device"), QStringLiteral("folder")}) {
    SCOPED_TRACE(S(kind));
    const QString node = root.filePath(kind + QStringLiteral(".mp4"));
    ASSERT_TRUE(MakeNode(kind, node));
    EXPECT_TRUE(ShowFileProperties(runner, node).contains(node));
    EXPECT_FALSE(WriteChapterListOf(runner, node, root.filePath(QStringLiteral("chapters.txt"))));
    EXPECT_EQ(runner.Output(QString::fromLatin1(MediaQuery::kGeneralDuration), node), QString());
    EXPECT_FALSE(ReadCoverPreview(node, QSize(100, 100)).error.isEmpty());
    const JoinListText list = ReadJoinList(node);
    EXPECT_TRUE(list.lines.isEmpty());
    EXPECT_TRUE(list.error.contains(node)) << S(list.error);
    EXPECT_EQ(KindOf(node), kind == QLatin1String("fifo")     ? S_IFIFO
                            : kind == QLatin1String("device") ? S_IFCHR
                                                              : S_IFDIR);
  }
}

}  // namespace
