#include "moov_editor.h"

#include "tool_failure.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace mp4tags {
namespace {

// A container opened for editing: the bytes before its children (e.g. the version of a full box) and the
// children, each kept as its raw bytes.
struct Container {
  Bytes prefix;
  std::vector<std::pair<FourCC, Bytes>> children;

  Bytes* Find(const FourCC& type) {
    for (auto& child : children) {
      if (child.first == type) return &child.second;
    }
    return nullptr;
  }
  Bytes Serialize(std::string_view type) const {
    Bytes payload = prefix;
    for (const auto& child : children) AppendBytes(payload, child.second);
    return MakeBox(type, payload);
  }
};

// Opens `box` (whole box bytes); `prefix_size` bytes of its payload come before the children.
Container Open(const Bytes& box, std::uint64_t prefix_size) {
  const auto self = ParseBoxes(box, 0, box.size());
  if (self.size() != 1 || self[0].size < self[0].header_size + prefix_size) {
    throw tools::ToolFailure("the metadata boxes of the file are damaged");
  }
  Container c;
  const std::uint64_t first = self[0].payload_offset();
  c.prefix.assign(box.begin() + static_cast<std::ptrdiff_t>(first),
                  box.begin() + static_cast<std::ptrdiff_t>(first + prefix_size));
  for (const BoxSpan& child : ParseBoxes(box, first + prefix_size, box.size())) {
    c.children.emplace_back(child.type, Bytes(box.begin() + static_cast<std::ptrdiff_t>(child.offset),
                                              box.begin() + static_cast<std::ptrdiff_t>(child.end())));
  }
  return c;
}

// A 'meta' box is a full box (4 bytes of version and flags before its children) in MP4 files, but a plain
// container in some QuickTime writers. The payload tells which: a plain container starts with a child box (a
// size that fits, then a printable type), a full box with version and flags, whose next bytes (the size of
// the first child) are not a printable type.
std::uint64_t MetaPrefixSize(const Bytes& meta) {
  const auto self = ParseBoxes(meta, 0, meta.size());
  const std::uint64_t payload = self.at(0).payload_offset();
  const std::uint64_t room = meta.size() - payload;
  if (room < 8) return room < 4 ? 0 : 4;
  const std::uint32_t first_size = ReadU32(meta.data() + payload);
  const bool printable_type = std::all_of(meta.begin() + static_cast<std::ptrdiff_t>(payload + 4),
                                          meta.begin() + static_cast<std::ptrdiff_t>(payload + 8),
                                          [](std::uint8_t c) { return (c >= 0x20 && c <= 0x7E) || c == 0xA9; });
  return first_size >= 8 && first_size <= room && printable_type ? 0 : 4;
}

Bytes MetadataHandler() {
  Bytes payload;
  AppendU32(payload, 0);  // version, flags
  AppendU32(payload, 0);  // pre-defined
  payload.insert(payload.end(), {'m', 'd', 'i', 'r', 'a', 'p', 'p', 'l'});
  AppendU32(payload, 0);
  AppendU32(payload, 0);
  payload.push_back(0);  // empty name
  return MakeBox("hdlr", payload);
}

// Returns false when the edits change nothing (e.g. removing kinds the file does not have).
bool ApplyToItems(Container& ilst, const std::vector<IlstEdit>& edits) {
  bool changed = false;
  for (const IlstEdit& edit : edits) {
    changed |= std::erase_if(ilst.children, [&](const auto& item) {
                 return std::find(edit.remove.begin(), edit.remove.end(), item.first) != edit.remove.end();
               }) > 0;
    if (edit.add) {
      const auto item = ParseBoxes(*edit.add, 0, edit.add->size());
      ilst.children.emplace_back(item.at(0).type, *edit.add);
      changed = true;
    }
  }
  return changed;
}

// The new 'meta' box; nullopt when the edits change nothing.
std::optional<Bytes> EditMeta(const Bytes* old_meta, const std::vector<IlstEdit>& edits) {
  Container meta;
  if (old_meta != nullptr) meta = Open(*old_meta, MetaPrefixSize(*old_meta));
  // Written back as the full box that MP4 readers (MediaInfo among them) expect; version 0, no flags.
  if (meta.prefix.empty()) meta.prefix = Bytes(4, 0);
  if (meta.Find("hdlr") == nullptr) meta.children.insert(meta.children.begin(), {"hdlr", MetadataHandler()});
  Bytes* old_ilst = meta.Find("ilst");
  Container ilst = old_ilst != nullptr ? Open(*old_ilst, 0) : Container{};
  if (!ApplyToItems(ilst, edits)) return std::nullopt;
  if (old_ilst != nullptr)
    *old_ilst = ilst.Serialize("ilst");
  else
    meta.children.emplace_back("ilst", ilst.Serialize("ilst"));
  return meta.Serialize("meta");
}

}  // namespace

Bytes EditMovieBox(const Bytes& moov_bytes, const std::vector<IlstEdit>& edits) {
  Container moov = Open(moov_bytes, 0);
  Bytes* old_udta = moov.Find("udta");
  Container udta = old_udta != nullptr ? Open(*old_udta, 0) : Container{};
  Bytes* old_meta = udta.Find("meta");
  std::optional<Bytes> meta = EditMeta(old_meta, edits);
  if (!meta) return moov_bytes;
  if (old_meta != nullptr)
    *old_meta = std::move(*meta);
  else
    udta.children.emplace_back("meta", std::move(*meta));
  if (old_udta != nullptr)
    *old_udta = udta.Serialize("udta");
  else
    moov.children.emplace_back("udta", udta.Serialize("udta"));
  return moov.Serialize("moov");
}

}  // namespace mp4tags
