// The mp4tags command line, turned into edits of the iTunes-style item list.
#pragma once

#include "mp4_box.h"

#include <optional>
#include <string>
#include <vector>

namespace mp4tags {

// One change of the item list: first every item of the `remove` types goes, then `add` (a whole item box) is
// appended.
struct IlstEdit {
  std::vector<FourCC> remove;
  std::optional<Bytes> add;
};

struct TagRequest {
  std::string file;             // the MP4 changed in place
  std::vector<IlstEdit> edits;  // in command-line order
};

// Parses  -y|-g|-w|-A|-G|-a|-c|-s <value> ... , -P <picture> , -r <letters>  followed by the file.
// Reads the picture file. Throws ToolFailure with a usage hint on bad arguments.
TagRequest ParseTagRequest(int argc, char** argv);

// The item types that a letter of "-r" removes (A album, a artist, b tempo, c comment, d disk, D disks, g genre,
// G grouping, P pictures, s name, t track, T tracks, w writer, y year); empty for an unknown letter.
std::vector<FourCC> ItemsOfRemoveLetter(char letter);

// An item box holding one 'data' box of the given well-known type (1 UTF-8, 13 JPEG, 14 PNG, 27 BMP).
Bytes MakeDataItem(const FourCC& item_type, std::uint32_t data_type, const Bytes& value);

// The data type of a cover picture from its first bytes: 13 JPEG, 14 PNG, 27 BMP; nullopt for anything else.
std::optional<std::uint32_t> PictureDataType(const Bytes& picture);

}  // namespace mp4tags
