// mp4tags on MP4 layouts that ffmpeg does not write by itself: 64-bit and "to the end of the file" box sizes,
// QuickTime-style metadata boxes, padding behind the movie box, fragmented files. The layouts are made by
// rewriting box headers of real clips; the media data keeps its place, so the clips stay valid.
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace tooltest;

namespace {

// A parsed box header: its type, where it starts, how long the header is (8 bytes, or 16 with a
// 64-bit size), and its total size, header included.
struct Box {
  std::string type;
  std::size_t offset = 0;
  std::size_t header = 8;
  std::size_t size = 0;
  // payload() is the first byte after the header; end() is one past the box's last byte.
  std::size_t payload() const { return offset + header; }
  std::size_t end() const { return offset + size; }
};

// Reads a big-endian unsigned number: the bytes 00 00 01 00 with width 4 give 256. The cast to
// unsigned char keeps bytes of 0x80 and above from sign-extending where char is signed.
std::uint64_t Read(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The inverse of Read: writes value big-endian into width bytes, so Be(256, 4) gives 00 00 01 00;
// high bytes that do not fit are dropped.
std::string Be(std::uint64_t value, int width) {
  std::string out(width, '\0');
  for (int i = width - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

// Walks sibling boxes in [begin, end) until fewer than 8 bytes are left. A size field of 1 means a
// 64-bit size follows the type and the header is 16 bytes; a size of 0 (also after the 64-bit
// read) means the box runs to `end`.
std::vector<Box> Children(const std::string& bytes, std::size_t begin, std::size_t end) {
  std::vector<Box> boxes;
  for (std::size_t pos = begin; pos + 8 <= end;) {
    Box box{bytes.substr(pos + 4, 4), pos, 8, Read(bytes, pos, 4)};
    if (box.size == 1) box = {box.type, pos, 16, Read(bytes, pos + 8, 8)};
    if (box.size == 0) box.size = end - pos;
    boxes.push_back(box);
    pos = box.end();
  }
  return boxes;
}

// Returns the first child of the given type. `skip` steps over bytes that precede the children,
// such as the 4 bytes of version and flags of a full 'meta' box. If none is found, it records a
// non-fatal failure and returns an empty Box.
Box Child(const std::string& bytes, const Box& parent, const std::string& type, std::size_t skip = 0) {
  for (const Box& box : Children(bytes, parent.payload() + skip, parent.end())) {
    if (box.type == type) return box;
  }
  ADD_FAILURE() << "no " << type << " box";
  return {};
}

// A pseudo-box that spans the whole file with a header of 0, so its children start at byte 0.
Box TopBox(const std::string& bytes, const std::string& type) {
  return Child(bytes, Box{"file", 0, 0, bytes.size()}, type);
}

// Always writes a 32-bit size, counting the 8-byte header: a 10-byte payload gives size 18.
std::string MakeBox(const std::string& type, const std::string& payload) {
  return Be(payload.size() + 8, 4) + type + payload;
}

// The clip with its movie box (the last box) replaced by `moov`.
std::string WithMovieBox(const std::string& clip, const std::string& moov) {
  // Everything from the movie box's offset on is replaced, so this holds only while the movie box
  // is the last top-level box.
  return clip.substr(0, TopBox(clip, "moov").offset) + moov;
}

// The clip's movie box, its udta/meta box rebuilt as `make_meta(hdlr, ilst)`.
std::string WithMeta(const std::string& clip,
                     const std::function<std::string(const std::string&, const std::string&)>& make_meta) {
  const Box moov = TopBox(clip, "moov");
  const Box udta = Child(clip, moov, "udta");
  const Box meta = Child(clip, udta, "meta");
  const std::string hdlr = [&] {
    // skip 4 steps over the version and flags of the full 'meta' box in the clip ffmpeg wrote.
    const Box b = Child(clip, meta, "hdlr", 4);
    return clip.substr(b.offset, b.size);
  }();
  const std::string ilst = [&] {
    const Box b = Child(clip, meta, "ilst", 4);
    return clip.substr(b.offset, b.size);
  }();
  // The new udta holds only the rebuilt meta: any other children of udta and meta are dropped.
  const std::string new_udta = MakeBox("udta", make_meta(hdlr, ilst));
  // The movie box's children before and after udta are copied as they are; MakeBox below
  // recomputes the movie box's size.
  const std::string body = clip.substr(moov.payload(), udta.offset - moov.payload()) + new_udta +
                           clip.substr(udta.end(), moov.end() - udta.end());
  return WithMovieBox(clip, MakeBox("moov", body));
}

struct Variant {
  const char* name;
  bool fast_start;  // made from a clip with the movie box in front of the media data
  // Turns the ffmpeg clip's bytes into the odd layout; the clip must keep its media data at the
  // same offsets.
  std::function<std::string(const std::string&)> make;
};

const Variant kVariants[] = {
    {"MovieBoxWith64BitSize", false,
     [](const std::string& clip) {
       const Box moov = TopBox(clip, "moov");
       const std::string body = clip.substr(moov.payload());
       // Size field 1, then the type, then an 8-byte size that counts the new 16-byte header; the
       // movie box is last, so no media offset moves.
       return WithMovieBox(clip, Be(1, 4) + "moov" + Be(body.size() + 16, 8) + body);
     }},
    {"MovieBoxRunningToTheEnd", false,
     [](const std::string& clip) {
       std::string out = clip;
       // A size field of 0 means the box runs to the end of the file, which is valid only for the
       // last box, here the movie box.
       out.replace(TopBox(clip, "moov").offset, 4, Be(0, 4));
       return out;
     }},
    {"MediaDataRunningToTheEnd", true,
     [](const std::string& clip) {
       std::string out = clip;
       // With fast_start the media data is the last box, so it can take the size 0 that means it
       // runs to the end.
       out.replace(TopBox(clip, "mdat").offset, 4, Be(0, 4));
       return out;
     }},
    {"MediaDataWith64BitSize", true,
     [](const std::string& clip) {
       // ffmpeg puts an 8-byte free box in front of the media data for this very purpose.
       const Box mdat = TopBox(clip, "mdat");
       EXPECT_EQ(clip.substr(mdat.offset - 8, 8), Be(8, 4) + "free");
       std::string out = clip;
       // The 16 bytes of free box and media data header become one 16-byte 64-bit header starting
       // 8 bytes earlier, with 8 added to the size, so the media bytes stay in place: an mdat at
       // 1000 of size 5000 becomes one at 992 of size 5008, payload still at 1008.
       out.replace(mdat.offset - 8, 16, Be(1, 4) + "mdat" + Be(mdat.size + 8, 8));
       return out;
     }},
    // Some QuickTime writers make 'meta' a plain container, without version and flags.
    {"QuickTimeMetaWithHandler", false,
     [](const std::string& clip) {
       return WithMeta(clip,
                       [](const std::string& hdlr, const std::string& ilst) { return MakeBox("meta", hdlr + ilst); });
     }},
    {"QuickTimeMetaWithoutHandler", false,
     [](const std::string& clip) {
       // The meta box holds the item list alone: no version and flags, no handler.
       return WithMeta(clip, [](const std::string&, const std::string& ilst) { return MakeBox("meta", ilst); });
     }},
    {"MetaWithoutHandler", false,
     [](const std::string& clip) {
       return WithMeta(clip, [](const std::string&, const std::string& ilst) {
         // A full box again (four zero bytes of version and flags), but without the handler box.
         return MakeBox("meta", std::string(4, '\0') + ilst);
       });
     }},
};

void PrintTo(const Variant& variant, std::ostream* os) { *os << variant.name; }

class Mp4TagsOddLayout : public ::testing::TestWithParam<Variant> {};

TEST_P(Mp4TagsOddLayout, TagsAreWrittenAndTheMediaStaysInPlace) {
  ScratchDir dir;
  const std::string file = dir / "clip.mp4";
  ClipSpec recipe;
  recipe.fast_start = GetParam().fast_start;
  MakeClip(file, recipe);
  // The layout is applied in memory and written back over the clip before any tag is set.
  const std::string original = GetParam().make(ReadFile(file));
  WriteFile(file, original);
  // The altered layout must decode cleanly by itself, so a later failure points at mp4tags and not
  // at the fixture.
  ASSERT_EQ(DecodeErrors(file), "") << "the layout itself is valid";
  const std::string picture = dir / "cover.jpg";
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24", "-frames:v", "1", picture});

  // Each run sets one item; they are read back only at the end, so every later run must keep the
  // items written before it.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-a", "艺术家"}, {"-c", "第一行\r\n2"}, {"-P", picture}}) {
    const RunResult r = RunProgram({Tool("mp4tags"), args[0], args[1], file});
    ASSERT_EQ(r.exit_code, 0) << args[0] << ": " << r.err;
  }
  // MediaInfo shows the comment's CRLF line break as " / ".
  EXPECT_EQ(MediaInfo("General;%Performer%|%Comment%|%Cover%", file), "艺术家|第一行 / 2|Yes");
  // rfind(…, 0) == 0 tests that the encoder tag ffmpeg wrote still starts with "Lavf".
  EXPECT_EQ(Probe("format_tags=encoder", file).rfind("Lavf", 0), 0u) << "the items already there stay";
  EXPECT_EQ(DecodeErrors(file), "");
  const std::string now = ReadFile(file);
  const Box mdat = TopBox(original, "mdat");
  const std::size_t media = mdat.size - mdat.header;
  // The payload is compared at the original offsets, so the media data must keep both its content
  // and its position.
  EXPECT_TRUE(now.compare(mdat.payload(), media, original, mdat.payload(), media) == 0) << "media data moved";
  // No temporary or undo file is left beside the clip and the picture.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"clip.mp4", "cover.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, Mp4TagsOddLayout, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mp4TagsPadding, TheMovieBoxGrowsIntoThePaddingBehindItWithoutRewritingIt) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string file = dir / "padded.mp4";
  Ffmpeg({"-i", clip, "-c", "copy", "-moov_size", "3000000", file});  // movie box in front, then padding
  std::string original = ReadFile(file);
  // The third top-level box must be the padding that -moov_size leaves after the movie box; at()
  // throws if there are fewer than three boxes.
  const Box padding = Children(original, 0, original.size()).at(2);
  ASSERT_EQ(padding.type, "free");
  // The padding's payload is filled with 'P', so any rewrite of it shows up in the comparison
  // below.
  original.replace(padding.payload(), padding.size - padding.header, padding.size - padding.header, 'P');
  WriteFile(file, original);

  for (const char* option : {"-a", "-c", "-G"}) {
    const RunResult r = RunProgram({Tool("mp4tags"), option, "填充 padding", file});
    ASSERT_EQ(r.exit_code, 0) << option << ": " << r.err;
  }
  EXPECT_EQ(MediaInfo("General;%Performer%|%Grouping%", file), "填充 padding|填充 padding");
  EXPECT_EQ(DecodeErrors(file), "");
  const std::string now = ReadFile(file);
  ASSERT_EQ(now.size(), original.size()) << "the movie box stays in its place";
  // The grown movie box may use the first 64 KiB of the padding; the rest of the 3 MB padding must
  // stay byte for byte as it was.
  const std::size_t untouched = padding.offset + 65536;
  EXPECT_TRUE(now.compare(untouched, padding.end() - untouched, original, untouched, padding.end() - untouched) == 0)
      << "the padding was rewritten";
}

TEST(Mp4TagsFragmented, GrowingTheMovieBoxIsRefusedAndTheFileKept) {
  ScratchDir dir;
  const std::string clip = dir / "clip.mp4";
  MakeClip(clip, {});
  const std::string file = dir / "fragmented.mp4";
  // empty_moov with frag_keyframe gives a fragmented file whose samples are described outside the
  // movie box.
  Ffmpeg({"-i", clip, "-c", "copy", "-movflags", "frag_keyframe+empty_moov", file});
  const std::string original = ReadFile(file);

  const RunResult r = RunProgram({Tool("mp4tags"), "-a", "ABC", file});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find("fragmented"), std::string::npos) << r.err;
  // EXPECT_TRUE on ==, so a failure does not print both files.
  EXPECT_TRUE(ReadFile(file) == original);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"clip.mp4", "fragmented.mp4"}));
}

}  // namespace
