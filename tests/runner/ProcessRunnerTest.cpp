// The real runner with real processes: the probe program under <app>/TOOLS (the folder's name has
// a space, so the unquoted program path is found by its prefixes).
#include "runner/CommandTexts.h"
#include "runner/ProcessRunner.h"
#include "runner/ToolEnvironment.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tessello;

namespace {

class ProcessRunnerTest : public testing::Test {
 protected:
  TestFolder folder;
  ProcessRunner runner{folder.App(), PlatformProfile::Posix()};
  QString Probe() const { return folder.Probe(); }
};

// True while the process exists, a zombie included.
bool ProcessExists(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

// The processes this test has started and not yet reaped.
QStringList ChildProcesses() {
  QFile list(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
  if (!list.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(list.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(ProcessRunnerTest, CapturesOutputAndErrorThroughOnePipe) {
  EXPECT_EQ(runner.RunCaptured(Probe() + " print out- err to-err print -end", 256, 0), "out-to-err-end");
  // Spaces go only at the two ends; NULs are removed; the line end stays.
  EXPECT_EQ(runner.RunCaptured(Probe() + " print \"  12 \"", 256, 0), "12");
  EXPECT_EQ(runner.RunCaptured(Probe() + " print \" 1\" nul print \"2\r\n\"", 256, 0), "12\r\n");
}

TEST_F(ProcessRunnerTest, WordsAndCharactersAtChunkEdgesSurvive) {
  // 255 letters then a space: the space falls on the edge of the first 256-byte chunk.
  const QString word(255, QLatin1Char('w'));
  const QString report = runner.RunCaptured(Probe() + " print " + word + " print \" next\"", 256, 0);
  EXPECT_EQ(report, word + " next");
  // A three-byte character split across two 4-byte chunks.
  EXPECT_EQ(runner.RunCaptured(Probe() + " print abc片片", 4, 0), QStringLiteral("abc片片"));
  // A report far longer than a chunk.
  const QString longReport = runner.RunCaptured(Probe() + " repeat 2000 \"Format : MPEG-4 \"", 256, 0);
  EXPECT_EQ(longReport.size(), 2000 * 16 - 1);
  EXPECT_FALSE(longReport.contains(":MPEG"));
}

TEST_F(ProcessRunnerTest, FixedMessages) {
  EXPECT_EQ(runner.RunCaptured("", 256, 0), "");
  EXPECT_EQ(runner.RunCaptured(folder.App() + "/TOOLS/no such tool", 256, 0), "File   or   command   not   found");
  // The tool is not stopped; it sleeps far longer than the timeout so that a busy machine cannot
  // let it finish first.
  EXPECT_EQ(runner.RunCaptured(Probe() + " print early sleep 15000", 256, 1), "Timeout");
  EXPECT_EQ(runner.StartTool(folder.App() + "/TOOLS/missing", 0), 0);
  EXPECT_FALSE(runner.LastStartError().isEmpty());
}

TEST_F(ProcessRunnerTest, FileNamesReachTheProgramUnchanged) {
  const QStringList names = {"/v/a b.mp4",   "/v/$HOME $(id).mp4", "/v/`id`.mp4",
                             "/v/it's.mp4",  "/v/a;rm x.mp4",      "/v/中文 片名.mp4",
                             "/v/tab\there", "/v/back\\slash\\",   "/v/two\\\\"};
  QString text = Probe() + " args";
  QString expected;
  for (const QString& name : names) {
    text += " " + Quoted(name);
    expected += "[" + name + "]\n";
  }
  EXPECT_EQ(runner.RunCaptured(text, 256, 0), expected);
}

TEST_F(ProcessRunnerTest, ShellabcWaitsForTheEndAndReapsIt) {
  // The tool cannot finish before the test lets it, so "not yet" is no matter of timing.
  const QString out = folder.Make("out");
  const QString marker = out + "/marker";
  const qint64 pid = runner.StartTool(Probe() + " waitfor \"" + out + "/go\" touch \"" + marker + "\"", kWindowHidden);
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(QFile::exists(marker));
  ASSERT_TRUE(WriteAll(out + "/go", ""));
  runner.Shellabc(pid);
  EXPECT_TRUE(QFile::exists(marker));
  EXPECT_FALSE(ProcessExists(pid));  // reaped, not a zombie
  runner.Shellabc(pid);              // waiting again on an ended id returns
  runner.Shellabc(0);                // and so does id 0, after one poll
}

// Waiting yields the tool's exit status and the last non-empty line it wrote to standard error, however much
// it wrote there (more than a pipe holds must not stall it); standard output is not part of it.
TEST_F(ProcessRunnerTest, ShellabcReportsExitStatusAndLastErrorLine) {
  const struct {
    QString arguments;
    int exitCode;
    const char* line;
  } cases[] = {
      {" print out", 0, ""},
      {" err first\nsecond\n\n exit 4", 4, "second"},
      {" print not-this err \"mp4box: cannot open 'a b.mp4'\" exit 1", 1, "mp4box: cannot open 'a b.mp4'"},
  };
  for (const auto& c : cases) {
    const qint64 pid = runner.StartTool(Probe() + c.arguments, kWindowHidden);
    ASSERT_GT(pid, 0);
    const ToolExit exit = runner.Shellabc(pid);
    EXPECT_EQ(exit.exitCode, c.exitCode) << c.arguments.toStdString();
    EXPECT_EQ(exit.errorLine, c.line) << c.arguments.toStdString();
  }
}

// The end is told through the event loop, never before WhenEnded returns, with the exit status and the last
// error line; also for a tool that had ended and been reaped before anybody asked.
TEST_F(ProcessRunnerTest, WhenEndedTellsHowTheToolEnded) {
  const struct {
    QString arguments;
    bool waitedFirst;
    int exitCode;
    const char* line;
  } cases[] = {
      {" err \"cannot open\" exit 3", false, 3, "cannot open"},
      {" print out", false, 0, ""},
      {" err gone exit 5", true, 5, "gone"},
  };
  for (const auto& c : cases) {
    const qint64 pid = runner.StartTool(Probe() + c.arguments, kWindowHidden);
    ASSERT_GT(pid, 0);
    if (c.waitedFirst) runner.Shellabc(pid);
    QObject context;
    QEventLoop loop;
    std::optional<ToolExit> told;
    runner.WhenEnded(pid, &context, [&](const ToolExit& exit) {
      told = exit;
      loop.quit();
    });
    EXPECT_FALSE(told.has_value()) << c.arguments.toStdString();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);  // a guard against a hang, not a measure
    if (!told) loop.exec();
    ASSERT_TRUE(told.has_value()) << c.arguments.toStdString();
    EXPECT_EQ(told->exitCode, c.exitCode) << c.arguments.toStdString();
    EXPECT_EQ(told->errorLine, c.line) << c.arguments.toStdString();
    EXPECT_FALSE(ProcessExists(pid));  // reaped, not a zombie
  }
}

TEST_F(ProcessRunnerTest, AToolWritingMuchToStandardErrorIsNotStalled) {
  // 200 kB on standard error, far more than a pipe holds.
  const qint64 pid = runner.StartTool(Probe() + " err-repeat 20000 0123456789\n err done exit 0", kWindowHidden);
  ASSERT_GT(pid, 0);
  const ToolExit exit = runner.Shellabc(pid);
  EXPECT_EQ(exit.exitCode, 0);
  EXPECT_EQ(exit.errorLine, "done");
}

TEST_F(ProcessRunnerTest, ToolsNobodyWaitsForAreReaped) {
  const qint64 pid = runner.StartTool(Probe() + " exit 3", kWindowHidden);
  ASSERT_GT(pid, 0);
  // Generous bound: only a leak keeps it; the loop ends as soon as the process is gone.
  QElapsedTimer clock;
  clock.start();
  while (ProcessExists(pid) && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(ProcessExists(pid));
}

TEST_F(ProcessRunnerTest, EventsRunDuringWaitsAndANestedJobEndsFirst) {
  const QString out = folder.Make("out");
  QStringList order;
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);
  // The outer tool ends as soon as the inner job has started, so its end always falls inside the
  // inner wait; the outer wait must still return only after the inner one.
  QTimer::singleShot(0, [&] {
    const qint64 inner =
        runner.StartTool(Probe() + " touch \"" + out + "/inner started\" sleep 300 touch \"" + out + "/inner\"", 0);
    runner.Shellabc(inner);
    order << (QFile::exists(out + "/inner") ? "inner ended" : "inner still running");
  });
  const qint64 outer =
      runner.StartTool(Probe() + " waitfor \"" + out + "/inner started\" touch \"" + out + "/outer\"", 0);
  runner.Shellabc(outer);
  order << "outer wait returned";
  EXPECT_EQ(order, QStringList({"inner ended", "outer wait returned"}));
  EXPECT_TRUE(QFile::exists(out + "/outer"));
  EXPECT_GT(ticks, 0);  // timers fired while waiting
}

TEST_F(ProcessRunnerTest, CaptureEndsWhenTheToolClosesItsOutputThoughItRunsOn) {
  const QString late = folder.Make("out") + "/late";
  const QString text = Probe() + " print before close sleep 20000 touch \"" + late + "\"";
  EXPECT_EQ(runner.RunCaptured(text, 256, 0), "before");
  EXPECT_FALSE(QFile::exists(late));  // returned at the end of data, not at the end of the tool
}

TEST_F(ProcessRunnerTest, ACaptureThatEndsLeavesNoToolBehind) {
  const QStringList before = ChildProcesses();  // tools earlier tests left running on purpose
  // The tool lingers a little after its last line, as a tool freeing its memory does.
  EXPECT_EQ(runner.RunCaptured(Probe() + " print answer close sleep 300", 256, 0), "answer");
  for (const QString& child : ChildProcesses()) EXPECT_TRUE(before.contains(child)) << "tool " << child.toStdString();
}

TEST_F(ProcessRunnerTest, ToolsInheritOnlyTheStandardStreams) {
  // A descriptor opened without close-on-exec, as a careless library might.
  int leaky[2];
  ASSERT_EQ(::pipe(leaky), 0);
  const QString captured = runner.RunCaptured(Probe() + " fds", 256, 0);
  ::close(leaky[0]);
  ::close(leaky[1]);
  EXPECT_EQ(captured, "");
}

TEST_F(ProcessRunnerTest, ToolsReadNothingFromTheProgramsInput) {
  // Whatever Tessello's own standard input holds (a terminal, here a pipe with text in it), a tool
  // sees an empty input.
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::write(input[1], "typed", 5), 5);
  ::close(input[1]);
  const int saved = ::dup(0);
  ::dup2(input[0], 0);
  const QString out = folder.Make("out") + "/read.txt";
  const qint64 pid = runner.StartTool(Probe() + " stdin \"" + out + "\"", kWindowHidden);
  ::dup2(saved, 0);
  ::close(saved);
  ::close(input[0]);
  ASSERT_GT(pid, 0);
  runner.Shellabc(pid);
  EXPECT_EQ(ReadAll(out), "");
  EXPECT_TRUE(QFile::exists(out));
}

TEST_F(ProcessRunnerTest, AMissingScriptIsNotStarted) {
  EXPECT_EQ(runner.StartTool("\"" + folder.App() + "/TOOLS/none.cmd\" x", kWindowHidden), 0);
  EXPECT_EQ(runner.RunCaptured("\"" + folder.App() + "/file.bat\"", 256, 0), "File   or   command   not   found");
}

TEST_F(ProcessRunnerTest, ScriptsRunUnderShWithTheirRedirection) {
  const QString script = folder.App() + "/TOOLS/chap_extract.cmd";
  ASSERT_TRUE(WriteAll(script, "printf 'arg=%s\\n' \"$1\"\n"));
  const QString out = folder.Make("out dir") + "/0chapter.txt";
  const QString source = "/v/my 'film' $1.mp4";
  const QString text = "\"" + script + " \" \"" + source + "\" > \"" + out + "\"";
  runner.Shellabc(runner.StartTool(text, kWindowHidden));
  EXPECT_EQ(ReadAll(out), ("arg=" + source + "\n").toUtf8());
}

TEST_F(ProcessRunnerTest, QkgGoesThroughRawText) {
  EXPECT_EQ(runner.Qkg("23\r\n"), "23");
  EXPECT_EQ(ReadAll(RawTextPath(PlatformProfile::Posix(), folder.App())), "23\r\n\r\n");
  EXPECT_EQ(runner.Qkg("a,b\r\nc"), "a");
  EXPECT_EQ(runner.Qkg("  hello world  "), "hello world");
}

// A locale the system has not generated (LANG=xx_YY.UTF-8 over ssh) would make every tool fall back to
// plain ASCII: such variables are left out, and the character type is UTF-8 whatever is left.
TEST(ToolEnvironment, LeavesOutMissingLocalesAndKeepsAUtf8CharacterType) {
  const struct {
    const char* name;
    QStringList parent;
    QStringList child;  // empty: the parent's, unchanged
  } cases[] = {
      {"every locale there", {"PATH=/bin", "LANG=C.UTF-8", "LC_MESSAGES=C"}, {}},
      {"an empty LANG is no locale", {"PATH=/bin", "LANG="}, {}},
      {"missing LANG",
       {"PATH=/bin", "LANG=xx_YY.UTF-8", "LANGUAGE=xx"},
       {"PATH=/bin", "LANGUAGE=xx", "LC_CTYPE=C.UTF-8"}},
      {"missing messages locale", {"LANG=C.UTF-8", "LC_MESSAGES=xx_YY.UTF-8"}, {"LANG=C.UTF-8"}},
      {"missing LC_ALL, messages kept",
       {"LC_ALL=xx_YY.UTF-8", "LC_MESSAGES=C", "LANG=C.UTF-8"},
       {"LC_MESSAGES=C", "LANG=C.UTF-8"}},
      {"missing LANG under a plain character type",
       {"LANG=xx_YY.UTF-8", "LC_CTYPE=POSIX", "LC_TIME=C"},
       {"LC_TIME=C", "LC_CTYPE=C.UTF-8"}},
      {"missing LANG under LC_ALL=C",
       {"LC_ALL=C", "LC_NUMERIC=C.UTF-8", "LANG=xx_YY.UTF-8"},
       {"LANG=C", "LC_CTYPE=C.UTF-8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QByteArray> storage;
    for (const QString& entry : c.parent) storage.push_back(entry.toUtf8());
    std::vector<const char*> parent;
    for (const QByteArray& entry : storage) parent.push_back(entry.constData());
    parent.push_back(nullptr);
    QStringList child;
    for (const std::string& entry : ToolEnvironment(parent.data())) child << QString::fromStdString(entry);
    EXPECT_EQ(child, c.child);
  }
}

// The real MediaInfo opens a Chinese name with LANG naming a missing locale and LC_ALL unset.
TEST_F(ProcessRunnerTest, ToolsReadChineseNamesUnderAMissingLocale) {
  if (QString(QStringLiteral(MEDIAINFO_TOOL)).isEmpty()) GTEST_SKIP() << "no mediainfo";
  const QString file = folder.Make("names") + "/小 片.txt";
  ASSERT_TRUE(WriteAll(file, "hello\n"));
  const QByteArray lang = qgetenv("LANG");
  const QByteArray all = qgetenv("LC_ALL");
  const QByteArray ctype = qgetenv("LC_CTYPE");
  qputenv("LANG", "xx_YY.UTF-8");
  qunsetenv("LC_ALL");
  qunsetenv("LC_CTYPE");
  const QString answer = runner.Output("--inform=General;%FileSize%", file);
  for (const auto& [name, value] : {std::pair{"LANG", lang}, std::pair{"LC_ALL", all}, std::pair{"LC_CTYPE", ctype}}) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
  EXPECT_EQ(answer.trimmed(), "6");
}

TEST(ProcessRunnerConsole, UpdateConsoleStyleKeepsTheStyleForOtherValues) {
  ProcessRunner runner("/nowhere");
  EXPECT_EQ(runner.ConsoleWindowStyle(), kWindowHidden);
  runner.UpdateConsoleStyle(1);
  EXPECT_EQ(runner.ConsoleWindowStyle(), kWindowNormal);
  runner.UpdateConsoleStyle(2);
  EXPECT_EQ(runner.ConsoleWindowStyle(), kWindowNormal);
  runner.UpdateConsoleStyle(0);
  EXPECT_EQ(runner.ConsoleWindowStyle(), kWindowHidden);
}

}  // namespace
