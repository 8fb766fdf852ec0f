// Every tool given a FIFO, a device or a folder where it expects a file. Such an input is refused at once with one
// line (a FIFO never keeps the tool waiting); such an output is written directly when it is a FIFO or a device, and
// is never replaced or removed. Devices are private nodes made in the test's own folder.
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <thread>

using namespace tooltest;

namespace {

enum class Kind { kFifo, kNullDevice, kFullDevice, kFolder };

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kFifo:
      return "FIFO";
    case Kind::kNullDevice:
      return "null device";
    case Kind::kFullDevice:
      return "full device";
    case Kind::kFolder:
      return "folder";
  }
  return "";
}

// Makes the special entry; false when this system does not allow it (device nodes need root).
bool Make(Kind kind, const std::string& path) {
  switch (kind) {
    case Kind::kFifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case Kind::kNullDevice:
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::kFullDevice:
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    case Kind::kFolder:
      return ::mkdir(path.c_str(), 0755) == 0;
  }
  return false;
}

// True when the entry is still the special entry it was made as.
bool StillThere(Kind kind, const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  switch (kind) {
    case Kind::kFifo:
      return S_ISFIFO(info.st_mode);
    case Kind::kNullDevice:
      return S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3);
    case Kind::kFullDevice:
      return S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 7);
    case Kind::kFolder:
      return S_ISDIR(info.st_mode);
  }
  return false;
}

// The clip, its timecodes, its raw video and a picture, shared by every case of a test.
class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeClip(clip_, {});
    ASSERT_EQ(RunProgram({Tool("DtsEdit"), "-tv", "2", clip_, "-o", timecodes_}).exit_code, 0);
    Ffmpeg({"-i", clip_, "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264", raw_});
    Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32", "-frames:v", "1", picture_});
    clip_bytes_ = ReadFile(clip_);
  }
  // Runs the command under `timeout`, so that a tool that waits for ever fails the test instead of hanging it.
  static RunResult Run(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"timeout", "30"});
    return RunProgram(argv);
  }

  ScratchDir dir_;
  std::string clip_ = dir_ / "clip.mp4";
  std::string timecodes_ = dir_ / "tc.txt";
  std::string raw_ = dir_ / "video.h264";
  std::string picture_ = dir_ / "cover.png";
  std::string clip_bytes_;
};

TEST_F(SpecialFiles, AnInputThatIsNoFileIsRefusedAtOnceWithOneLine) {
  const std::string special = dir_ / "special";
  const std::string out = dir_ / "out.mp4";
  const struct {
    const char* what;
    std::vector<std::string> argv;
  } cases[] = {
      {"DtsEdit", {Tool("DtsEdit"), "-tv", "2", special, "-o", out}},
      {"DTSRepair, the MP4", {Tool("DTSRepair"), "-i", special, timecodes_, out}},
      {"DTSRepair, the timecodes", {Tool("DTSRepair"), "-i", clip_, special, out}},
      {"DTSRepair, v1 timecodes", {Tool("DTSRepair"), "-i1", clip_, special, out}},
      {"avc2avi", {Tool("avc2avi"), "-f", "25", "-c", "X264", "-i", special, "-o", out}},
      {"mp4tags, the MP4", {Tool("mp4tags"), "-y", "2010", special}},
      {"mp4tags, the picture", {Tool("mp4tags"), "-P", special, clip_}},
      {"mp4box", {Tool("mp4box"), "-single", "1", special, "-out", out}},
      {"xcopy", {Tool("xcopy"), special, dir_ / "copy"}},
  };
  for (const Kind kind : {Kind::kFifo, Kind::kNullDevice, Kind::kFolder}) {
    if (!Make(kind, special)) GTEST_SKIP() << "cannot make a " << NameOf(kind) << " here";
    const std::vector<std::string> names = dir_.Names();
    for (const auto& c : cases) {
      const RunResult r = Run(c.argv);
      EXPECT_NE(r.exit_code, 124) << c.what << " waited on a " << NameOf(kind);
      EXPECT_TRUE(FailedWithOneLine(r)) << c.what << ", " << NameOf(kind);
      EXPECT_TRUE(StillThere(kind, special)) << c.what << ", " << NameOf(kind);
      EXPECT_EQ(dir_.Names(), names) << c.what << ", " << NameOf(kind);
      EXPECT_TRUE(ReadFile(clip_) == clip_bytes_) << c.what << " changed the clip";
    }
    std::filesystem::remove(special);
  }
}

// Reads a FIFO until every writer is gone, from before the tool starts until after it ends.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), keep_(::open(path.c_str(), O_WRONLY | O_NONBLOCK)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(keep_, 0);
    ::fcntl(fd_, F_SETFL, 0);
    thread_ = std::thread([this] {
      char buffer[65536];
      ssize_t got;
      while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) data_.append(buffer, static_cast<std::size_t>(got));
    });
  }
  // What the tool wrote, once it has ended.
  std::string Finish() {
    ::close(keep_);
    thread_.join();
    ::close(fd_);
    return data_;
  }

 private:
  int fd_;
  int keep_;  // our own writer: the reader sees the end only after the tool has ended
  std::thread thread_;
  std::string data_;
};

TEST_F(SpecialFiles, AnOutputThatIsAFifoOrDeviceIsWrittenDirectlyAndKept) {
  const std::string special = dir_ / "special.mp4";
  const std::string regular = dir_ / "regular.txt";
  ASSERT_EQ(RunProgram({Tool("DtsEdit"), "-tv", "2", clip_, "-o", regular}).exit_code, 0);
  const std::string timecode_text = ReadFile(regular);
  std::filesystem::remove(regular);

  const struct {
    const char* what;
    std::vector<std::string> argv;
    bool streams;          // writes its output front to back, so a FIFO can take it
    std::string streamed;  // what the FIFO then gets, as far as it is known: all of it, or how it starts
  } cases[] = {
      {"DtsEdit", {Tool("DtsEdit"), "-tv", "2", clip_, "-o", special}, true, timecode_text},
      {"DTSRepair", {Tool("DTSRepair"), "-i", clip_, timecodes_, special}, false, ""},
      {"avc2avi", {Tool("avc2avi"), "-f", "25", "-c", "X264", "-i", raw_, "-o", special}, true, "RIFF"},
      {"mp4box", {Tool("mp4box"), "-rem", "2", clip_, "-out", special}, false, ""},
  };
  const struct {
    Kind kind;
    bool reader;  // a program reads the FIFO
  } targets[] = {
      {Kind::kFifo, false},       {Kind::kFifo, true},    {Kind::kNullDevice, false},
      {Kind::kFullDevice, false}, {Kind::kFolder, false},
  };
  for (const auto& t : targets) {
    if (!Make(t.kind, special)) GTEST_SKIP() << "cannot make a " << NameOf(t.kind) << " here";
    const std::vector<std::string> names = dir_.Names();
    for (const auto& c : cases) {
      const std::string where = std::string(c.what) + ", " + NameOf(t.kind) + (t.reader ? " being read" : "");
      std::optional<FifoReader> reader;
      if (t.reader) reader.emplace(special);
      const RunResult r = Run(c.argv);
      const std::string written = reader ? reader->Finish() : "";
      EXPECT_NE(r.exit_code, 124) << where << ": waited for ever";
      const bool succeeds = t.kind == Kind::kNullDevice || (t.reader && c.streams);
      if (succeeds) {
        EXPECT_EQ(r.exit_code, 0) << where << ": " << r.err;
      } else {
        EXPECT_TRUE(FailedWithOneLine(r)) << where;
      }
      if (t.reader) {
        // An MP4 needs seeking: refused before its first byte. A streamed output arrives whole.
        const std::string head = written.substr(0, c.streamed.size());
        EXPECT_TRUE(c.streams ? head == c.streamed : written.empty())
            << where << ": the FIFO got " << written.size() << " bytes";
      }
      EXPECT_TRUE(StillThere(t.kind, special)) << where;
      EXPECT_EQ(dir_.Names(), names) << where;
      EXPECT_TRUE(ReadFile(clip_) == clip_bytes_) << where << " changed the clip";
    }
    std::filesystem::remove(special);
  }
}

TEST_F(SpecialFiles, XcopyRefusesATargetThatIsNoFileAndKeepsTheSource) {
  const std::string special = dir_ / "target.mp4";
  for (const Kind kind : {Kind::kFifo, Kind::kNullDevice}) {
    if (!Make(kind, special)) GTEST_SKIP() << "cannot make a " << NameOf(kind) << " here";
    const RunResult r = Run({Tool("xcopy"), clip_, special});
    EXPECT_TRUE(FailedWithOneLine(r)) << NameOf(kind);
    EXPECT_TRUE(StillThere(kind, special)) << NameOf(kind);
    EXPECT_TRUE(ReadFile(clip_) == clip_bytes_) << NameOf(kind);
    std::filesystem::remove(special);
  }
}

}  // namespace
