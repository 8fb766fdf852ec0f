// The undo record of mp4tags: a change caught part-way (the process ended after writing, before removing the
// record) is undone by the next run, whether the change grew the file, shrank it or kept its length; a run killed
// at any step leaves a playable file; a record that another user could have planted, or one made for an earlier
// content of the file, is never applied.
#include "journaled_patch.h"
#include "layout_plan.h"
#include "moov_editor.h"
#include "tag_request.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace tooltest;

namespace {

mp4tags::Bytes Text(const std::string& text) { return mp4tags::Bytes(text.begin(), text.end()); }

class OpenFd {
 public:
  explicit OpenFd(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) { EXPECT_GE(fd_, 0) << path; }
  ~OpenFd() { ::close(fd_); }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The file as a run killed at that point leaves it: the undo record saved, the length changed where the change
// changes it first, the first `done` patches written and `torn` bytes of the next.
void ApplyUntil(const std::string& path, std::uint64_t old_length, const mp4tags::FileChange& change, std::size_t done,
                std::uint64_t torn) {
  OpenFd fd(path);
  mp4tags::SaveUndoRecord(fd.get(), path, old_length, change);
  if (change.new_length > old_length) {
    ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(change.new_length)), 0);
  }
  for (std::size_t i = 0; i < change.patches.size() && i <= done; ++i) {
    const mp4tags::Patch& p = change.patches[i];
    const std::size_t size = i < done ? p.bytes.size() : std::min<std::size_t>(torn, p.bytes.size());
    ASSERT_EQ(::pwrite(fd.get(), p.bytes.data(), size, static_cast<off_t>(p.offset)), static_cast<ssize_t>(size));
  }
  if (done >= change.patches.size() && change.new_length < old_length) {
    ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(change.new_length)), 0);
  }
}

// What mp4tags plans for this command line on this file.
mp4tags::FileChange PlanFor(std::vector<std::string> args, const std::string& path) {
  args.insert(args.begin(), "mp4tags");
  args.push_back(path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const mp4tags::TagRequest request = mp4tags::ParseTagRequest(static_cast<int>(argv.size()), argv.data());
  OpenFd fd(path);
  const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(path));
  const auto top = mp4tags::ScanTopLevel(fd.get(), size);
  std::size_t moov = 0;
  while (moov < top.size() && top[moov].type != "moov") ++moov;
  EXPECT_LT(moov, top.size());
  const mp4tags::Bytes old_moov = mp4tags::ReadAt(fd.get(), top[moov].offset, top[moov].size);
  return mp4tags::PlanMovieBoxChange(top, moov, mp4tags::EditMovieBox(old_moov, request.edits), size);
}

std::string Undo(const std::string& path) { return mp4tags::JournalPathOf(path); }

TEST(Mp4TagsJournal, AnInterruptedChangeIsUndone) {
  std::string original;
  for (int i = 0; i < 200; ++i) original += static_cast<char>('A' + i % 26);
  const struct {
    const char* what;
    mp4tags::FileChange change;
  } cases[] = {
      {"same length", {{{20, Text("new bytes")}}, 200}},
      {"grown", {{{20, Text("free")}, {200, Text("appended movie box")}}, 218}},
      {"shrunk", {{{150, Text("smaller movie box")}}, 167}},
  };
  for (const auto& c : cases) {
    // Killed after every step, and half-way through each write.
    for (std::size_t done = 0; done <= c.change.patches.size(); ++done) {
      for (const std::uint64_t torn : {std::uint64_t{0}, std::uint64_t{5}}) {
        ScratchDir dir;
        const std::string path = dir / "clip.mp4";
        WriteFile(path, original);
        ApplyUntil(path, original.size(), c.change, done, torn);
        OpenFd fd(path);
        EXPECT_EQ(mp4tags::RollBackInterruptedChange(fd.get(), path), mp4tags::Rollback::kUndone)
            << c.what << " after " << done << " steps and " << torn << " bytes";
        EXPECT_EQ(ReadFile(path), original) << c.what;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"clip.mp4"}) << c.what;
      }
    }
  }
}

TEST(Mp4TagsJournal, ARunKilledAtAnyStepOfAMoveToTheEndLeavesAPlayableFileThatTheNextRunRepairs) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  ClipSpec recipe;
  recipe.fast_start = true;  // the movie box in front, without room to grow: the cover sends it to the end
  recipe.b_frames = 2;
  MakeClip(clip, recipe);
  const std::string picture = dir / "cover.png";
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x64", "-frames:v", "1", picture});
  const std::string original = ReadFile(clip);
  const mp4tags::FileChange change = PlanFor({"-P", picture}, clip);
  ASSERT_EQ(change.patches.size(), 3u) << "not a move to the end";
  ASSERT_GT(change.new_length, original.size());

  const std::string copy = dir / "killed.mp4";
  for (std::size_t done = 0; done <= change.patches.size(); ++done) {
    const std::uint64_t size = done < change.patches.size() ? change.patches[done].bytes.size() : 0;
    for (const std::uint64_t torn : {std::uint64_t{0}, size / 2, size > 0 ? size - 1 : 0}) {
      WriteFile(copy, original);
      ApplyUntil(copy, original.size(), change, done, torn);
      const std::string where = std::to_string(done) + " steps and " + std::to_string(torn) + " bytes";
      EXPECT_EQ(DecodeErrors(copy), "") << "killed after " << where;
      EXPECT_EQ(MediaInfo("General;%VideoCount%|%AudioCount%", copy), "1|1") << where;

      const RunResult next = RunProgram({Tool("mp4tags"), "-y", "2010", copy});
      ASSERT_EQ(next.exit_code, 0) << next.err;
      EXPECT_NE(next.err.find("undid an interrupted earlier change"), std::string::npos) << next.err;
      EXPECT_EQ(MediaInfo("General;%Recorded_Date%|%Cover%", copy), "2010|") << where;
      EXPECT_EQ(DecodeErrors(copy), "") << where;
      EXPECT_FALSE(Exists(Undo(copy))) << where;
    }
  }
}

TEST(Mp4TagsJournal, ARecordAnotherUserCouldHavePlantedIsIgnoredAndTheEditProceeds) {
  // The record says: this file was 4 KB of junk before a change that is now complete. Applied, it would overwrite
  // the start of the file and cut it to 4 KB.
  const auto plant = [](const std::string& path) {
    const std::string content = ReadFile(path);
    WriteFile(path, std::string(64, 'X') + content.substr(64));
    {
      OpenFd fd(path);
      mp4tags::SaveUndoRecord(fd.get(), path, 4096, {{{0, Text(content.substr(0, 64))}}, content.size()});
    }
    WriteFile(path, content);
  };
  const struct {
    const char* what;
    std::function<void(const std::string& record)> make_untrusted;  // nothing: the control case
  } cases[] = {
      {"own record (control)", nullptr},
      {"owned by another user", [](const std::string& r) { ASSERT_EQ(::chown(r.c_str(), 4321, 4321), 0); }},
      {"writable by everyone", [](const std::string& r) { ASSERT_EQ(::chmod(r.c_str(), 0666), 0); }},
      {"writable by the group", [](const std::string& r) { ASSERT_EQ(::chmod(r.c_str(), 0620), 0); }},
      {"a link to a record elsewhere",
       [](const std::string& r) {
         const std::string elsewhere = r + ".elsewhere";
         std::filesystem::rename(r, elsewhere);
         std::filesystem::create_symlink(elsewhere, r);
       }},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string clip = dir / "clip.mp4";
    MakeClip(clip, {});
    const std::string original = ReadFile(clip);
    plant(clip);
    if (c.make_untrusted) c.make_untrusted(Undo(clip));

    const RunResult r = RunProgram({Tool("mp4tags"), "-y", "2010", clip});
    if (!c.make_untrusted) {
      EXPECT_EQ(FileSize(clip), 4096) << "the fixture does not show the fault";
      continue;
    }
    ASSERT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("ignored an undo record"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(MediaInfo("General;%Recorded_Date%", clip), "2010") << c.what;
    EXPECT_EQ(DecodeErrors(clip), "") << c.what;
    EXPECT_EQ(ReadFile(clip).substr(0, 64), original.substr(0, 64)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Undo(clip)))) << c.what;
  }
}

TEST(Mp4TagsJournal, TheRecordIsCreatedPrivateAndNeverThroughALink) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string victim = dir / "victim.txt";
  WriteFile(victim, "keep me");
  const mp4tags::FileChange change = PlanFor({"-a", "x"}, clip);
  OpenFd fd(clip);
  mp4tags::SaveUndoRecord(fd.get(), clip, FileSize(clip), change);
  struct stat info {};
  ASSERT_EQ(::lstat(Undo(clip).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  std::filesystem::remove(Undo(clip));

  // A link planted where the record goes is not followed: saving fails and the linked file stays as it was.
  std::filesystem::create_symlink(victim, Undo(clip));
  EXPECT_THROW(mp4tags::SaveUndoRecord(fd.get(), clip, FileSize(clip), change), std::exception);
  EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST(Mp4TagsJournal, ARecordMadeForAnEarlierContentIsNotApplied) {
  // A change of the clip was killed once complete, before its record was removed; then a new job rewrote the
  // file in place (same inode) with other content, of the old length, of the new length, or of another length.
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});  // movie box at the end: the change rewrites it there and the length follows
  const std::string original = ReadFile(clip);
  const mp4tags::FileChange change = PlanFor({"-a", "艺术家"}, clip);
  const std::string other = dir / "other.mp4";
  ClipSpec longer;
  longer.seconds = 2;
  MakeClip(other, longer);
  const std::string other_bytes = ReadFile(other);

  const struct {
    const char* what;
    std::string content;
  } rewrites[] = {
      {"another clip", other_bytes},
      {"the old clip, its first patched byte changed",
       [&] {
         std::string bytes = original;
         bytes[change.patches.front().offset + 100] ^= 0x55;
         return bytes;
       }()},
      {"another clip padded to the new length",
       [&] {
         std::string bytes = other_bytes;
         bytes.resize(change.new_length, '\0');
         return bytes;
       }()},
  };
  for (const auto& rewrite : rewrites) {
    WriteFile(clip, original);
    ApplyUntil(clip, original.size(), change, change.patches.size(), 0);
    WriteFile(clip, rewrite.content);  // truncates and rewrites: the same inode

    const RunResult r = RunProgram({Tool("mp4tags"), "-y", "2010", clip});
    if (rewrite.content.size() == other_bytes.size()) {
      ASSERT_EQ(r.exit_code, 0) << rewrite.what << ": " << r.err;
      EXPECT_EQ(r.err, "") << rewrite.what;
      EXPECT_EQ(MediaInfo("General;%Recorded_Date%|%Duration%", clip), "2010|2000") << rewrite.what;
      EXPECT_EQ(DecodeErrors(clip), "") << rewrite.what;
    } else {
      EXPECT_EQ(r.err.find("undid"), std::string::npos) << rewrite.what << ": " << r.err;
    }
    EXPECT_LT(FileSize(clip), static_cast<long>(rewrite.content.size()) + 4096) << rewrite.what;
    EXPECT_EQ(ReadFile(clip).substr(0, 1000), rewrite.content.substr(0, 1000)) << rewrite.what;
    EXPECT_FALSE(Exists(Undo(clip))) << rewrite.what;
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"clip.mp4", "other.mp4"}));
}

}  // namespace
