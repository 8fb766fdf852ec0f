// Jobs that meet each other or a kill: two runs on one program folder at once, a run killed at any
// moment, a program beside the program folder, and output names at the length limit. Each job runs in
// a process of its own (job_driver) with the real runner and the real tools.

#include "EndToEnd.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunJob.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/join/JoinSteps.h"
#include "operations/mux/MuxSteps.h"
#include "operations/tags/TagsSteps.h"
#include "tool_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <functional>

std::string S(const QString& text);

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string Info(const char* inform, const QString& file) { return tooltest::MediaInfo(inform, S(file)); }

// A job in a process of its own, in its own process group so that a kill can take it with its tools.
class Driver {
 public:
  Driver(const QString& app, const QStringList& job) {
    process_.setProgram(QStringLiteral(JOB_DRIVER));
    process_.setArguments(QStringList{app} + job);
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    process_.start();
  }
  bool Started() { return process_.waitForStarted(); }
  int Finish() {
    process_.waitForFinished(120000);
    message_ = QString::fromLocal8Bit(process_.readAllStandardOutput()).trimmed();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  // SIGKILL to the driver and every tool it started.
  void KillAll() {
    ::kill(-static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(10000);
  }
  // SIGKILL to the tools the driver is running now (each leads a process group); the driver itself goes on.
  void KillTools() {
    const qint64 pid = process_.processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& child : children.readAll().split(' ')) {
      if (child.trimmed().toInt() > 0) ::kill(-child.trimmed().toInt(), SIGKILL);  // with what the tool started
    }
  }
  const QString& Message() const { return message_; }

 private:
  QProcess process_;
  QString message_;
};

class Isolation : public EndToEnd {
 protected:
  QString Clip(const QString& name, int seconds) {
    SourceClip clip;
    clip.seconds = seconds;
    return MakeSource(name, clip);
  }
  // A video-only file for the convert and mux jobs, kept in the output folder (not a source).
  QString Raw(const QString& name, const QStringList& ffmpegOutput) {
    const QString path = In(OutDir(), name);
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2"};
    for (const QString& a : ffmpegOutput) args.push_back(S(a));
    args.push_back(S(path));
    tooltest::Ffmpeg(args);
    return path;
  }
  QString Audio(const QString& name, int seconds) {
    const QString path = In(OutDir(), name);
    tooltest::Ffmpeg({"-f", "lavfi", "-i", "sine=d=" + std::to_string(seconds), "-c:a", "aac", S(path)});
    return path;
  }
  // Names this program makes for its own files, anywhere under the test's folders.
  QStringList Leftovers() const {
    QStringList found;
    for (const QString& folder : {App(), SourceDir(), OutDir()}) {
      QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(QLatin1String(".~ts-")) || name.startsWith(QLatin1String("..~ts-")) ||
            name.startsWith(QLatin1String("run-")) || name.contains(QLatin1String(".partial")) ||
            name.contains(QLatin1String("xcopy-")))
          found << name;
      }
    }
    return found;
  }
  // A tool leads a process group of its own: killed with its program, it runs on to its end. The next start
  // comes after that here, as it does for a user.
  void WaitForOrphanedTools() const {
    // The tools and what they started (a cp of file.bat) name the test's folders.
    const QByteArray tools = QFileInfo(App()).path().toLocal8Bit();
    for (int i = 0; i < 400; ++i) {
      bool running = false;
      for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() == QCoreApplication::applicationPid()) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(tools)) running = true;
      }
      if (!running) return;
      QThread::msleep(50);
    }
  }
  int StartCleanup() {
    WaitForOrphanedTools();
    Driver start(App(), {QStringLiteral("start")});
    return start.Finish();
  }
};

TEST_F(Isolation, TwoRunsAtOnceEachGetTheirOwnResult) {
  const QString a = Clip(QStringLiteral("a 1.mp4"), 2), b = Clip(QStringLiteral("b 2.mp4"), 2);
  const QString c = Clip(QStringLiteral("c 3.mp4"), 2), d = Clip(QStringLiteral("d 4.mp4"), 3);
  const QString aviA = Raw(QStringLiteral("first.avi"), {"-c:v", "libx264", "-bf", "0", "-t", "1"});
  const QString aviB = Raw(QStringLiteral("second.avi"), {"-c:v", "libx264", "-bf", "0"});
  const QString rawA = Raw(QStringLiteral("first.h264"), {"-c:v", "libx264", "-bf", "0", "-t", "1", "-f", "h264"});
  const QString rawB = Raw(QStringLiteral("second.h264"), {"-c:v", "libx264", "-bf", "0", "-f", "h264"});
  const QString soundA = Audio(QStringLiteral("first.m4a"), 1), soundB = Audio(QStringLiteral("second.m4a"), 2);
  auto frameCount = [](const QString& out) { return Info("Video;%FrameCount%", out); };
  // Each pair of jobs: what the first and the second run, and what each result must show.
  struct Pair {
    const char* name;
    QStringList first, second;
    std::function<std::string(const QString&)> fingerprint;
    std::string expectFirst, expectSecond;
  };
  const QString out1 = In(OutDir(), QStringLiteral("one.mp4")), out2 = In(OutDir(), QStringLiteral("two.mp4"));
  const QList<Pair> pairs = {
      {"join", {"join", out1, a, b, c}, {"join", out2, c, d}, frameCount, "150", "125"},
      {"tags",
       {"tags", a, out1, QStringLiteral("甲")},
       {"tags", d, out2, QStringLiteral("乙")},
       [](const QString& out) { return Info("General;%Performer%", out) + "/" + Info("Video;%FrameCount%", out); },
       "甲/50",
       "乙/75"},
      {"convert", {"convert", aviA, out1}, {"convert", aviB, out2}, frameCount, "25", "50"},
      {"mux", {"mux", rawA, soundA, out1}, {"mux", rawB, soundB, out2}, frameCount, "25", "50"},
  };
  for (const Pair& pair : pairs) {
    for (int round = 0; round < 10; ++round) {
      QFile::remove(out1);
      QFile::remove(out2);
      Driver first(App(), pair.first), second(App(), pair.second);
      const int firstExit = first.Finish(), secondExit = second.Finish();
      ASSERT_EQ(firstExit, 0) << pair.name << " round " << round << ": " << S(first.Message());
      ASSERT_EQ(secondExit, 0) << pair.name << " round " << round << ": " << S(second.Message());
      EXPECT_EQ(pair.fingerprint(out1), pair.expectFirst) << pair.name << " round " << round;
      EXPECT_EQ(pair.fingerprint(out2), pair.expectSecond) << pair.name << " round " << round;
    }
  }
  EXPECT_EQ(Leftovers(), QStringList());
}

// Two splits into one folder at once both plan the same first free serial; at the end each takes a serial whose
// names are all free, so that neither replaces a piece of the other.
TEST_F(Isolation, TwoSplitsIntoOneFolderAtOnceKeepEveryPiece) {
  const QString a = Clip(QStringLiteral("a.mp4"), 3), b = Clip(QStringLiteral("b.mp4"), 5);
  const QString pieces = In(OutDir(), QStringLiteral("pieces"));
  QDir().mkpath(pieces);
  auto clear = [&] {
    for (const QString& piece : Matching(pieces, QStringLiteral("*"))) QFile::remove(In(pieces, piece));
  };
  // Alone, each split makes this many pieces.
  QList<int> alone;
  for (const QString& source : {a, b}) {
    Driver driver(App(), {"split", source, pieces, "40"});
    ASSERT_EQ(driver.Finish(), 0) << S(driver.Message());
    alone.append(static_cast<int>(Matching(pieces, QStringLiteral("0FG*.mp4")).size()));
    clear();
  }
  ASSERT_NE(alone[0], alone[1]);
  int lost = 0;
  for (int round = 0; round < 10; ++round) {
    Driver first(App(), {"split", a, pieces, "40"}), second(App(), {"split", b, pieces, "40"});
    ASSERT_EQ(first.Finish(), 0) << "round " << round << ": " << S(first.Message());
    ASSERT_EQ(second.Finish(), 0) << "round " << round << ": " << S(second.Message());
    QList<int> made{static_cast<int>(Matching(pieces, QStringLiteral("0FG*.mp4")).size()),
                    static_cast<int>(Matching(pieces, QStringLiteral("1FG*.mp4")).size())};
    std::sort(made.begin(), made.end());
    QList<int> expected = alone;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected) << "round " << round;
    lost += expected[0] + expected[1] - static_cast<int>(Matching(pieces, QStringLiteral("*FG*.mp4")).size());
    clear();
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(Isolation, AProgramBesideTheProgramFolderNeverRunsInPlaceOfATool) {
  // <root>/Tessello app/TOOLS/mp4tags, and an executable <root>/Tessello that a shorter prefix names.
  const QString planted = QFileInfo(App()).path() + QStringLiteral("/Tessello");
  const QString marker = QFileInfo(App()).path() + QStringLiteral("/planted ran");
  tooltest::WriteFile(S(planted), "#!/bin/sh\ntouch '" + S(marker) + "'\n");
  QFile::setPermissions(planted, QFile::permissions(planted) | QFileDevice::ExeOwner);
  const QString a = Clip(QStringLiteral("a.mp4"), 1), b = Clip(QStringLiteral("b.mp4"), 1);

  for (const QStringList& job : {QStringList{"tags", a, In(OutDir(), QStringLiteral("t.mp4")), "x"},
                                 QStringList{"join", In(OutDir(), QStringLiteral("j.mp4")), a, b, a}}) {
    Driver driver(App(), job);
    EXPECT_EQ(driver.Finish(), 0) << S(job.first()) << ": " << S(driver.Message());
  }
  EXPECT_FALSE(QFileInfo::exists(marker));
  EXPECT_EQ(Info("General;%Performer%", In(OutDir(), QStringLiteral("t.mp4"))), "x");
}

TEST_F(Isolation, AKilledJobLeavesTheOldOutputOrTheWholeResultAndTheNextStartCleansUp) {
  const QString a = Clip(QStringLiteral("a.mp4"), 3), b = Clip(QStringLiteral("b.mp4"), 3);
  const QString c = Clip(QStringLiteral("c.mp4"), 3);
  const QString avi = Raw(QStringLiteral("clip.avi"), {"-c:v", "libx264", "-bf", "0"});
  const QString raw = Raw(QStringLiteral("clip.h264"), {"-c:v", "libx264", "-bf", "0", "-f", "h264"});
  const QString sound = Audio(QStringLiteral("clip.m4a"), 2);
  const QString output = In(OutDir(), QStringLiteral("result.mp4"));
  const QByteArray old = "an older file the user keeps under this name";
  const QList<QPair<const char*, QStringList>> jobs = {
      {"join", {"join", output, a, b, c, a}},
      {"tags", {"tags", b, output, QStringLiteral("甲")}},
      {"convert", {"convert", avi, output}},
      {"mux", {"mux", raw, sound, output}},
  };
  for (const auto& [name, job] : jobs) {
    // A full run tells what the whole result is and how long the job takes.
    tooltest::WriteFile(S(output), old.toStdString());
    QElapsedTimer clock;
    clock.start();
    Driver full(App(), job);
    ASSERT_EQ(full.Finish(), 0) << name << ": " << S(full.Message());
    const qint64 took = clock.elapsed();
    const QByteArray whole = Bytes(output);
    ASSERT_NE(whole, old);
    for (const double at : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95}) {
      // The whole program with its tools: the next start cleans up.
      tooltest::WriteFile(S(output), old.toStdString());
      Driver killed(App(), job);
      ASSERT_TRUE(killed.Started());
      QThread::msleep(static_cast<unsigned long>(took * at));
      killed.KillAll();
      QByteArray after = Bytes(output);
      EXPECT_TRUE(after == old || after.size() == whole.size())
          << name << " killed at " << at << ": the output holds " << after.size() << " bytes";
      StartCleanup();
      EXPECT_EQ(Leftovers(), QStringList()) << name << " killed at " << at;

      // Only the tool: the job fails (or refuses, when the tool was MediaInfo), or was done, and cleans up
      // after itself.
      tooltest::WriteFile(S(output), old.toStdString());
      Driver toolKilled(App(), job);
      ASSERT_TRUE(toolKilled.Started());
      QThread::msleep(static_cast<unsigned long>(took * at));
      toolKilled.KillTools();
      const int exit = toolKilled.Finish();
      after = Bytes(output);
      EXPECT_TRUE((exit != 0 && after == old) || (exit == 0 && after.size() == whole.size()))
          << name << " tool killed at " << at << ": exit " << exit << ", " << after.size() << " bytes, "
          << S(toolKilled.Message());
      EXPECT_EQ(Leftovers(), QStringList()) << name << " tool killed at " << at;
    }
  }
  // A split killed halfway leaves no piece beside the source or in the folder; the files the user saves after
  // the kill under names like the pieces' stay, whatever the next start finds.
  const QString pieces = In(OutDir(), QStringLiteral("pieces"));
  QDir().mkpath(pieces);
  const QStringList users = {In(SourceDir(), QStringLiteral("a_final.mp4")),
                             In(SourceDir(), QStringLiteral("a_001.mp4")), In(pieces, QStringLiteral("a_002.mp4")),
                             In(pieces, QStringLiteral("0FG.mp4"))};
  for (const int ms : {30, 120, 250}) {
    Driver killed(App(), {"split", a, pieces, "60"});
    ASSERT_TRUE(killed.Started());
    QThread::msleep(ms);
    killed.KillAll();
    for (const QString& file : users) tooltest::WriteFile(S(file), "the user's");
    StartCleanup();
    EXPECT_EQ(Leftovers(), QStringList()) << "split killed at " << ms << " ms";
    for (const QString& file : users) {
      EXPECT_EQ(Bytes(file), QByteArray("the user's")) << S(file) << ", split killed at " << ms << " ms";
      QFile::remove(file);
    }
    for (const QString& piece : Matching(pieces, QStringLiteral("*FG*.mp4"))) QFile::remove(In(pieces, piece));
  }
}

TEST_F(Isolation, AFailedJobKeepsTheFileUnderTheOutputName) {
  const QString a = Clip(QStringLiteral("a.mp4"), 1);
  const QString damaged = In(OutDir(), QStringLiteral("damaged.mp4"));
  QByteArray bytes = Bytes(a);
  bytes.truncate(bytes.size() / 3);
  tooltest::WriteFile(S(damaged), bytes.toStdString());
  const QString output = In(OutDir(), QStringLiteral("kept.mp4"));
  const std::string old = "the user's file";
  for (const QStringList& job : {QStringList{"join", output, a, damaged}, QStringList{"tags", damaged, output, "x"}}) {
    tooltest::WriteFile(S(output), old);
    Driver driver(App(), job);
    EXPECT_EQ(driver.Finish(), 1) << S(job.first()) << ": " << S(driver.Message());
    EXPECT_EQ(Bytes(output).toStdString(), old) << S(job.first());
    EXPECT_EQ(Leftovers(), QStringList()) << S(job.first());
  }
}

TEST_F(Isolation, OutputNamesOfTwoHundredFiftyBytesWork) {
  const QString a = Clip(QStringLiteral("a.mp4"), 1), b = Clip(QStringLiteral("b.mp4"), 1);
  const QString avi = Raw(QStringLiteral("clip.avi"), {"-c:v", "libx264", "-bf", "0", "-t", "1"});
  const QString raw = Raw(QStringLiteral("clip.h264"), {"-c:v", "libx264", "-bf", "0", "-t", "1", "-f", "h264"});
  // 246 bytes of name and ".mp4": 250 bytes, within the 255 a name may have.
  const QString output = In(OutDir(), QString(82, QChar(0x540D)) + QStringLiteral(".mp4"));  // 名 is 3 bytes
  ASSERT_EQ(QFileInfo(output).fileName().toUtf8().size(), 250);
  Session state;
  JobContext context(runner(), state);
  JoinJob join({{a, b}, output, false});
  TagsRecord tags;
  tags.source = a;
  tags.output = output;
  tags.values[5] = QStringLiteral("甲");
  TagsJob tagsJob(tags);
  ConvertRecord convert;
  convert.source = avi;
  convert.output = output;
  ConvertJob convertJob(convert);
  MuxRecord mux;
  mux.video = raw;
  mux.audio = a;
  mux.output = output;
  MuxJob muxJob(mux);
  const QList<QPair<const char*, TabJob*>> jobs = {
      {"join", &join}, {"tags", &tagsJob}, {"convert", &convertJob}, {"mux", &muxJob}};
  for (const auto& [name, job] : jobs) {
    QFile::remove(output);
    const JobResult result = RunJob(*job, context);
    EXPECT_EQ(result.outcome, JobOutcome::kDone) << name << ": " << S(result.message);
    EXPECT_GT(QFileInfo(output).size(), 0) << name;
  }
  EXPECT_EQ(Leftovers(), QStringList());
}

}  // namespace
