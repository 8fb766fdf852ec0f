// The command line read into the records the tabs' jobs take: a table of argument lists and the jobs
// they make (every record field an option sets), and the usage errors that name what is wrong. Nothing
// runs and no file is read.

#include "cli/CliArguments.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessello;

namespace {

QString Flag(bool on, const char* name) { return on ? QStringLiteral(" ") + QLatin1String(name) : QString(); }

QString Describe(const CliJob& job) {
  QString text;
  if (const auto* r = std::get_if<SplitRecord>(&job.record)) {
    static const char* const kChoices[] = {"none", "size", "duration", "chapter", "range"};
    text = QStringLiteral("split %1 -> %2 %3 [%4] ch=%5")
               .arg(r->source, r->folder, QLatin1String(kChoices[static_cast<int>(r->choice)]),
                    QStringList(r->te3.begin(), r->te3.end()).join(QLatin1Char(',')), r->chapterChoice);
  } else if (const auto* r = std::get_if<JoinRecord>(&job.record)) {
    text = QStringLiteral("join [%1] -> %2%3").arg(r->files.join(QLatin1Char(',')), r->output, Flag(r->force, "force"));
    if (!job.joinList.isEmpty()) text += QStringLiteral(" list=") + job.joinList;
  } else if (const auto* r = std::get_if<ExtractRecord>(&job.record)) {
    QString checks;
    for (bool on : r->extract) checks += on ? QLatin1Char('1') : QLatin1Char('0');
    text = QStringLiteral("extract %1 -> %2 remove=%3 %4")
               .arg(r->source, r->outputFolder)
               .arg(static_cast<int>(r->remove))
               .arg(checks);
  } else if (const auto* r = std::get_if<MuxRecord>(&job.record)) {
    text = QStringLiteral("mux v=%1 fps=%2 a=%3 a2=%4 delay=%5 sub=%6 chap=%7 tc=%8 -> %9")
               .arg(r->video, r->frameRate, r->audio, r->audio2, r->delay, r->subtitles, r->chapters, r->timecodes,
                    r->output);
  } else if (const auto* r = std::get_if<ConvertRecord>(&job.record)) {
    text = QStringLiteral("convert %1 -> %2 fps=%3 sar=%4:%5%6%7%8 mode=%9")
               .arg(r->source, r->output, r->frameRate, r->sarWidth, r->sarHeight, Flag(r->addHint, "hint"),
                    Flag(r->removeHint, "unhint"), Flag(r->threeGpp, "3gp"))
               .arg(static_cast<int>(job.conversion));
  } else if (const auto* r = std::get_if<TagsRecord>(&job.record)) {
    text = QStringLiteral("tags %1 -> %2 [%3]%4 cover=%5")
               .arg(r->source, r->output, QStringList(r->values.begin(), r->values.end()).join(QLatin1Char('|')),
                    Flag(r->erase, "erase"), job.cover);
  } else if (const auto* r = std::get_if<TimecodeRecord>(&job.record)) {
    text = QStringLiteral("timecode %1 -> %2 fps=%3 frames=%4 tol=%5")
               .arg(r->input, r->output, r->fps, r->frames, r->tolerance);
  } else if (const auto* r = std::get_if<InfoRecord>(&job.record)) {
    text = QStringLiteral("info ") + r->file;
  }
  if (job.subject.isEmpty()) text += QStringLiteral(" (no subject)");
  if (job.derivedOutput) text += QStringLiteral(" (derived)");
  if (!job.refusal.isEmpty()) text += QStringLiteral(" (refused)");
  return text;
}

struct Case {
  const char* arguments;  // split at spaces
  std::vector<const char*> jobs;
  const char* error = "";  // a part of the usage error; empty when there is none
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.arguments; }

class ReadArguments : public ::testing::TestWithParam<Case> {};

TEST_P(ReadArguments, GiveTheRecordsOrOneUsageError) {
  const Case& c = GetParam();
  QStringList arguments = QString::fromUtf8(c.arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // "<tmp>" stands for an existing folder.
  for (QString& argument : arguments) argument.replace(QStringLiteral("<tmp>"), QDir::tempPath());
  const CliRequest request = ReadCommandLine(arguments);
  std::vector<std::string> jobs, expected;
  for (const CliJob& job : request.jobs) jobs.push_back(Describe(job).toStdString());
  for (const char* job : c.jobs)
    expected.push_back(QString::fromUtf8(job).replace(QStringLiteral("<tmp>"), QDir::tempPath()).toStdString());
  EXPECT_EQ(jobs, expected);
  if (*c.error == 0) {
    EXPECT_EQ(request.error, QString());
  } else {
    EXPECT_TRUE(request.error.contains(QString::fromUtf8(c.error))) << request.error.toStdString();
    EXPECT_FALSE(request.error.contains(QLatin1Char('\n'))) << "one line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Split, ReadArguments,
    ::testing::Values(
        Case{"split --size 200000 -o out/ /v/a.mp4 /v/b.mp4",
             {"split /v/a.mp4 -> out size [200000,,,,,,,,,] ch=", "split /v/b.mp4 -> out size [200000,,,,,,,,,] ch="}},
        Case{"split -s=7 /v/a.mp4", {}, "--size"},
        Case{"split -s7 /v/a.mp4", {"split /v/a.mp4 -> /v size [7,,,,,,,,,] ch="}},
        Case{"split --duration 1:30 --output=/o/// /v/a.mp4", {"split /v/a.mp4 -> /o duration [,0,1,30,,,,,,] ch="}},
        Case{"split -d 01:02:03 /v/a.mp4", {"split /v/a.mp4 -> /v duration [,01,02,03,,,,,,] ch="}},
        Case{"split --range 10 1:00:00 /v/a.mp4", {"split /v/a.mp4 -> /v range [,,,,0,0,10,1,00,00] ch="}},
        Case{"split --chapter 3 /v/a.mp4", {"split /v/a.mp4 -> /v chapter [,,,,,,,,,] ch=3"}},
        Case{"split --chapters-all -o /o -- /v/a.mp4 -x.mp4",
             {"split /v/a.mp4 -> /o chapter [,,,,,,,,,] ch=all", "split -x.mp4 -> /o chapter [,,,,,,,,,] ch=all"}},
        Case{"split --size 12k /v/a.mp4", {}, "12k"}, Case{"split /v/a.mp4", {}, "--size"},
        Case{"split --size 1 --duration 5 /v/a.mp4", {}, "--size、--duration"},
        Case{"split --duration 1:xx /v/a.mp4", {}, "1:xx"}, Case{"split --duration 1:2:3:4 /v/a.mp4", {}, "1:2:3:4"},
        Case{"split --chapter 0 /v/a.mp4", {}, "--chapter"},
        Case{"split --range 10 /v/a.mp4", {}, "源文件"},  // the file was taken for the end
        Case{"split --size 100", {}, "源文件"}, Case{"split --size", {}, "--size"},
        Case{"split --bogus 1 /v/a.mp4", {}, "--bogus"}, Case{"split -z /v/a.mp4", {}, "-z"}));

INSTANTIATE_TEST_SUITE_P(
    JoinExtractMux, ReadArguments,
    ::testing::Values(
        Case{"join -o /o/all.mp4 /v/a.mp4 /v/b.mp4 /v/c.mp4", {"join [/v/a.mp4,/v/b.mp4,/v/c.mp4] -> /o/all.mp4"}},
        Case{"join -f --output /o/all.mp4 /v/a.mp4 /v/b.mp4", {"join [/v/a.mp4,/v/b.mp4] -> /o/all.mp4 force"}},
        Case{"join -o /o/all.mp4 --list /v/list.sys", {"join [] -> /o/all.mp4 list=/v/list.sys"}},
        Case{"join -o /o/all.mp4 --list /v/list.sys /v/a.mp4", {}, "/v/a.mp4"},
        Case{"join -o /o/all.mp4 /v/a.mp4", {}, "2"}, Case{"join /v/a.mp4 /v/b.mp4", {}, "-o"},
        Case{"extract --remove-video --srt --chapters --video-raw -o /o /v/a.mp4",
             {"extract /v/a.mp4 -> /o remove=1 101000001"}},
        Case{"extract --remove-audio --ttxt --audio-mp4 --audio-raw --timecodes --video-mp4 --video-avi /v/a.mp4 "
             "/w/b.mp4",
             {"extract /v/a.mp4 -> /v remove=2 010111110", "extract /w/b.mp4 -> /w remove=2 010111110"}},
        Case{"extract --remove-video --remove-audio /v/a.mp4", {}, "--remove-video、--remove-audio"},
        Case{"extract -o /o /v/a.mp4", {}, "extract --help"},
        Case{"mux --video /v/v.h264 --fps 23.976 --audio /v/a.aac --audio2 /v/b.aac --delay 2 --subtitles /v/s.srt "
             "--chapters /v/c.txt --timecodes /v/t.txt -o /o/m.mp4",
             {"mux v=/v/v.h264 fps=23.976 a=/v/a.aac a2=/v/b.aac delay=2 sub=/v/s.srt chap=/v/c.txt tc=/v/t.txt -> "
              "/o/m.mp4"}},
        Case{"mux -v /v/v.mp4 -a /v/a.aac -o /o/m.mp4",
             {"mux v=/v/v.mp4 fps= a=/v/a.aac a2= delay= sub= chap= tc= -> /o/m.mp4"}},
        Case{"mux --audio /v/a.aac -o /o/m.mp4", {}, "--video"}, Case{"mux --video /v/v.mp4", {}, "-o"},
        Case{"mux --video /v/v.mp4 --audio2 /v/b.aac -o /o/m.mp4", {}, "--audio2"},
        Case{"mux --video /v/v.mp4 -o /o/m.mp4 /v/extra.mp4", {}, "/v/extra.mp4"}));

// The conversion option and the files' extensions pick the same conversion, or the job is refused.
INSTANTIATE_TEST_SUITE_P(
    ConvertTagsTimecodeInfo, ReadArguments,
    ::testing::Values(
        Case{"convert --avi-to-mp4 --fps 25 /v/a.avi", {"convert /v/a.avi -> /v/a.mp4 fps=25 sar=: mode=3 (derived)"}},
        Case{"convert --avi-to-mp4 -o /o/x.mp4 /v/a.avi", {"convert /v/a.avi -> /o/x.mp4 fps= sar=: mode=3"}},
        Case{"convert --to-avi -o <tmp>/ /v/a.h264 /v/b.h264",
             {"convert /v/a.h264 -> <tmp>/a.avi fps= sar=: mode=2 (derived)",
              "convert /v/b.h264 -> <tmp>/b.avi fps= sar=: mode=2 (derived)"}},
        Case{"convert --par 16:15 /v/a.mp4", {"convert /v/a.mp4 -> /v/a_par.mp4 fps= sar=16:15 mode=4 (derived)"}},
        Case{"convert --hint /v/a.mp4", {"convert /v/a.mp4 -> /v/a_hint.mp4 fps= sar=: hint mode=5 (derived)"}},
        Case{"convert --unhint /v/a.mp4", {"convert /v/a.mp4 -> /v/a_unhint.mp4 fps= sar=: unhint mode=6 (derived)"}},
        Case{"convert --3gp /v/a.mp4", {"convert /v/a.mp4 -> /v/a.3gp fps= sar=: 3gp mode=1 (derived)"}},
        Case{"convert --3gp -o /o/x.avi /v/a.h264", {"convert /v/a.h264 -> /o/x.avi fps= sar=: 3gp mode=1 (refused)"}},
        Case{"convert --to-avi /v/a.mp4", {"convert /v/a.mp4 -> /v/a.avi fps= sar=: mode=2 (derived)"}},
        Case{"convert --hint --unhint /v/a.mp4", {}, "--hint、--unhint"}, Case{"convert /v/a.mp4", {}, "--avi-to-mp4"},
        Case{"convert --hint --fps 25 /v/a.mp4", {}, "--fps"}, Case{"convert --par 16 /v/a.mp4", {}, "16"},
        Case{"convert --hint -o /o/x.mp4 /v/a.mp4 /v/b.mp4", {}, "/o/x.mp4"},
        Case{"tags --year 2009 --genre G --writer W --album A --grouping P --artist 甲 --comment C --erase -o /o/t.mp4 "
             "/v/a.mp4",
             {"tags /v/a.mp4 -> /o/t.mp4 [2009|G|W|A|P|甲|C] erase cover="}},
        Case{"tags -a 甲 --cover /v/c.bmp -o <tmp> /v/a.mp4 /w/b.mp4",
             {"tags /v/a.mp4 -> <tmp>/a.mp4 [|||||甲|] cover=/v/c.bmp (derived)",
              "tags /w/b.mp4 -> <tmp>/b.mp4 [|||||甲|] cover=/v/c.bmp (derived)"}},
        Case{"tags -a 甲 -o /o/t.mp4 /v/a.mp4 /v/b.mp4", {}, "/o/t.mp4"}, Case{"tags -a 甲 /v/a.mp4", {}, "-o"},
        Case{"timecode /v/v1.txt /o/v2.txt --frames 48", {"timecode /v/v1.txt -> /o/v2.txt fps= frames=48 tol=0.1"}},
        Case{"timecode --fps 30000/1001 --tolerance 0.2 /v/v2.txt /o/v1.txt",
             {"timecode /v/v2.txt -> /o/v1.txt fps=30000/1001 frames= tol=0.2"}},
        Case{"timecode /v/v1.txt /o/v2.txt", {}, "--frames"},
        Case{"timecode /v/v1.txt /o/v2.txt --frames 4 --fps 25", {}, "--fps、--frames"},
        Case{"timecode /v/v1.txt /o/v2.txt --frames 4 --tolerance 1", {}, "--tolerance"},
        Case{"timecode /v/v1.txt --frames 4", {}, "2"}, Case{"timecode /v/a /v/b /v/c --frames 4", {}, "/v/c"},
        Case{"info /v/a.mp4 /v/b.mp4", {"info /v/a.mp4", "info /v/b.mp4"}}, Case{"info", {}, "源文件"},
        Case{"merge /v/a.mp4", {}, "merge"}, Case{"tags -a 甲 -o /o/t.mp4 --windows-texts /v/a.mp4", {}, "--dry-run"}));

TEST(ReadArguments, SwitchesHelpAndVersion) {
  CliRequest request = ReadCommandLine({"split", "-q", "-n", "--windows-texts", "-k", "--size", "9", "/v/a.mp4"});
  EXPECT_EQ(request.task, CliTask::kSplit);
  EXPECT_TRUE(request.quiet && request.dryRun && request.windowsTexts && request.keepGoing);
  EXPECT_EQ(request.error, QString());

  request = ReadCommandLine({"tags", "--help"});
  EXPECT_EQ(request.task, CliTask::kHelp);
  EXPECT_EQ(request.helpTopic, QStringLiteral("tags"));
  request = ReadCommandLine({"help", "join"});
  EXPECT_EQ(request.task, CliTask::kHelp);
  EXPECT_EQ(request.helpTopic, QStringLiteral("join"));
  EXPECT_EQ(ReadCommandLine({"--help"}).helpTopic, QString());
  EXPECT_EQ(ReadCommandLine({"--version"}).task, CliTask::kVersion);

  // The window keeps a file alone and no arguments; every task and the help go to the command line, and
  // so does a word that names no file: a mistyped task, answered as an unknown one.
  for (const char* first : {"split", "join", "extract", "mux", "convert", "tags", "timecode", "info", "--help", "-h",
                            "help", "--version", "spilt", "frobnicate"})
    EXPECT_TRUE(IsCommandLineTask(QString::fromUtf8(first))) << first;
  for (const char* first : {"", "/v/a.mp4", "a.mp4", "-geometry", "--split"})
    EXPECT_FALSE(IsCommandLineTask(QString::fromUtf8(first))) << first;
}

}  // namespace
