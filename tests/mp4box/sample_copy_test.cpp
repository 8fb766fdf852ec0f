// With TESSELLO_SAMPLE_COPY=1 the operations that keep samples unchanged copy them straight from the source
// file instead of passing each through the demuxer and muxer. The muxer still lays out every output, so each
// output must be the very file the packet-by-packet route writes: compared byte for byte, which covers the
// demuxed packets, the index boxes, tags and chapters alike, for sources of many layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "media_kit.h"

namespace {

struct Source {
  std::string name;
  std::function<void(const std::string&)> make;
  std::string range = "1:4";  // for -splitx
  bool videoCopied = true;    // the video samples travel by copy (not so for a file that cannot be mapped)
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

std::vector<std::string> videoArgs() {
  std::vector<std::string> args{"-c:v", videoEncoder(), "-pix_fmt", "yuv420p", "-g", "25"};
  if (videoEncoder() == "libx264") args.insert(args.end(), {"-preset", "ultrafast", "-bf", "2"});
  return args;
}

std::vector<Source> sources() {
  return {
      {"BFramesMoovAtTheEnd", [](const std::string& p) { makeClip(p, {.seconds = 6}); }},
      {"MoovInFront", [](const std::string& p) { makeClip(p, {.seconds = 6, .extraArgs = "-movflags +faststart"}); }},
      {"AudioStartingLateEditList",
       [](const std::string& p) {
         std::vector<std::string> args{"-f",         "lavfi",
                                       "-i",         "testsrc=size=160x120:rate=25:duration=6",
                                       "-itsoffset", "0.5",
                                       "-f",         "lavfi",
                                       "-i",         "sine=duration=5",
                                       "-map",       "0",
                                       "-map",       "1"};
         for (const std::string& a : videoArgs()) args.push_back(a);
         args.insert(args.end(), {"-c:a", "aac", p});
         Ffmpeg(args);
       }},
      {"TwoAudioTracks",
       [](const std::string& p) {
         std::vector<std::string> args{"-f",
                                       "lavfi",
                                       "-i",
                                       "testsrc=size=160x120:rate=25:duration=6",
                                       "-f",
                                       "lavfi",
                                       "-i",
                                       "sine=frequency=440:duration=6",
                                       "-f",
                                       "lavfi",
                                       "-i",
                                       "sine=frequency=880:sample_rate=22050:duration=6",
                                       "-map",
                                       "0",
                                       "-map",
                                       "1",
                                       "-map",
                                       "2",
                                       "-metadata:s:a:1",
                                       "language=fra"};
         for (const std::string& a : videoArgs()) args.push_back(a);
         args.insert(args.end(), {"-c:a", "aac", p});
         Ffmpeg(args);
       }},
      {"TextTrackChaptersAndTags",
       [](const std::string& p) {
         makeClip(p, {.seconds = 6, .subtitles = true, .metadata = "title=Sample artist=Someone", .chapters = true});
       },
       "1:2.5"},
      {"VariableFrameRate", [](const std::string& p) { MakeVariableRateClip(p, 25, 10, 2); }, "0.5:1.5"},
      {"Fragmented",
       [](const std::string& p) { makeClip(p, {.seconds = 6, .extraArgs = "-movflags frag_keyframe+empty_moov"}); }},
      // Audio of a codec that is always read as before, beside video that is copied.
      {"Ac3Audio", [](const std::string& p) { makeClip(p, {.seconds = 6, .audioCodec = "ac3"}); }},
  };
}

struct Outcome {
  RunResult result;
  std::map<std::string, std::string> files;  // name -> content
};

// Runs mp4box with `args` in which "SRC" is the source and names of .mp4 and .3gp files are outputs in `folder`;
// collects the files it wrote there.
Outcome runIn(const ScratchDir& dir, const std::string& folder, const std::vector<std::string>& args,
              const std::vector<std::string>& env, long long fileSizeLimit = -1) {
  std::filesystem::create_directories(dir / folder);
  std::vector<std::string> argv{MP4BOX_PROGRAM};
  for (const std::string& a : args) {
    const bool output = a.size() > 4 && (a.substr(a.size() - 4) == ".mp4" || a.substr(a.size() - 4) == ".3gp");
    argv.push_back(a == "SRC" ? dir / "src.mp4" : output ? dir / (folder + "/" + a) : a);
  }
  RunOptions options;
  options.env = env;
  options.env.push_back("TESSELLO_NO_PROGRESS=1");
  options.file_size_limit = fileSizeLimit;
  Outcome run{RunProgram(argv, options), {}};
  // Messages name the output folder; the two routes' messages are compared without it.
  for (size_t at; (at = run.result.err.find(folder + "/")) != std::string::npos;)
    run.result.err.replace(at, folder.size() + 1, "");
  for (const auto& entry : std::filesystem::directory_iterator(dir / folder))
    run.files[entry.path().filename().string()] = ReadFile(entry.path().string());
  std::filesystem::remove_all(dir / folder);
  return run;
}

class SampleCopyTest : public ::testing::TestWithParam<Source> {};

TEST_P(SampleCopyTest, EveryOperationWritesTheFileThePacketRouteWrites) {
  const Source& source = GetParam();
  ScratchDir dir;
  source.make(dir / "src.mp4");
  const std::vector<std::vector<std::string>> operations{
      {"-rem", "2", "SRC", "-out", "rem.mp4"},
      {"-rem", "1", "SRC", "-out", "rem.mp4"},
      {"-3gp", "SRC", "-out", "out.3gp"},
      {"-split", "2", "SRC", "-out", "piece.mp4"},
      {"-splits", "40", "SRC", "-out", "piece.mp4"},
      {"-splitx", source.range, "SRC", "-out", "range.mp4"},
      {"-cat", "SRC", "-cat", "SRC", "joined.mp4"},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation[0] + " " + operation[1]);
    const std::string log = dir / "copied.log";
    std::remove(log.c_str());
    const Outcome copied =
        runIn(dir, "copied", operation, {"TESSELLO_SAMPLE_COPY=1", "TESSELLO_SAMPLE_COPY_LOG=" + log});
    const Outcome packets = runIn(dir, "packets", operation, {});
    ASSERT_EQ(copied.result.exit_code, packets.result.exit_code) << copied.result.err << packets.result.err;
    EXPECT_EQ(copied.result.err, packets.result.err);
    ASSERT_EQ(copied.files.size(), packets.files.size());
    for (const auto& [name, content] : packets.files) {
      auto it = copied.files.find(name);
      ASSERT_NE(it, copied.files.end()) << name;
      EXPECT_TRUE(it->second == content) << name << " differs from the packet route's (" << it->second.size()
                                         << " bytes against " << content.size() << ")";
    }
    if (copied.result.exit_code != 0) continue;
    // The copy route was taken: outputs that keep the video got their bytes from the source file.
    const bool keepsVideo = operation[0] != "-rem" || operation[1] != "1";
    if (source.videoCopied && keepsVideo) {
      std::istringstream lines(ReadFile(log));
      int outputs = 0;
      for (std::string path; lines >> path;) {
        long long bytes = 0;
        lines >> bytes;
        EXPECT_GT(bytes, 0) << path;
        ++outputs;
      }
      EXPECT_EQ(outputs, static_cast<int>(copied.files.size()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SampleCopyTest, ::testing::ValuesIn(sources()),
                         [](const ::testing::TestParamInfo<Source>& info) { return info.param.name; });

// A write that fails (here the file-size limit, as on a full disk) fails the copy route as it fails the
// packet route: the same one line, and no output or hidden temporary left behind. The copy route writes late
// and in runs, so the failure may come up in a seek or at the end, where a muxer does not look for it.
TEST(SampleCopyTest, AFailedWriteFailsAsOnThePacketRoute) {
  ScratchDir dir;
  makeClip(dir / "src.mp4", {.seconds = 6});
  for (const std::vector<std::string>& operation : {std::vector<std::string>{"-split", "2", "SRC", "-out", "piece.mp4"},
                                                    {"-rem", "2", "SRC", "-out", "rem.mp4"},
                                                    {"-cat", "SRC", "-cat", "SRC", "joined.mp4"}}) {
    SCOPED_TRACE(operation[0]);
    const Outcome copied = runIn(dir, "copied", operation, {"TESSELLO_SAMPLE_COPY=1"}, 16 * 1024);
    const Outcome packets = runIn(dir, "packets", operation, {}, 16 * 1024);
    EXPECT_NE(copied.result.exit_code, 0);
    EXPECT_TRUE(FailedWithOneLine(copied.result));
    EXPECT_EQ(copied.result.err, packets.result.err);
    EXPECT_TRUE(copied.files.empty()) << copied.files.begin()->first;
  }
}

// The outputs of the copy route decode cleanly, also where pieces cut the source between keyframes.
TEST(SampleCopyTest, PiecesAndJoinsDecodeCleanly) {
  ScratchDir dir;
  makeClip(dir / "src.mp4", {.seconds = 6, .subtitles = true, .chapters = true});
  const std::string src = dir / "src.mp4";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-split", "2", src, "-out", dir / "piece.mp4"},
                                               {"-splitx", "1.3:3.7", src, "-out", dir / "range.mp4"},
                                               {"-cat", src, "-cat", src, dir / "joined.mp4"},
                                               {"-rem", "2", src, "-out", dir / "rem.mp4"}}) {
    std::vector<std::string> argv{MP4BOX_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options;
    options.env = {"TESSELLO_SAMPLE_COPY=1", "TESSELLO_NO_PROGRESS=1"};
    const RunResult r = RunProgram(argv, options);
    ASSERT_EQ(r.exit_code, 0) << args[0] << ": " << r.err;
  }
  int checked = 0;
  for (const std::string& name : dir.Names()) {
    if (name == "src.mp4" || name.size() < 4 || name.substr(name.size() - 4) != ".mp4") continue;
    EXPECT_EQ(DecodeErrors(dir / name), "") << name;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

}  // namespace
