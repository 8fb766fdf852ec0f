// What the command line refuses before any tool runs, and what it promises (exit 2, no tool run): every
// task given a FIFO, a device, a socket, a folder or a dangling link as an input or an output, a mistyped
// task, no display, a missing source, a folder as -o, a name that is not UTF-8, a non-MP4 file in a join.
// The built program runs on media made by ffmpeg; a job that opened a FIFO would wait for ever, so every
// run has a watchdog, and every node must still be what it was afterwards.

#include "CliFixture.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using clitest::CommandLine;
using clitest::Outcome;
using clitest::RunSetup;

std::string S(const QString& text) { return text.toStdString(); }

// The entries of a folder, kind and name, links not followed: what a refused job must leave as it was.
QStringList Entries(const QString& folder) {
  QStringList entries;
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    struct stat status {};
    ::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &status);
    entries << QStringLiteral("%1 %2").arg(status.st_mode & S_IFMT, 0, 8).arg(name);
  }
  entries.sort();
  return entries;
}

class Refusals : public CommandLine {
 protected:
  void SetUp() override {
    CommandLine::SetUp();
    language_ = QStringLiteral("en_US.UTF-8");
  }

  // Makes a node of that kind in the work folder; false when this system does not let the test make it.
  bool MakeNode(const QString& kind, const QString& name) {
    const QByteArray path = QFile::encodeName(In(name));
    if (kind == QLatin1String("fifo")) return ::mkfifo(path.constData(), 0644) == 0;
    // A device of its own in the temporary folder, the null device's numbers: never the system's node.
    if (kind == QLatin1String("device")) return ::mknod(path.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    if (kind == QLatin1String("folder")) return QDir().mkdir(In(name));
    if (kind == QLatin1String("dangling link")) return QFile::link(In(QStringLiteral("nowhere")), In(name));
    if (kind == QLatin1String("socket")) {
      // Bound by relative name: a socket's path is short, the work folder's may not be.
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const QByteArray relative = QFile::encodeName(name);
      if (relative.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
      std::copy(relative.cbegin(), relative.cend(), address.sun_path);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const QString previous = QDir::currentPath();
      QDir::setCurrent(work_);
      const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      QDir::setCurrent(previous);
      ::close(fd);
      return bound;
    }
    return false;
  }
};

// A node as one input or the output of every task: refused (2) naming it, at once (the watchdog would stop
// a run that waits on the FIFO), nothing made, the node still what it was.
TEST_F(Refusals, SpecialFilesAsInputsAndOutputsOfEveryTask) {
  Clip(QStringLiteral("clip.mp4"), 1);
  tooltest::WriteFile(Path(QStringLiteral("tc.txt")), "# timecode format v2\r\n0\r\n40\r\n");
  struct Case {
    std::vector<std::string> arguments;  // N stands for the node
    bool nodeIsOutputFolder;             // a folder there is a fine output folder, not a refusal
  };
  const std::vector<Case> cases = {
      // inputs
      {{"split", "--size", "100", "-o", "out", "N"}, false},
      {{"split", "--chapters-all", "-o", "out", "N"}, false},
      {{"join", "-o", "out.mp4", "clip.mp4", "N"}, false},
      {{"join", "-o", "out.mp4", "--list", "N"}, false},
      {{"extract", "--audio-mp4", "-o", "out", "N"}, false},
      {{"mux", "--video", "N", "-o", "out.mp4"}, false},
      {{"mux", "--video", "clip.mp4", "--audio", "N", "-o", "out.mp4"}, false},
      {{"mux", "--video", "clip.mp4", "--chapters", "N", "-o", "out.mp4"}, false},
      {{"mux", "--video", "clip.mp4", "--timecodes", "N", "-o", "out.mp4"}, false},
      {{"convert", "--hint", "-o", "out.mp4", "N"}, false},
      {{"tags", "--artist", "x", "-o", "out.mp4", "N"}, false},
      {{"tags", "--artist", "x", "--cover", "N", "-o", "out.mp4", "clip.mp4"}, false},
      {{"timecode", "--fps", "25", "N", "out.txt"}, false},
      {{"info", "N"}, false},
      // outputs
      {{"split", "--size", "100", "-o", "N", "clip.mp4"}, true},
      {{"extract", "--audio-mp4", "-o", "N", "clip.mp4"}, true},
      {{"join", "-o", "N", "clip.mp4", "clip.mp4"}, false},
      {{"mux", "--video", "clip.mp4", "-o", "N"}, false},
      {{"convert", "--hint", "-o", "N", "clip.mp4"}, true},
      {{"tags", "--artist", "x", "-o", "N", "clip.mp4"}, true},
      {{"timecode", "--fps", "25", "tc.txt", "N"}, false},
  };
  const QStringList kinds = {"fifo", "device", "socket", "folder", "dangling link"};
  for (const QString& kind : kinds) {
    const QString node = QStringLiteral("node.mp4");
    if (!MakeNode(kind, node)) {
      ADD_FAILURE() << "cannot make a " << S(kind) << " here";
      continue;
    }
    const QStringList before = Entries(work_);
    for (const Case& c : cases) {
      if (c.nodeIsOutputFolder && kind == QLatin1String("folder")) continue;
      std::vector<std::string> arguments = c.arguments;
      std::string shown;
      for (std::string& argument : arguments) {
        if (argument == "N") argument = S(node);
        shown += argument + ' ';
      }
      const Outcome o = RunBytes(arguments, RunSetup{-1, {}, 20});
      const std::string what = S(kind) + ": tessello " + shown + "-> " + S(o.err);
      EXPECT_FALSE(o.hung) << what;
      EXPECT_EQ(o.exitCode, 2) << what;
      EXPECT_TRUE(o.err.contains(node)) << what;
      EXPECT_EQ(Entries(work_), before) << what;
    }
    const QString path = In(node);
    if (kind == QLatin1String("folder")) {
      ASSERT_TRUE(QDir(path).removeRecursively());
    } else {
      ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    }
  }
}

// The promises of `tessello --help`: a usage error or a refusal is 2 and runs no tool, with a message
// that names the cause.
TEST_F(Refusals, UsageErrorsAndRefusalsExitTwoNamingTheCause) {
  Clip(QStringLiteral("clip.mp4"), 1);
  QDir(work_).mkdir(QStringLiteral("existing folder"));
  tooltest::WriteFile(Path(QStringLiteral("tc.txt")), "# timecode format v2\r\n0\r\n40\r\n");
  tooltest::WriteFile(Path(QStringLiteral("huge.sys")), std::string(2 * 1024 * 1024, 'x'));
  // A Matroska file under an MP4 name: MP4Box would run a long time and then blame the output.
  tooltest::Ffmpeg(
      {"-i", Path(QStringLiteral("clip.mp4")), "-c", "copy", "-f", "matroska", Path(QStringLiteral("film.mp4"))});
  struct Case {
    std::vector<std::string> arguments;
    std::vector<const char*> fragments;  // each in the message
  };
  const std::vector<Case> cases = {
      {{"spilt", "clip.mp4"}, {"unknown task", "spilt", "split join extract mux convert tags timecode info"}},
      {{"frobnicate", "x.mp4"}, {"unknown task", "frobnicate"}},
      {{"help", "spilt"}, {"unknown task", "spilt"}},
      {{}, {"needs a display", "DISPLAY"}},
      {{"missing.mp4"}, {"needs a display"}},
      {{"split", "--size", "100", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"join", "-o", "j.mp4", "clip.mp4", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"extract", "--audio-mp4", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"mux", "--video", "missing.h264", "-o", "m.mp4"}, {"No such file", "missing.h264"}},
      {{"mux", "--video", "clip.mp4", "--audio", "missing.aac", "-o", "m.mp4"}, {"No such file", "missing.aac"}},
      {{"convert", "--hint", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"tags", "--artist", "x", "-o", "t.mp4", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"tags", "--artist", "x", "--cover", "gone.png", "-o", "t.mp4", "clip.mp4"}, {"No such file", "gone.png"}},
      {{"timecode", "--fps", "25", "missing.txt", "o.txt"}, {"No such file", "missing.txt"}},
      {{"info", "missing.mp4"}, {"No such file", "missing.mp4"}},
      {{"join", "-o", "existing folder", "clip.mp4", "clip.mp4"}, {"existing folder", "a folder"}},
      {{"mux", "--video", "clip.mp4", "-o", "existing folder"}, {"existing folder", "a folder"}},
      {{"join", "-o", "j.mp4", "--list", "huge.sys"}, {"huge.sys", "too large"}},
      {{"join", "-o", "j.mp4", "clip.mp4", "film.mp4"}, {"film.mp4", "not an MP4 file", "Matroska"}},
      {{"join", "-n", "-o", "j.mp4", "film.mp4", "clip.mp4"}, {"film.mp4", "Matroska"}},
      // Names of bytes that are not UTF-8, shown with those bytes escaped; nothing is written under
      // another name.
      {{"info", "bad\xff.mp4"}, {"bad\\xff.mp4", "not UTF-8"}},
      {{"tags", "--artist", "x", "-o", "out\xfe.mp4", "clip.mp4"}, {"out\\xfe.mp4", "not UTF-8"}},
      {{"split", "--size", "100", "-o", "pieces\xff", "clip.mp4"}, {"pieces\\xff", "not UTF-8"}},
      {{"tags", "--artist", "x\xff", "-o", "t.mp4", "clip.mp4"}, {"x\\xff", "not UTF-8"}},
  };
  // The file named by those bytes, and the one a lossy conversion of its name would reach instead.
  ASSERT_TRUE(QFile::copy(In(QStringLiteral("clip.mp4")), In(QStringLiteral("bad.mp4"))));
  ASSERT_EQ(::rename(Path(QStringLiteral("bad.mp4")).c_str(), (S(work_) + "/bad\xff.mp4").c_str()), 0);
  tooltest::WriteFile(S(work_) + "/bad\xef\xbf\xbd.mp4", "not the file the user named");
  const QStringList before = Entries(work_);
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + ' ';
    const Outcome o = RunBytes(c.arguments);
    const std::string what = "tessello " + shown + "-> " + S(o.err);
    EXPECT_EQ(o.exitCode, 2) << what;
    for (const char* fragment : c.fragments) EXPECT_TRUE(o.err.contains(QString::fromUtf8(fragment))) << what;
    EXPECT_EQ(Entries(work_), before) << what;
  }
}

// A job refused by its plan, after the command line made the output folder for it, leaves no folder:
// a range past the end of the clip, a join of a file that is no MP4.
TEST_F(Refusals, ARefusedJobLeavesNoFolderItMade) {
  Clip(QStringLiteral("clip.mp4"), 1);
  tooltest::Ffmpeg(
      {"-i", Path(QStringLiteral("clip.mp4")), "-c", "copy", "-f", "matroska", Path(QStringLiteral("film.mp4"))});
  const QStringList before = Entries(work_);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"split", "--range", "0:00", "9:00", "-o", "new/pieces", "clip.mp4"},
        std::vector<std::string>{"join", "-o", "new/deeper/j.mp4", "clip.mp4", "film.mp4"},
        std::vector<std::string>{"tags", "-o", "new/t.mp4", "clip.mp4"}}) {
    const Outcome o = RunBytes(arguments);
    EXPECT_EQ(o.exitCode, 2) << S(o.err);
    EXPECT_EQ(Entries(work_), before) << arguments[0] << ": " << S(o.err);
  }
}

// What the command line does besides refusing: the dry run's lines run as they are in a shell (the
// program folder's name holds a space, MediaInfo's query a ";"), the "done" line names the outputs made,
// and a file size limit gives a message and status 1 instead of a silent death by SIGXFSZ.
TEST_F(Refusals, DryRunLinesRunInAShellDoneNamesTheOutputsAndAFullFileIsReported) {
  Clip(QStringLiteral("clip.mp4"), 4);
  Outcome o = RunBytes({"split", "-n", "--duration", "0:02", "-o", "pieces", "clip.mp4"});
  ASSERT_EQ(o.exitCode, 0) << S(o.err);
  const QString query = o.out.section(QLatin1Char('\n'), 0, 0);
  ASSERT_TRUE(query.contains(QStringLiteral("MediaInfo"))) << S(o.out);
  const tooltest::RunResult shell = tooltest::RunProgram({"/bin/sh", "-c", "cd \"$0\" && " + S(query), S(work_)});
  EXPECT_EQ(shell.exit_code, 0) << shell.err;
  EXPECT_NEAR(std::stoi(shell.out), 4000, 100) << S(query);

  o = RunBytes({"split", "--duration", "0:02", "-o", "pieces", "clip.mp4"});
  ASSERT_EQ(o.exitCode, 0) << S(o.err);
  EXPECT_TRUE(o.err.contains(QStringLiteral("pieces/0FG001.mp4")) &&
              o.err.contains(QStringLiteral("pieces/0FG002.mp4")))
      << S(o.err);

  o = RunBytes({"info", "clip.mp4"}, RunSetup{512, {}, 60});
  EXPECT_EQ(o.exitCode, 1) << S(o.err);
  EXPECT_TRUE(o.err.contains(QStringLiteral("standard output"))) << S(o.err);
}

}  // namespace
