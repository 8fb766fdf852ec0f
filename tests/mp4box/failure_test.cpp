// Bad input: one clear line on standard error (after the progress of any work done), a non-zero exit, and every
// file as it was.
#include <gtest/gtest.h>

#include <ostream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "media_kit.h"

namespace {

// Inputs every case can use: a good clip (good.mp4), raw bytes, two truncated MP4s, an in-place target.
void makeInputs(const ScratchDir& dir) {
  // Video, audio and a text track; the cases address them as tracks 1, 2 and 3 (RemoveEveryTrack
  // removes all three, ParOnAudioTrack picks 2).
  makeClip(dir / "good.mp4", {.seconds = 6, .subtitles = true});
  // The file cases rewrite in place; the snapshot comparison requires it byte-identical after a
  // failed run.
  makeClip(dir / "target.mp4", {.seconds = 2});
  std::string random;
  // 5000 bytes, the same on every run; they form no MP4 structure, so NotMedia and
  // CatWithDamagedFile expect "damaged".
  for (int i = 0; i < 5000; ++i) random += static_cast<char>((i * 7919 + 13) % 251);
  WriteFile(dir / "noise.mp4", random);
  // Index at the front, samples cut off: the demuxer alone would just stop early.
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", dir / "good.mp4", "-map", "0", "-c", "copy", "-movflags",
                        "faststart", dir / "front.mp4"})
                .exit_code,
            0);
  // With faststart the index sits at the front, so keeping the first half keeps the index and
  // drops about half of the sample data it points to; TruncatedSamples expects "truncated".
  std::string front = ReadFile(dir / "front.mp4");
  WriteFile(dir / "cut_front.mp4", front.substr(0, front.size() / 2));
  std::string good = ReadFile(dir / "good.mp4");
  // Used by TruncatedIndex, which also expects "truncated".
  WriteFile(dir / "cut_end.mp4", good.substr(0, good.size() / 2));  // index at the end, lost
  // No CHAPTERnn lines at all, so -chap must answer "lists no chapters".
  WriteFile(dir / "chapters.txt", "no chapters here\r\n");
  // An hour count too large for a valid time; ChapterTimeTooLarge expects "has no valid time".
  WriteFile(dir / "huge_time.txt", "CHAPTER01=99999999999:00:00.000\r\nCHAPTER01NAME=x\r\n");
  // A chapter number too large; the case expects the entry not to count as a chapter, so the list
  // "lists no chapters".
  WriteFile(dir / "huge_number.txt", "CHAPTER99999999999=00:00:01.000\r\nCHAPTER99999999999NAME=x\r\n");
  // The audio sample entry renamed and its decoder configuration hidden: a track of no known codec.
  std::string damaged = good;
  // Only the first occurrence of each code is changed, and only its first letter. A code that is
  // not found fails the assertion, which returns from makeInputs before unknown_codec.mp4 is
  // written.
  for (const char* from : {"mp4a", "esds"}) {
    size_t at = damaged.find(from);
    ASSERT_NE(at, std::string::npos);
    damaged[at] = 'z';
  }
  WriteFile(dir / "unknown_codec.mp4", damaged);
}

// Maps every name dir.Names() returns to its full contents, so one equality check catches added,
// removed and changed files alike.
std::map<std::string, std::string> snapshot(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.Names()) files[name] = ReadFile(dir / name);
  return files;
}

// args is built per run because every path depends on the scratch directory. mentions is looked
// for anywhere in standard error. A fileSizeLimit of 0 means no cap, since mp4box() applies only
// values above 0.
struct FailureCase {
  std::string name;
  std::function<std::vector<std::string>(const ScratchDir&)> args;
  std::string mentions;  // a piece of the message
  long fileSizeLimit = 0;
};

// gtest prints a parameter with this in failure output and test listings, showing the case name
// instead of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ClearErrorAndNothingChanged) {
  ScratchDir dir;
  // Inputs are made before the snapshot, so the baseline holds all of them, the SRT helper file
  // included.
  makeInputs(dir);
  const auto before = snapshot(dir);
  RunResult run = mp4box(GetParam().args(dir), GetParam().fileSizeLimit);
  // Progress records of the work done before the failure may come first; the message is the last line.
  EXPECT_TRUE(FailedWithOneLine(run));
  const std::vector<std::string> lines = ReadToolErrorText(run.err).lines;
  // Checking that lines is not empty first keeps back() from running on an empty vector;
  // rfind(prefix, 0) == 0 is a starts-with test.
  EXPECT_TRUE(!lines.empty() && lines.back().rfind("mp4box: ", 0) == 0) << run.err;
  // The fragment is searched in all of standard error, not only in the last line.
  EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
  // Catches a partial x.mp4, a leftover temporary file or a changed target.mp4 or good.mp4.
  EXPECT_TRUE(snapshot(dir) == before) << "files were added, changed or removed";
}

using Dir = const ScratchDir&;
// The last lambda names each instance after FailureCase::name, so names must be unique and consist
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(
        FailureCase{"UnknownOption",
                    [](Dir d) {
                      return std::vector<std::string>{"-frobnicate", d / "good.mp4"};
                    },
                    "unknown option -frobnicate"},
        FailureCase{"MissingValue", [](Dir) { return std::vector<std::string>{"-split"}; }, "-split needs a value"},
        FailureCase{"EmptyValue",
                    [](Dir d) {
                      // An empty string counts as a missing value, giving the same message as no
                      // value at all.
                      return std::vector<std::string>{"-raw", "", d / "good.mp4"};
                    },
                    "-raw needs a value"},
        FailureCase{"NoFile",
                    [](Dir) {
                      // A valid option and value, but no input file at all.
                      return std::vector<std::string>{"-split", "2"};
                    },
                    "no file"},
        FailureCase{"MissingInput",
                    [](Dir d) {
                      // none.mp4 is never created; the case expects the system's "No such file"
                      // wording.
                      return std::vector<std::string>{"-split", "2", d / "none.mp4"};
                    },
                    "No such file"},
        FailureCase{"NotMedia",
                    [](Dir d) {
                      return std::vector<std::string>{"-split", "2", d / "noise.mp4"};
                    },
                    "damaged"},
        FailureCase{"TruncatedSamples",
                    [](Dir d) {
                      return std::vector<std::string>{"-splits", "20", d / "cut_front.mp4"};
                    },
                    "truncated"},
        FailureCase{"TruncatedIndex",
                    [](Dir d) {
                      return std::vector<std::string>{"-rem", "2", d / "cut_end.mp4", "-out", d / "x.mp4"};
                    },
                    "truncated"},
        FailureCase{"NoSuchTrack",
                    [](Dir d) {
                      // good.mp4 has tracks 1 to 3 only.
                      return std::vector<std::string>{"-raw", "9", d / "good.mp4"};
                    },
                    "no track 9"},
        FailureCase{"TrackIdNotANumber",
                    [](Dir d) {
                      return std::vector<std::string>{"-single", "v", d / "good.mp4", "-out", d / "x"};
                    },
                    "not a track id"},
        FailureCase{"BadFrameRate",
                    [](Dir d) {
                      return std::vector<std::string>{"-fps", "fast", "-add", d / "good.mp4", d / "x.mp4"};
                    },
                    "not a frame rate"},
        FailureCase{"BadRange",
                    [](Dir d) {
                      // The end (2) comes before the start (5).
                      return std::vector<std::string>{"-splitx", "5:2", d / "good.mp4"};
                    },
                    "not after"},
        FailureCase{"CatWithDamagedFile",
                    [](Dir d) {
                      // The first file is fine, so the failure comes partway through the join;
                      // x.mp4 must not be left behind.
                      return std::vector<std::string>{"-cat", d / "good.mp4", "-cat", d / "noise.mp4", d / "x.mp4"};
                    },
                    "damaged"},
        FailureCase{"AddMissingFileInPlace",
                    [](Dir d) {
                      // An in-place add whose source does not exist must leave target.mp4
                      // untouched.
                      return std::vector<std::string>{"-add", d / "none.aac", d / "target.mp4"};
                    },
                    "No such file"},
        FailureCase{"DelayMissingTrack",
                    [](Dir d) {
                      return std::vector<std::string>{"-delay", "7=1000", d / "target.mp4"};
                    },
                    "no track 7"},
        FailureCase{"ChapterListWithoutChapters",
                    [](Dir d) {
                      return std::vector<std::string>{"-chap", d / "chapters.txt", d / "target.mp4"};
                    },
                    "lists no chapters"},
        FailureCase{"ChapterTimeTooLarge",
                    [](Dir d) {
                      return std::vector<std::string>{"-chap", d / "huge_time.txt", d / "target.mp4"};
                    },
                    "has no valid time"},
        FailureCase{"ChapterNumberTooLarge",
                    [](Dir d) {
                      return std::vector<std::string>{"-chap", d / "huge_number.txt", d / "target.mp4"};
                    },
                    "lists no chapters"},
        FailureCase{"ParTooLarge",
                    [](Dir d) {
                      // The width is too large for its field; it gets the same message as a
                      // malformed value.
                      return std::vector<std::string>{d / "good.mp4", "-par", "1=99999999999:1", "-out", d / "x.mp4"};
                    },
                    "is not <width>:<height>"},
        FailureCase{"ParZero",
                    [](Dir d) {
                      return std::vector<std::string>{d / "good.mp4", "-par", "1=0:1", "-out", d / "x.mp4"};
                    },
                    "is not <width>:<height>"},
        FailureCase{"ParOnAudioTrack",
                    [](Dir d) {
                      // Track 2 of good.mp4 is the audio track.
                      return std::vector<std::string>{d / "good.mp4", "-par", "2=4:3", "-out", d / "x.mp4"};
                    },
                    "not a video track"},
        FailureCase{"RemoveOntoTheSource",
                    [](Dir d) {
                      return std::vector<std::string>{"-rem", "2", d / "good.mp4", "-out", d / "good.mp4"};
                    },
                    "is the input"},
        FailureCase{"SingleOntoTheSource",
                    [](Dir d) {
                      // The -out name has no extension, yet the case expects it to be recognised
                      // as good.mp4 itself.
                      return std::vector<std::string>{"-single", "1", d / "good.mp4", "-out", d / "good"};
                    },
                    "is the input"},
        FailureCase{"ConvertOntoTheSource",
                    [](Dir d) {
                      // The same path spelled with "./" must still be found to be the input, so a
                      // plain string comparison of the paths would not be enough.
                      return std::vector<std::string>{"-3gp", d / "good.mp4", "-out", d / "./good.mp4"};
                    },
                    "is the input"},
        FailureCase{"RemoveEveryTrack",
                    [](Dir d) {
                      // All three tracks of good.mp4 are removed, so nothing would be left to
                      // write.
                      return std::vector<std::string>{"-rem",         "1",    "-rem",     "2", "-rem", "3",
                                                      d / "good.mp4", "-out", d / "x.mp4"};
                    },
                    "no track of"},
        FailureCase{"RemoveRepeatedWithUnknownId",
                    [](Dir d) {
                      // One valid and one unknown id: the whole run is refused and no x.mp4 is
                      // written, even though track 2 exists.
                      return std::vector<std::string>{"-rem", "2", "-rem", "9", d / "good.mp4", "-out", d / "x.mp4"};
                    },
                    "no track 9"},
        FailureCase{"UnknownCodecSplit",
                    [](Dir d) {
                      // Split, convert and join each must name the audio track (track 2) as the
                      // damaged one.
                      return std::vector<std::string>{"-split", "2", d / "unknown_codec.mp4"};
                    },
                    "audio track 2 is damaged or in a format"},
        FailureCase{"UnknownCodecConvert",
                    [](Dir d) {
                      return std::vector<std::string>{"-3gp", d / "unknown_codec.mp4", "-out", d / "x.3gp"};
                    },
                    "audio track 2 is damaged or in a format"},
        FailureCase{
            "UnknownCodecJoin",
            [](Dir d) {
              return std::vector<std::string>{"-cat", d / "good.mp4", "-cat", d / "unknown_codec.mp4", d / "x.mp4"};
            },
            "audio track 2 is damaged or in a format"},
        FailureCase{"DiskFullWhileSplitting",
                    [](Dir d) {
                      // The 16 KiB cap makes writes past that size fail after some output has been
                      // produced; the split pieces written so far must not remain.
                      return std::vector<std::string>{"-split", "2", d / "good.mp4"};
                    },
                    "cannot write", 16 * 1024},
        FailureCase{"DiskFullWhileRewritingInPlace",
                    [](Dir d) {
                      // Rewriting target.mp4 in place under the cap must fail without replacing or
                      // truncating the original.
                      return std::vector<std::string>{"-delay", "2=500", d / "target.mp4"};
                    },
                    "cannot write", 16 * 1024}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace

namespace {

// 300 concatenated copies of a 6-second clip make big.mp4 large enough that joining it twice is
// very likely still running when the signal arrives.
TEST(InterruptTest, StoppedRunLeavesNoPartialFile) {
  ScratchDir dir;
  makeClip(dir / "clip.mp4", {.seconds = 6});
  std::string list;
  // Each line names clip.mp4 relative to the list, which the concat demuxer resolves against the
  // list file's own folder.
  for (int i = 0; i < 300; ++i) list += "file 'clip.mp4'\n";
  WriteFile(dir / "list.txt", list);
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-f", "concat", "-safe", "0", "-i", dir / "list.txt", "-map", "0",
                        "-c", "copy", dir / "big.mp4"})
                .exit_code,
            0);
  // fork and exec are used instead of RunProgram so the test holds the child's pid and can signal
  // it while it runs.
  pid_t pid = fork();
  if (pid == 0) {
    const std::string program = MP4BOX_PROGRAM;
    const std::string big = dir / "big.mp4", out = dir / "joined.mp4";
    execl(program.c_str(), program.c_str(), "-cat", big.c_str(), "-cat", big.c_str(), out.c_str(), nullptr);
    // Reached only if execl fails; _exit leaves without running the forked copy's exit handlers or
    // the test framework's teardown.
    _exit(127);
  }
  usleep(30 * 1000);
  kill(pid, SIGTERM);
  int status = 0;
  // The status is not checked, because both an interrupted run and a finished run are accepted.
  waitpid(pid, &status, 0);
  // Stopped: no output at all; finished first: the whole output. Never a temporary or partial file.
  std::vector<std::string> expected{"big.mp4", "clip.mp4", "list.txt"};
  if (Exists(dir / "joined.mp4")) {
    expected.insert(expected.begin() + 2, "joined.mp4");
    // If the output exists it must be complete: it must decode with no errors.
    EXPECT_EQ(DecodeErrors(dir / "joined.mp4"), "");
  }
  EXPECT_EQ(dir.Names(), expected);
}

}  // namespace
