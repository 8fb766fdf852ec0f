// The progress records the tools write on standard error while they work: every operation that reads or writes
// media writes its phases, each rising to a (100/100) that ends its line, and a failure still ends with its one
// message on a line of its own. Records are asked for at every change, so that a small clip gives many.
#include "timing_test_support.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace tooltest;

namespace {

// This is set in the environment of the runs that count records. The switch-off test pairs it with
// TESSELLO_NO_PROGRESS to show that the switch wins over it.
const char kEveryChange[] = "TESSELLO_PROGRESS_INTERVAL_MS=0";
// This count builds both timecode files. short_times.txt is built from half of it, which is what
// makes TooFewTimecodes fail.
constexpr int kFrames = 200;  // 8 s at 25 fps

// The inputs every case may use, made once: a clip with video (B-frames), audio, a text track and chapters;
// its streams raw; a hinted copy; subtitles, a chapter list, timecodes, and bytes that are no media.
class Inputs {
 public:
  // Every input is built into its own ScratchDir. The constructor runs Ffmpeg several times, so
  // Made() builds it once per process.
  Inputs() {
    const std::string cues = dir_ / "cues.srt";
    // Two cues with CRLF line ends, at 0.5–2 s and 4–6 s, both inside the 8 s clip. They are
    // mapped third and stored as mov_text, so the -ttxt 3 and -srt 3 cases find them as track 3.
    WriteFile(cues,
              "1\r\n00:00:00,500 --> 00:00:02,000\r\nHello\r\n\r\n2\r\n00:00:04,000 --> 00:00:06,000\r\nWorld\r\n");
    // Chapters at 0–4 s and 4–8 s in milliseconds. This file is used only through -map_chapters,
    // so it adds chapters but no stream.
    WriteFile(dir_ / "meta.txt",
              ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=4000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\n"
              "START=4000\nEND=8000\ntitle=Two\n");
    // Video, audio and text are mapped in that order, so the cases address them as tracks 1, 2 and
    // 3 (-raw 1, -raw 2, -delay 2=500, -ttxt 3). -bf 2 adds B-frames, so decoding and composition
    // times differ.
    Ffmpeg({"-f",
            "lavfi",
            "-i",
            "testsrc2=size=640x360:rate=25:duration=8",
            "-f",
            "lavfi",
            "-i",
            "sine=duration=8",
            "-i",
            cues,
            "-i",
            dir_ / "meta.txt",
            "-map",
            "0",
            "-map",
            "1",
            "-map",
            "2",
            "-map_chapters",
            "3",
            "-c:v",
            "libx264",
            "-preset",
            "ultrafast",
            "-bf",
            "2",
            "-g",
            "50",
            "-qp",
            "14",
            "-c:a",
            "aac",
            "-c:s",
            "mov_text",
            dir_ / "src.mp4"});
    // h264_mp4toannexb turns the MP4's length-prefixed samples into a start-code stream. That is
    // the form given to raw import and to avc2avi.
    Ffmpeg({"-i", dir_ / "src.mp4", "-map", "0:v", "-c", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264",
            dir_ / "video.h264"});
    // Besides raw import, this audio-only file is the wrong-kind input in the NoVideo and NotH264
    // failures.
    Ffmpeg({"-i", dir_ / "src.mp4", "-map", "0:a", "-c", "copy", dir_ / "audio.aac"});
    // rtphint adds hint tracks, which gives the Unhint case something to remove.
    Ffmpeg({"-i", dir_ / "src.mp4", "-map", "0:v", "-map", "0:a", "-c", "copy", "-movflags", "rtphint",
            dir_ / "hinted.mp4"});
    // A chapter list in CHAPTERnn / CHAPTERnnNAME form with CRLF ends, read by the -chap case.
    WriteFile(dir_ / "chapters.txt",
              "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=One\r\nCHAPTER02=00:00:04.000\r\n"
              "CHAPTER02NAME=Two\r\n");
    WriteFile(dir_ / "times.txt", V2Text(TwoRateTimes(kFrames, kFrames / 2, 25, 30)));
    // A shorter list than times.txt: DTSRepair given it must fail with "times for" after its
    // reading phase has finished.
    WriteFile(dir_ / "short_times.txt", V2Text(TwoRateTimes(kFrames / 2, kFrames / 2, 25, 25)));
    std::string noise;
    // 5000 bytes from a fixed formula, the same on every run. Under an .mp4 name they must be
    // refused as damaged before any progress record.
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
    WriteFile(dir_ / "noise.mp4", noise);
  }

  // A folder of the test's own holding a copy of every input (cases change some of them in place).
  void CopyInto(const ScratchDir& dir) const {
    // copy_file copies regular files only, so the inputs folder must hold no subfolder.
    for (const std::string& name : dir_.Names())
      std::filesystem::copy_file(dir_ / name, dir / name, std::filesystem::copy_options::overwrite_existing);
  }
  // This reads the shared copy, which no case touches, so a size limit derived from it does not
  // depend on earlier cases.
  long Size(const std::string& name) const { return FileSize(dir_ / name); }

 private:
  ScratchDir dir_;
};

const Inputs& Made() {
  static const Inputs inputs;  // made by the first test that needs them, removed when the program ends
  return inputs;
}

// The arguments with "%name" standing for the file `name` in `dir`.
std::vector<std::string> InFolder(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> out;
  // Only a leading '%' is replaced. "%src.mp4" becomes dir/src.mp4, while "2=500" or "1=4:3" pass
  // unchanged. An empty argument is kept as it is.
  for (const std::string& arg : args) out.push_back(!arg.empty() && arg[0] == '%' ? dir / arg.substr(1) : arg);
  return out;
}

// Names are kept in the order the phases appeared, for comparing with a sequence such as
// {"Analyzing", "Importing"}.
std::vector<std::string> PhaseNames(const ToolErrorText& text) {
  std::vector<std::string> names;
  for (const ProgressPhase& phase : text.phases) names.push_back(phase.name);
  return names;
}

struct Operation {
  std::string name;
  std::string tool;
  std::vector<std::string> args;
  std::vector<std::string> phases;
};

// Without this, gtest would print a failing case as the raw bytes of the struct instead of its
// name.
void PrintTo(const Operation& c, std::ostream* os) { *os << c.name; }

class ProgressTest : public ::testing::TestWithParam<Operation> {};

TEST_P(ProgressTest, EveryPhaseRisesToHundredOnItsOwnLine) {
  const Operation& c = GetParam();
  ScratchDir dir;
  // A fresh folder per case keeps in-place edits, such as -delay or -chap rewriting src.mp4, away
  // from every other case.
  Made().CopyInto(dir);
  RunOptions options;
  options.env = {kEveryChange};
  // Arguments are expanded against this case's folder, so outputs like %joined.mp4 are written
  // next to the copies.
  const RunResult r = RunTool(c.tool, InFolder(dir, c.args), options);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const ToolErrorText text = ReadToolErrorText(r.err);
  EXPECT_EQ(text.fault, "") << r.err;
  EXPECT_TRUE(text.lines.empty()) << r.err;
  // The phases must match in number and order, so an extra, missing or repeated phase fails.
  EXPECT_EQ(PhaseNames(text), c.phases) << r.err;
  for (const ProgressPhase& phase : text.phases) {
    EXPECT_TRUE(phase.finished) << phase.name;
    // Records at every change: the clip's some hundred packets give some before the last.
    EXPECT_GE(phase.percents.size(), 3u) << phase.name << ": " << r.err;
  }
}

// The last argument names each instance after Operation::name, e.g.
// Operations/ProgressTest.EveryPhaseRisesToHundredOnItsOwnLine/Cat. These names must be unique and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, ProgressTest,
    ::testing::Values(
        Operation{"SplitBySize", "mp4box", {"-splits", "1000", "%src.mp4"}, {"Splitting"}},
        Operation{"SplitByDuration", "mp4box", {"-split", "3", "%src.mp4"}, {"Splitting"}},
        Operation{"SplitRange", "mp4box", {"-splitx", "2:7", "%src.mp4"}, {"Splitting"}},
        Operation{"Cat", "mp4box", {"-cat", "%src.mp4", "-cat", "%src.mp4", "%joined.mp4"}, {"Appending"}},
        Operation{
            "ForceCat", "mp4box", {"-force-cat", "-add", "%src.mp4", "-cat", "%src.mp4", "%joined.mp4"}, {"Appending"}},
        Operation{"ImportRawStreams",
                  "mp4box",
                  {"-fps", "25", "-add", "%video.h264", "-add", "%audio.aac", "%new.mp4"},
                  {"Analyzing", "Importing"}},
        Operation{"ImportMp4Tracks", "mp4box", {"-add", "%src.mp4", "%new.mp4"}, {"Importing"}},
        Operation{"ImportSubtitlesInPlace", "mp4box", {"-add", "%cues.srt", "%src.mp4"}, {"Importing"}},
        Operation{"RawVideo", "mp4box", {"-raw", "1", "%src.mp4"}, {"Exporting"}},
        Operation{"RawAudio", "mp4box", {"-raw", "2", "%src.mp4"}, {"Exporting"}},
        Operation{"Single", "mp4box", {"-single", "1", "%src.mp4", "-out", "%single"}, {"Exporting"}},
        Operation{"Avi", "mp4box", {"-avi", "1", "%src.mp4", "-out", "%video"}, {"Exporting"}},
        Operation{"AviRaw", "mp4box", {"-aviraw", "audio", "%src.mp4", "-out", "%raw.aac"}, {"Exporting"}},
        Operation{"Ttxt", "mp4box", {"-ttxt", "3", "%src.mp4", "-out", "%out.ttxt"}, {"Exporting"}},
        Operation{"Srt", "mp4box", {"-srt", "3", "%src.mp4", "-out", "%out.srt"}, {"Exporting"}},
        Operation{"Remove", "mp4box", {"-rem", "2", "%src.mp4", "-out", "%rem.mp4"}, {"Removing"}},
        Operation{"AspectRatio", "mp4box", {"%src.mp4", "-par", "1=4:3", "-out", "%par.mp4"}, {"Writing"}},
        Operation{"Hint", "mp4box", {"-hint", "%src.mp4", "-out", "%hint.mp4"}, {"Hinting"}},
        Operation{"Unhint", "mp4box", {"-unhint", "%hinted.mp4", "-out", "%plain.mp4"}, {"Writing"}},
        Operation{"ThreeGpp", "mp4box", {"-3gp", "%src.mp4", "-out", "%phone.3gp"}, {"Writing"}},
        Operation{"Delay", "mp4box", {"-delay", "2=500", "%src.mp4"}, {"Writing"}},
        Operation{"Chapters", "mp4box", {"-chap", "%chapters.txt", "%src.mp4"}, {"Writing"}},
        Operation{"DtsEditV1", "DtsEdit", {"-tv", "1", "%src.mp4", "-o", "%v1.txt"}, {"Reading"}},
        Operation{"DtsEditV2", "DtsEdit", {"-tv", "2", "%src.mp4", "-o", "%v2.txt"}, {"Reading"}},
        Operation{"DtsRepair", "DTSRepair", {"-i", "%src.mp4", "%times.txt", "%fixed.mp4"}, {"Reading", "Writing"}},
        Operation{"Avc2Avi", "avc2avi", {"-f", "25", "-i", "%video.h264", "-o", "%video.avi"}, {"Writing"}}),
    [](const ::testing::TestParamInfo<Operation>& info) { return info.param.name; });

TEST(ProgressSwitchTest, NoRecordsWhenSwitchedOff) {
  ScratchDir dir;
  Made().CopyInto(dir);
  RunOptions options;
  // kEveryChange stays in the environment, so an empty stderr shows that TESSELLO_NO_PROGRESS
  // overrides even the most frequent reporting.
  options.env = {kEveryChange, "TESSELLO_NO_PROGRESS=1"};
  // One mp4box raw import and one DTSRepair retime, each run with the switch.
  for (const auto& [tool, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"mp4box", {"-fps", "25", "-add", "%video.h264", "%new.mp4"}},
           {"DTSRepair", {"-i", "%src.mp4", "%times.txt", "%fixed.mp4"}}}) {
    const RunResult r = RunTool(tool, InFolder(dir, args), options);
    EXPECT_EQ(r.exit_code, 0) << tool << ": " << r.err;
    // The check covers all output, not just records: a successful run must write nothing at all on
    // stderr.
    EXPECT_EQ(r.err, "") << tool;
  }
}

// Where a failure leaves its message: before any record (it failed before the work began), after a phase that
// finished, or after a bar that was still open, which must then be ended first.
enum class Before { kNothing, kFinishedPhase, kOpenBar };

// One expected failure: the run, the text its message must contain, and where that message falls
// among the progress records.
struct Failure {
  std::string name;
  std::string tool;
  std::vector<std::string> args;
  // A substring the last line must contain, e.g. "no track 9" for -raw 9.
  std::string mentions;
  Before before;
  // Zero means no limit. With 0.5, a write past half of src.mp4's size fails, so an output of
  // about the clip's size stops midway.
  double sizeLimit = 0;  // the largest file the tool may write, as a share of the clip's size
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class ProgressFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ProgressFailureTest, MessageIsTheLastLineOfItsOwn) {
  const Failure& c = GetParam();
  ScratchDir dir;
  Made().CopyInto(dir);
  RunOptions options;
  options.env = {kEveryChange};
  // The product is truncated to whole bytes: 0.5 of a 3,000,001-byte clip gives a limit of
  // 1,500,000.
  if (c.sizeLimit > 0) options.file_size_limit = static_cast<long long>(c.sizeLimit * Made().Size("src.mp4"));
  const RunResult r = RunTool(c.tool, InFolder(dir, c.args), options);
  ASSERT_TRUE(FailedWithOneLine(r));
  const ToolErrorText text = ReadToolErrorText(r.err);
  EXPECT_NE(text.lines.back().find(c.mentions), std::string::npos) << r.err;
  switch (c.before) {
    // The tool failed while checking its arguments or input, before any record was written.
    case Before::kNothing:
      EXPECT_TRUE(text.phases.empty()) << r.err;
      break;
    // The tool failed after a phase had reached its end, as DTSRepair does when it reads the whole
    // clip and then finds too few timecodes.
    case Before::kFinishedPhase:
      ASSERT_FALSE(text.phases.empty()) << r.err;
      EXPECT_TRUE(text.phases.back().finished) << r.err;
      break;
    case Before::kOpenBar:
      ASSERT_FALSE(text.phases.empty()) << r.err;
      EXPECT_FALSE(text.phases.back().finished) << r.err;
      // The open bar's last record, ending in "/100)", must be closed by "\r\n", with the message
      // following on a line of its own. Without this, the message would share a line with a
      // half-drawn bar.
      EXPECT_NE(r.err.find("/100)\r\n" + text.lines.back() + "\n"), std::string::npos) << r.err;
      break;
  }
}

// The disk-full cases use file_size_limit to make a write fail midway, so a bar is still open when
// the message comes. The kNothing cases fail before any record.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProgressFailureTest,
    ::testing::Values(
        Failure{"NoSuchTrack", "mp4box", {"-raw", "9", "%src.mp4"}, "no track 9", Before::kNothing},
        Failure{"NotMedia", "mp4box", {"-splits", "500", "%noise.mp4"}, "damaged", Before::kNothing},
        Failure{"NoVideo", "DtsEdit", {"-tv", "2", "%audio.aac", "-o", "%v2.txt"}, "no video", Before::kNothing},
        Failure{
            "NotH264", "avc2avi", {"-f", "25", "-i", "%audio.aac", "-o", "%x.avi"}, "cannot read", Before::kNothing},
        Failure{"TooFewTimecodes",
                "DTSRepair",
                {"-i", "%src.mp4", "%short_times.txt", "%fixed.mp4"},
                "times for",
                Before::kFinishedPhase},
        Failure{"DiskFullWhileAppending",
                "mp4box",
                {"-cat", "%src.mp4", "-cat", "%src.mp4", "%joined.mp4"},
                "cannot write",
                Before::kOpenBar,
                0.5},
        Failure{"DiskFullWhileImporting",
                "mp4box",
                {"-fps", "25", "-add", "%video.h264", "-add", "%audio.aac", "%new.mp4"},
                "cannot write",
                Before::kOpenBar,
                0.5},
        Failure{"DiskFullWhileSplitting",
                "mp4box",
                {"-splits", "100000", "%src.mp4"},
                "cannot write",
                Before::kOpenBar,
                0.5},
        Failure{"DiskFullWhileRetiming",
                "DTSRepair",
                {"-i", "%src.mp4", "%times.txt", "%fixed.mp4"},
                "cannot write",
                Before::kOpenBar,
                0.5},
        Failure{"DiskFullInAvi",
                "avc2avi",
                {"-f", "25", "-i", "%video.h264", "-o", "%video.avi"},
                "File too large",
                Before::kOpenBar,
                0.5}),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

}  // namespace
