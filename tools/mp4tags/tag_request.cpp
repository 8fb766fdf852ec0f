/*
 * Turns the mp4tags arguments into a TagRequest: the last argument is the file, and each
 * option-value pair before it becomes one IlstEdit, in order. ParseTagRequest sends -P to
 * PictureEdit, which reads the picture and checks its type. It sends -r to RemoveEdit, which maps
 * letters through ItemsOfRemoveLetter, and the text letters to TextEdit, which checks the UTF-8.
 * Every added item is built by MakeDataItem as an item box around one data box. Any bad argument
 * or unreadable picture throws ToolFailure, so a request is returned only when all its edits could
 * be built.
 */
#include "tag_request.h"

#include "special_files.h"
#include "tool_failure.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace mp4tags {
namespace {

const char kUsage[] =
    "usage: mp4tags -y|-g|-w|-A|-G|-a|-c|-s <value> <file>, mp4tags -P <picture> <file>, "
    "mp4tags -r <letters> <file>";

constexpr std::uint32_t kUtf8 = 1;

// Prefixes the byte 0xA9 to three letters, so Itunes("day") gives a four-character type.
FourCC Itunes(const char* three) { return FourCC("\xA9") + three; }

// The text item an option letter sets; empty when the letter sets no text.
FourCC TextItemOfLetter(char letter) {
  switch (letter) {
    case 'y':
      return Itunes("day");
    case 'g':
      return Itunes("gen");
    case 'w':
      return Itunes("wrt");
    case 'A':
      return Itunes("alb");
    case 'G':
      return Itunes("grp");
    case 'a':
      return Itunes("ART");
    case 'c':
      return Itunes("cmt");
    case 's':
      return Itunes("nam");
    default:
      return {};
  }
}

bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    // The lead byte sets how many continuation bytes follow; C0 and C1 are refused because they
    // could only start an overlong two-byte form, and leads above F4 are refused.
    if (c < 0x80)
      extra = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      extra = 1;
    else if ((c & 0xF0) == 0xE0)
      extra = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    // A sequence cut off by the end of the text fails: for "\xC3" alone, i is 0, extra is 1, and 1
    // >= 1.
    if (extra > 0 && i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

Bytes ReadPicture(const std::string& path) {
  const int fd = tools::OpenRegularFile(path, O_RDONLY, "the picture");
  Bytes data;
  // Reads 64 KiB at a time into a stack buffer until read returns 0, and retries reads interrupted
  // by a signal.
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // errno is saved first because close could overwrite it.
      const int err = errno;
      ::close(fd);
      throw tools::ToolFailure("cannot read the picture \"" + path + "\": " + std::strerror(err));
    }
    if (got == 0) break;
    data.insert(data.end(), chunk, chunk + got);
  }
  ::close(fd);
  return data;
}

IlstEdit TextEdit(char letter, const std::string& value) {
  const FourCC item = TextItemOfLetter(letter);
  if (!IsValidUtf8(value))
    throw tools::ToolFailure("the value given with -" + std::string(1, letter) + " is not valid UTF-8 text");
  IlstEdit edit;
  edit.remove = {item};
  if (letter == 'g') edit.remove.push_back("gnre");  // a numbered genre would shadow the text one
  // An empty value leaves only the removal, so -s "" deletes the name.
  if (!value.empty()) edit.add = MakeDataItem(item, kUtf8, Bytes(value.begin(), value.end()));
  return edit;
}

IlstEdit PictureEdit(const std::string& path) {
  Bytes picture = ReadPicture(path);
  const auto type = PictureDataType(picture);
  if (!type) throw tools::ToolFailure("the picture \"" + path + "\" is not a JPEG, PNG or BMP file");
  IlstEdit edit;
  // Every existing cover is removed, so the new picture becomes the only one.
  edit.remove = {"covr"};
  edit.add = MakeDataItem("covr", *type, picture);
  return edit;
}

IlstEdit RemoveEdit(const std::string& letters) {
  if (letters.empty()) throw tools::ToolFailure("-r needs the letters of the tags to remove");
  IlstEdit edit;
  for (char letter : letters) {
    const auto items = ItemsOfRemoveLetter(letter);
    if (items.empty()) throw tools::ToolFailure("unknown tag letter '" + std::string(1, letter) + "' after -r");
    // Types accumulate across letters; -r gd removes the genre text, gnre and disk.
    edit.remove.insert(edit.remove.end(), items.begin(), items.end());
  }
  return edit;
}

}  // namespace

std::vector<FourCC> ItemsOfRemoveLetter(char letter) {
  switch (letter) {
    case 'A':
      return {Itunes("alb")};
    case 'a':
      return {Itunes("ART")};
    case 'b':
      return {"tmpo"};
    case 'c':
      return {Itunes("cmt")};
    case 'd':
    case 'D':
      return {"disk"};
    case 'g':
      return {Itunes("gen"), "gnre"};
    case 'G':
      return {Itunes("grp")};
    case 'P':
      return {"covr"};
    case 's':
      return {Itunes("nam")};
    case 't':
    case 'T':
      return {"trkn"};
    case 'w':
      return {Itunes("wrt")};
    case 'y':
      return {Itunes("day")};
    default:
      return {};
  }
}

Bytes MakeDataItem(const FourCC& item_type, std::uint32_t data_type, const Bytes& value) {
  Bytes data_payload;
  AppendU32(data_payload, data_type);  // version 0 and the 24-bit type
  AppendU32(data_payload, 0);          // locale: any
  AppendBytes(data_payload, value);
  return MakeBox(item_type, MakeBox("data", data_payload));
}

std::optional<std::uint32_t> PictureDataType(const Bytes& picture) {
  if (picture.size() >= 3 && picture[0] == 0xFF && picture[1] == 0xD8 && picture[2] == 0xFF) return 13;
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (picture.size() >= 8 && std::memcmp(picture.data(), kPng, 8) == 0) return 14;
  // A BMP needs at least its 14-byte file header besides the BM mark.
  if (picture.size() >= 14 && picture[0] == 'B' && picture[1] == 'M') return 27;
  return std::nullopt;
}

TagRequest ParseTagRequest(int argc, char** argv) {
  // At least one option, its value and the file are needed.
  if (argc < 4) throw tools::ToolFailure(kUsage);
  TagRequest request;
  request.file = argv[argc - 1];
  for (int i = 1; i < argc - 1; i += 2) {
    const std::string option = argv[i];
    // The check on i + 1 rejects an option whose value would be the file: with "-s x -y f", argc
    // is 5, and at i = 3 the test 4 >= 4 throws.
    if (option.size() != 2 || option[0] != '-' || i + 1 >= argc - 1) throw tools::ToolFailure(kUsage);
    const std::string value = argv[i + 1];
    const char letter = option[1];
    // P and r are tested first; every other letter must name a text item.
    if (letter == 'P')
      request.edits.push_back(PictureEdit(value));
    else if (letter == 'r')
      request.edits.push_back(RemoveEdit(value));
    else if (!TextItemOfLetter(letter).empty())
      request.edits.push_back(TextEdit(letter, value));
    else
      throw tools::ToolFailure("unknown option " + option + "; " + kUsage);
  }
  return request;
}

}  // namespace mp4tags
