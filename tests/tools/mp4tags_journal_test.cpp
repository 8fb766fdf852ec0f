// The undo record of mp4tags: a change caught part-way (the process ended after writing, before removing the
// record) is undone by the next run, whether the change grew the file, shrank it or kept its length.
#include "journaled_patch.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace tooltest;

namespace {

mp4tags::Bytes Text(const std::string& text) { return mp4tags::Bytes(text.begin(), text.end()); }

// Saves the undo record and applies the change, as an interrupted run leaves the file.
void ApplyWithoutFinishing(int fd, const std::string& path, std::uint64_t old_length, const mp4tags::FileChange& change) {
    mp4tags::SaveUndoRecord(fd, path, old_length, change);
    for (const mp4tags::Patch& p : change.patches) {
        ASSERT_EQ(::pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.offset)),
                  static_cast<ssize_t>(p.bytes.size()));
    }
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(change.new_length)), 0);
}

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
        ScratchDir dir;
        const std::string path = dir / "clip.mp4";
        WriteFile(path, original);
        const int fd = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ApplyWithoutFinishing(fd, path, original.size(), c.change);
        ASSERT_NE(ReadFile(path), original) << c.what;

        EXPECT_TRUE(mp4tags::RollBackInterruptedChange(fd, path)) << c.what;
        ::close(fd);
        EXPECT_EQ(ReadFile(path), original) << c.what;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"clip.mp4"}) << c.what;
    }
}

}  // namespace
