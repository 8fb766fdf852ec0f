// The tx3g sample entry of a text track that mp4box copies: one btrt box, as in the input. FFmpeg's MP4 muxer
// writes a btrt of its own, so a copied entry that kept the input's held two (strict readers warn of a
// duplicate box).
#include <cstdint>
#include <string>
#include <vector>

#include "media_kit.h"

namespace {

uint64_t BigEndian(const std::string& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// Walks the boxes in [begin, end) down to the sample descriptions; for each tx3g entry, adds the number of
// btrt boxes among its children to `counts`.
void CountBitRateBoxes(const std::string& bytes, size_t begin, size_t end, std::vector<int>& counts) {
  for (size_t at = begin; at + 8 <= end;) {
    uint64_t size = BigEndian(bytes, at, 4);
    const std::string type = bytes.substr(at + 4, 4);
    size_t header = 8;
    if (size == 1 && at + 16 <= end) {
      size = BigEndian(bytes, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header || size > end - at) {
      ADD_FAILURE() << "box " << type << " at " << at << " does not fit its parent";
      return;
    }
    const size_t body = at + header;
    const size_t stop = at + static_cast<size_t>(size);
    if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
      CountBitRateBoxes(bytes, body, stop, counts);
    } else if (type == "stsd") {
      CountBitRateBoxes(bytes, body + 8, stop, counts);  // after version, flags and entry count
    } else if (type == "tx3g") {
      // Reserved and data reference index (8 bytes), then 30 bytes of display flags to default style.
      int found = 0;
      for (size_t child = body + 8 + 30; child + 8 <= stop;) {
        const uint64_t childSize = BigEndian(bytes, child, 4);
        if (childSize < 8 || childSize > stop - child) {
          ADD_FAILURE() << "a child box of tx3g does not fit it";
          break;
        }
        if (bytes.compare(child + 4, 4, "btrt") == 0) ++found;
        child += static_cast<size_t>(childSize);
      }
      counts.push_back(found);
    }
    at = stop;
  }
}

// The btrt count of each tx3g entry of the file, in file order.
std::vector<int> BitRateBoxesPerTextEntry(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<int> counts;
  CountBitRateBoxes(bytes, 0, bytes.size(), counts);
  return counts;
}

TEST(TextEntryTest, EveryOperationThatCopiesATextTrackWritesOneBitRateBox) {
  ScratchDir dir;
  makeClip(dir / "a.mp4", {.seconds = 4, .subtitles = true});
  ASSERT_EQ(BitRateBoxesPerTextEntry(dir / "a.mp4"), std::vector<int>{1}) << "the input already differs";
  WriteFile(dir / "more.srt", "1\r\n00:00:01,000 --> 00:00:01,500\r\nmore\r\n\r\n");

  const struct {
    std::vector<std::string> args;  // "@" stands for the scratch folder
    std::string output;
    std::vector<int> expected;
  } cases[] = {
      {{"-add", "@/a.mp4", "@/added.mp4"}, "added.mp4", {1}},
      {{"-add", "@/more.srt", "@/b.mp4"}, "b.mp4", {1, 1}},  // b.mp4: a copy of a.mp4
      {{"-rem", "2", "@/a.mp4", "-out", "@/rem.mp4"}, "rem.mp4", {1}},
      {{"-single", "3", "@/a.mp4", "-out", "@/single"}, "single.mp4", {1}},
      {{"@/a.mp4", "-par", "1=1:1", "-out", "@/par.mp4"}, "par.mp4", {1}},
      {{"-3gp", "@/a.mp4", "-out", "@/a.3gp"}, "a.3gp", {1}},  // this muxer writes none: the input's stays
      {{"-cat", "@/a.mp4", "-cat", "@/b.mp4", "@/cat.mp4"}, "cat.mp4", {1}},
      {{"-splitx", "0:2", "@/a.mp4"}, "a_0_2.mp4", {1}},
      {{"-split", "2", "@/a.mp4"}, "a_002.mp4", {1}},
  };
  for (const auto& c : cases) {
    WriteFile(dir / "b.mp4", ReadFile(dir / "a.mp4"));
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(arg[0] == '@' ? dir / arg.substr(2) : arg);
    const RunResult run = mp4box(args);
    ASSERT_EQ(run.exit_code, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(BitRateBoxesPerTextEntry(dir / c.output), c.expected) << c.args[0] << " " << c.args[1];
  }
}

}  // namespace
