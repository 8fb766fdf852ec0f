// mp4tags on real clips: every option read back by MediaInfo and ffprobe, media data untouched, failures harmless.
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tooltest;

namespace {

struct Layout {
  const char* name;
  bool fast_start;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

class Mp4TagsLayout : public ::testing::TestWithParam<Layout> {
 protected:
  // Each test gets a fresh clip with B-frames and its movie box at the end or in front, and keeps
  // its bytes in original_.
  void SetUp() override {
    ClipSpec recipe;
    recipe.fast_start = GetParam().fast_start;
    recipe.b_frames = 2;
    MakeClip(file_, recipe);
    original_ = ReadFile(file_);
  }
  // Puts the tool's path first and the clip's path last, after the given options.
  RunResult Tags(std::vector<std::string> args) {
    args.insert(args.begin(), Tool("mp4tags"));
    args.push_back(file_);
    return RunProgram(args);
  }
  // The media data box's payload: the tool must never touch it.
  static std::string MediaData(const std::string& bytes) {
    const auto at = bytes.find("mdat");
    if (at == std::string::npos || at < 4) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at - 4);
    const std::size_t size = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
    return bytes.substr(at + 4, size - 8);
  }

  // Declared before file_, so the directory exists when file_'s path is built from it.
  ScratchDir dir_;
  std::string file_ = dir_ / "clip.mp4";
  std::string original_;
};

TEST_P(Mp4TagsLayout, EveryTextOptionIsReadBackAndTheMediaStaysIntact) {
  const std::string comment = "第一行\r\n second line, \"quoted\" & 'x'";
  const struct {
    const char* option;
    std::string value;
    const char* mediainfo_field;
    std::string shown;
  } cases[] = {
      {"-y", "2009", "Recorded_Date", "2009"},
      {"-g", "流行 Pop", "Genre", "流行 Pop"},
      {"-w", "作者 Writer", "Composer", "作者 Writer"},
      {"-A", "专辑：Album", "Album", "专辑：Album"},
      {"-G", "分组", "Grouping", "分组"},
      {"-a", "艺术家 ABC", "Performer", "艺术家 ABC"},
      {"-c", comment, "Comment", "第一行 /  second line, \"quoted\" & 'x'"},
  };
  // All options are written first and read back after, so each later run must keep the items
  // written before it.
  for (const auto& c : cases) {
    const RunResult r = Tags({c.option, c.value});
    ASSERT_EQ(r.exit_code, 0) << c.option << ": " << r.err;
  }
  for (const auto& c : cases) {
    EXPECT_EQ(MediaInfo(std::string("General;%") + c.mediainfo_field + "%", file_), c.shown) << c.option;
  }
  // ffprobe gives the comment's bytes exactly, where MediaInfo above shows the line break as " /
  // ".
  EXPECT_EQ(Probe("format_tags=comment", file_), comment);  // line breaks kept byte for byte
  EXPECT_EQ(MediaData(ReadFile(file_)), MediaData(original_));
  EXPECT_EQ(DecodeErrors(file_), "");
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"clip.mp4"});
}

TEST_P(Mp4TagsLayout, ASecondValueReplacesTheFirst) {
  ASSERT_EQ(Tags({"-a", "first"}).exit_code, 0);
  ASSERT_EQ(Tags({"-a", "second"}).exit_code, 0);
  EXPECT_EQ(MediaInfo("General;%Performer%", file_), "second");
  // The replaced value must be gone from the file's bytes, not merely hidden from readers.
  EXPECT_EQ(ReadFile(file_).find("first"), std::string::npos);
}

TEST_P(Mp4TagsLayout, CoverPicturesOfEachKind) {
  const struct {
    const char* extension;
    const char* codec;
  } pictures[] = {{"jpg", "mjpeg"}, {"png", "png"}, {"bmp", "bmp"}};
  for (const auto& p : pictures) {
    const std::string picture = dir_ / (std::string("cover.") + p.extension);
    Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24", "-frames:v", "1", picture});
    const RunResult r = Tags({"-P", picture});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Stream v:1 is the attached picture; after each run it has the latest picture's codec, so
    // each new cover replaces the old one.
    EXPECT_EQ(Probe("stream=codec_name", file_, "v:1"), p.codec) << "one cover, the latest";
    EXPECT_EQ(Probe("stream_disposition=attached_pic", file_, "v:1"), "1");
    // MediaInfo 23 reports JPEG and PNG covers; it does not look at BMP ones.
    if (std::string(p.extension) != "bmp") {
      EXPECT_EQ(MediaInfo("General;%Cover%", file_), "Yes");
    }
    EXPECT_EQ(DecodeErrors(file_), "");
  }
}

TEST_P(Mp4TagsLayout, RemoveErasesEveryNamedKindAndKeepsTheRest) {
  const std::string picture = dir_ / "cover.png";
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24", "-frames:v", "1", picture});
  // Every text item is set before the single removal, so the checks that follow see each kind
  // erased.
  for (const char* option : {"-y", "-g", "-w", "-A", "-G", "-a", "-c", "-s"}) {
    ASSERT_EQ(Tags({option, "value"}).exit_code, 0) << option;
  }
  ASSERT_EQ(Tags({"-P", picture}).exit_code, 0);
  const RunResult r = Tags({"-r", "AabcdDgGPstTwy"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(MediaInfo("General;%Recorded_Date%|%Genre%|%Composer%|%Album%|%Grouping%|%Performer%|%Comment%|"
                      "%Title%|%Cover%",
                      file_),
            "||||||||");
  // Items not named after -r, such as ffmpeg's encoder tag, must survive.
  EXPECT_EQ(MediaInfo("General;%Encoded_Application%", file_).rfind("Lavf", 0), 0u) << "other items stay";
  EXPECT_EQ(DecodeErrors(file_), "");

  const std::string stripped = ReadFile(file_);
  ASSERT_EQ(Tags({"-r", "AabcdDgGPstTwy"}).exit_code, 0);
  // A removal with nothing left to remove must leave the bytes identical.
  EXPECT_EQ(ReadFile(file_), stripped) << "nothing left to remove: the file is not touched";
}

TEST_P(Mp4TagsLayout, AFileSizeLimitHitPartWayLeavesTheFileAsItWas) {
  // The cover (7 KB) grows the file beyond the limit; the undo record (smaller than the file) still fits.
  const std::string picture = dir_ / "big.bmp";
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=48x48", "-frames:v", "1", picture});
  RunOptions options;
  // The limit is 1024 bytes above the clip's size: room for the undo record but not for the cover.
  options.file_size_limit = static_cast<long long>(original_.size()) + 1024;
  const RunResult r = RunProgram({Tool("mp4tags"), "-P", picture, file_}, options);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("left unchanged"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(file_), original_);
  // The failed run must also leave no undo record behind.
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"big.bmp", "clip.mp4"})) << "no undo record left behind";
}

INSTANTIATE_TEST_SUITE_P(Layouts, Mp4TagsLayout,
                         ::testing::Values(Layout{"MovieBoxAtEnd", false}, Layout{"MovieBoxInFront", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mp4TagsRecovery, AFileSizeLimitInsideTheMovieBoxStopsTheRunBeforeItWritesAnything) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});  // movie box at the end
  const std::string original = ReadFile(clip);
  const auto moov = original.rfind("moov");
  ASSERT_NE(moov, std::string::npos);
  // The file is extended to its new length before the movie box is written: the limit stops that first step.
  RunOptions options;
  // The limit sits inside the existing movie box, below the file's current length.
  options.file_size_limit = static_cast<long long>(moov) + 100;
  const RunResult failed = RunProgram({Tool("mp4tags"), "-a", "艺术家", clip}, options);
  EXPECT_TRUE(FailedWithOneLine(failed));
  EXPECT_NE(failed.err.find("left unchanged"), std::string::npos) << failed.err;
  EXPECT_EQ(ReadFile(clip), original);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"clip.mp4"});
}

TEST(Mp4TagsErrors, BadInputGivesOneLineAndChangesNothing) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string bytes = ReadFile(clip);
  const std::string text = dir / "notes.txt";
  WriteFile(text, "not a picture, not a movie\n");
  const std::string truncated = dir / "truncated.mp4";
  WriteFile(truncated, bytes.substr(0, bytes.size() - 300));  // the movie box is at the end: cut into it
  const std::string header_only = dir / "header.mp4";
  WriteFile(header_only, bytes.substr(0, 32));

  const struct {
    const char* what;
    std::vector<std::string> args;
    // The file whose bytes must not change; empty when there is none.
    std::string target;
  } cases[] = {
      {"no such file", {"-a", "x", dir / "missing.mp4"}, ""},
      {"text file", {"-a", "x", text}, text},
      {"truncated movie box", {"-a", "x", truncated}, truncated},
      {"no movie box", {"-a", "x", header_only}, header_only},
      {"picture that is no picture", {"-P", text, clip}, clip},
      {"missing picture", {"-P", dir / "none.jpg", clip}, clip},
      {"unknown letter after -r", {"-r", "AZ", clip}, clip},
      {"unknown option", {"-q", "x", clip}, clip},
      {"no value", {"-a", clip}, clip},
      {"invalid UTF-8", {"-a", "\xff\xfe", clip}, clip},
  };
  for (const auto& c : cases) {
    // Read before the run so the check after it can compare the bytes.
    const std::string before = c.target.empty() ? "" : ReadFile(c.target);
    const RunResult r = RunTool("mp4tags", c.args);
    EXPECT_TRUE(FailedWithOneLine(r)) << c.what;
    // The single line must begin with the tool's name.
    EXPECT_EQ(r.err.rfind("mp4tags: ", 0), 0u) << c.what;
    if (!c.target.empty()) {
      EXPECT_EQ(ReadFile(c.target), before) << c.what;
    }
  }
  // No case may leave a new or temporary file in the directory.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"clip.mp4", "header.mp4", "notes.txt", "truncated.mp4"}));
}

}  // namespace
