// The built program run as a user runs it from a terminal or a script: no display (DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM unset), a program folder of its own whose name holds a space, with the real tools,
// on media made by ffmpeg in a folder whose name holds Chinese and a space; results checked with mediainfo
// and ffprobe. One case per task, a batch with a broken file, and the Windows texts of one case per tab.

#include "CliFixture.h"

#include <QRegularExpression>

namespace {

using clitest::CommandLine;
using clitest::Outcome;
using tooltest::MediaInfo;
using tooltest::Probe;

TEST_F(CommandLine, SplitABatchIntoOneFolderWithTheTabsSerials) {
  Clip(QStringLiteral("a.mp4"));
  Clip(QStringLiteral("b.mp4"));
  const QByteArray before = Bytes(In(QStringLiteral("a.mp4")));
  const Outcome o = Run({"split", "--duration", "0:02", "-o", "分段/", "a.mp4", "b.mp4"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(Names(QStringLiteral("分段"), QStringLiteral("*.mp4")),
            QStringList({"0FG001.mp4", "0FG002.mp4", "1FG001.mp4", "1FG002.mp4"}));
  for (const QString& piece : Names(QStringLiteral("分段"), QStringLiteral("*.mp4")))
    EXPECT_NEAR(Ms(Path(QStringLiteral("分段/") + piece)), 2000, 100) << piece.toStdString();
  EXPECT_EQ(Bytes(In(QStringLiteral("a.mp4"))), before);
  EXPECT_EQ(o.out, QString()) << "messages go to standard error";
  EXPECT_TRUE(o.err.contains(QStringLiteral("完成：b.mp4")));
}

TEST_F(CommandLine, JoinAListFile) {
  Clip(QStringLiteral("a.mp4"), 2);
  Clip(QStringLiteral("b.mp4"), 3);
  tooltest::WriteFile(Path(QStringLiteral("list.sys")),
                      Path(QStringLiteral("a.mp4")) + "\r\n" + Path(QStringLiteral("b.mp4")) + "\r\n");
  const Outcome o = Run({"join", "-o", "合并.mp4", "--list", "list.sys"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_NEAR(Ms(Path(QStringLiteral("合并.mp4"))), 5000, 150);
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", Path(QStringLiteral("合并.mp4"))), "1 1");
}

TEST_F(CommandLine, ExtractTheAudioAndTimecodes) {
  Clip(QStringLiteral("a.mp4"));
  const Outcome o = Run({"extract", "--audio-mp4", "--timecodes", "-o", "抽出", "a.mp4"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  const QStringList audio = Names(QStringLiteral("抽出"), QStringLiteral("*dumpA.mp4"));
  ASSERT_EQ(audio.size(), 1) << Names(QStringLiteral("抽出"), QStringLiteral("*")).join(' ').toStdString();
  const std::string file = Path(QStringLiteral("抽出/") + audio[0]);
  EXPECT_EQ(MediaInfo("General;%VideoCount%/%AudioCount%", file), "/1");
  EXPECT_EQ(Names(QStringLiteral("抽出"), QStringLiteral("*tcv*.txt")).size(), 2);
}

TEST_F(CommandLine, MuxARawStreamWithAudio) {
  Clip(QStringLiteral("a.mp4"));
  tooltest::Ffmpeg({"-i", Path(QStringLiteral("a.mp4")), "-an", "-c:v", "copy", "-bsf:v", "h264_mp4toannexb",
                    Path(QStringLiteral("v.h264"))});
  tooltest::Ffmpeg({"-i", Path(QStringLiteral("a.mp4")), "-vn", "-c:a", "copy", Path(QStringLiteral("a.aac"))});
  const Outcome o = Run({"mux", "--video", "v.h264", "--fps", "25", "--audio", "a.aac", "-o", "封装/m.mp4"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(MediaInfo("General;%VideoCount% %AudioCount%", Path(QStringLiteral("封装/m.mp4"))), "1 1");
  EXPECT_EQ(Probe("stream=r_frame_rate", Path(QStringLiteral("封装/m.mp4")), "v"), "25/1");
}

TEST_F(CommandLine, ConvertNamesTheOutputAndNeverReplacesAFileItNamed) {
  Clip(QStringLiteral("a.mp4"));
  Outcome o = Run({"convert", "--par", "16:15", "a.mp4"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(Probe("stream=sample_aspect_ratio", Path(QStringLiteral("a_par.mp4")), "v"), "16:15");
  // The name the command line made up is taken now: a second run refuses and leaves it as it is.
  const QByteArray made = Bytes(In(QStringLiteral("a_par.mp4")));
  o = Run({"convert", "--par", "4:3", "a.mp4"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(o.err.contains(QStringLiteral("a_par.mp4"))) << o.err.toStdString();
  EXPECT_EQ(Bytes(In(QStringLiteral("a_par.mp4"))), made);
}

// Three files, the second of them no MP4: with --keep-going the other two are tagged, the failure names the
// file, nothing is left under its output's name, and the status is 1.
TEST_F(CommandLine, TagABatchWhoseSecondFileIsBroken) {
  Clip(QStringLiteral("a.mp4"), 1);
  tooltest::WriteFile(Path(QStringLiteral("broken.mp4")), std::string(4096, 'x'));
  Clip(QStringLiteral("c.mp4"), 1);
  ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("tagged"))));
  const QStringList files{"a.mp4", "broken.mp4", "c.mp4"};
  Outcome o = Run(QStringList{"tags", "--artist", "甲", "--year", "2009", "-k", "-o", "tagged"} + files);
  EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
  EXPECT_EQ(Probe("format_tags=artist", Path(QStringLiteral("tagged/a.mp4"))), "甲");
  EXPECT_EQ(Probe("format_tags=date", Path(QStringLiteral("tagged/c.mp4"))), "2009");
  EXPECT_EQ(Names(QStringLiteral("tagged"), QStringLiteral("*")), QStringList({"a.mp4", "c.mp4"}));
  EXPECT_TRUE(o.err.contains(QStringLiteral("broken.mp4"))) << o.err.toStdString();
  EXPECT_TRUE(o.err.contains(QStringLiteral("完成 2 个，失败 1 个"))) << o.err.toStdString();

  // Without --keep-going the batch stops at the broken file and says how many were left.
  QDir(In(QStringLiteral("tagged"))).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("tagged"))));
  o = Run(QStringList{"tags", "-a", "甲", "-o", "tagged/"} + files);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(Names(QStringLiteral("tagged"), QStringLiteral("*")), QStringList({"a.mp4"}));
  EXPECT_TRUE(o.err.contains(QStringLiteral("未处理 1 个"))) << o.err.toStdString();
}

TEST_F(CommandLine, TimecodeV2ToV1ThroughHorlex) {
  tooltest::WriteFile(Path(QStringLiteral("v2.txt")), "# timecode format v2\r\n0\r\n40\r\n80\r\n120\r\n");
  Outcome o = Run({"timecode", "v2.txt", "tc/v1.txt", "--fps", "25"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(tooltest::Lines(tooltest::ReadFile(Path(QStringLiteral("tc/v1.txt")))).at(0), "# timecode format v1");
  // A v2 file takes a rate, not a frame count: refused before Horlex runs.
  o = Run({"timecode", "v2.txt", "other.txt", "--frames", "4"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(o.err.contains(QStringLiteral("v2.txt")) && o.err.contains(QStringLiteral("--fps")));
  EXPECT_FALSE(QFile::exists(In(QStringLiteral("other.txt"))));
}

TEST_F(CommandLine, InfoPrintsTheReportAndUsageErrorsNameTheirCause) {
  Clip(QStringLiteral("a.mp4"), 1);
  Outcome o = Run({"info", "a.mp4"});
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_TRUE(o.out.startsWith(QStringLiteral("General"))) << o.out.toStdString();
  EXPECT_TRUE(o.out.contains(QStringLiteral("AVC")));
  o = Run({"info", "missing.mp4"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(o.err.contains(QStringLiteral("missing.mp4")));
  o = Run({"split", "--size", "12k", "a.mp4"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(o.err.startsWith(QStringLiteral("tessello: --size"))) << o.err.toStdString();
  o = Run({"--help"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_TRUE(o.out.contains(QStringLiteral("timecode")));
}

// Messages follow the terminal's language: English unless it asks for Chinese, the jobs' refusals and the
// command line's own texts alike.
TEST_F(CommandLine, MessagesSpeakTheTerminalsLanguage) {
  static const QRegularExpression kHan(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
  Clip(QStringLiteral("a.mp4"), 1);
  const struct {
    const char* lang;
    bool chinese;
  } cases[] = {{"en_US.UTF-8", false}, {"C", false}, {"zh_CN.UTF-8", true}, {"zh_TW.UTF-8", true}};
  for (const auto& c : cases) {
    language_ = QString::fromLatin1(c.lang);
    for (const QStringList& arguments : {QStringList{"info", "missing.mp4"}, QStringList{"split", "a.mp4"},
                                         QStringList{"join", "-o", "out.mp4", "a.mp4", "missing.mp4"}}) {
      const Outcome o = Run(arguments);
      EXPECT_EQ(o.exitCode, 2) << c.lang << ": " << o.err.toStdString();
      EXPECT_EQ(o.err.contains(kHan), c.chinese) << c.lang << ": " << o.err.toStdString();
    }
  }
}

// The Windows texts of one case per tab, for source files whose names are Windows paths (on this system
// a file may be called "D:\v\clip.mp4"), so that MediaInfo answers about a real clip.
TEST_F(CommandLine, DryRunGivesTheWindowsTexts) {
  Clip(QStringLiteral("D:\\v\\clip.mp4"));
  Clip(QStringLiteral("D:\\v\\b.mp4"), 2);
  ASSERT_TRUE(QDir(work_).mkdir(QStringLiteral("D:\\o")));  // the extract tab takes an existing folder
  const QString app = QStringLiteral("C:\\app\\TOOLS\\");
  const QString query = QStringLiteral("\"C:\\app\\TOOLS\\MediaInfo.exe\"\"--inform=");
  struct Case {
    QStringList arguments;
    QStringList texts;
  };
  const QList<Case> cases = {
      {{"split", "--size", "100", "-o", "D:\\o", "D:\\v\\clip.mp4"},
       {query + "General;%Duration%\" \"D:\\v\\clip.mp4\"", app + "mp4box.exe -splits 100 \"D:\\v\\clip.mp4\""}},
      {{"join", "--force", "-o", "D:\\o\\all.mp4", "D:\\v\\clip.mp4", "D:\\v\\b.mp4"},
       {app + "mp4box.exe -force-cat -add \"D:\\v\\clip.mp4\" -cat \"D:\\v\\b.mp4\" \"D:\\o\\all.mp4\""}},
      {{"extract", "--remove-audio", "-o", "D:\\o", "D:\\v\\clip.mp4"},
       {query + "Audio;%ID% \" \"D:\\v\\clip.mp4\"",
        app + "mp4box.exe -rem  2 \"D:\\v\\clip.mp4\" -out \"D:\\o\\0Video.mp4\""}},
      {{"mux", "--video", "D:\\v\\clip.mp4", "--audio", "D:\\v\\b.mp4", "-o", "D:\\o\\m.mp4"},
       {query + "Video;%FrameRate% \" \"D:\\v\\clip.mp4\"",
        app + "mp4box.exe -fps 25.000 -add \"D:\\v\\clip.mp4\" -add \"D:\\v\\b.mp4\" \"D:\\o\\m.mp4\""}},
      {{"convert", "--hint", "-o", "D:\\o\\h.mp4", "D:\\v\\clip.mp4"},
       {query + "Video;%FrameRate% \" \"D:\\v\\clip.mp4\"",
        app + "mp4box.exe \"D:\\v\\clip.mp4\" -hint -out \"D:\\o\\h.mp4\"",
        // The result's length against the source's.
        query + "General;%Duration%\" \"D:\\v\\clip.mp4\"", query + "General;%Duration%\" \"D:\\o\\h.mp4\""}},
      {{"tags", "--year", "2009", "--artist", "ABC", "-o", "D:\\o\\tagged.mp4", "D:\\v\\clip.mp4"},
       {"copy \"D:\\v\\clip.mp4\" \"D:\\o\\tagged.mp4\"", app + "mp4tags.exe -y \"2009\" \"D:\\o\\tagged.mp4\"",
        app + "mp4tags.exe -a \"ABC\" \"D:\\o\\tagged.mp4\""}},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.arguments.mid(0, 1) + QStringList{"-n", "--windows-texts"} + c.arguments.mid(1));
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QStringList texts = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(texts.join('\n').toStdString(), c.texts.join('\n').toStdString()) << c.arguments.join(' ').toStdString();
  }
  // A dry run makes nothing: the two clips and the folder are all there is.
  EXPECT_EQ(QDir(work_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
  EXPECT_TRUE(QDir(work_ + QStringLiteral("/D:\\o")).isEmpty());
}

}  // namespace
