#pragma once
// What the extract tab's job needs, read from the page once when Start is pressed.

#include <QString>

#include <array>

namespace tessello {

// The extract options Check2(0) to Check2(8), by their index.
enum ExtractOption : int {
  kTextSrt = 0,
  kTextTtxt = 1,
  kChapters = 2,
  kAudioMp4 = 3,
  kAudioRaw = 4,
  kTimecodes = 5,
  kVideoMp4 = 6,
  kVideoAvi = 7,
  kVideoRaw = 8,
};
inline constexpr int kExtractOptionCount = 9;

// Option1(0) removes the video, Option1(1) the audio; at most one of them.
enum class RemoveChoice { kNone, kVideo, kAudio };

struct ExtractRecord {
  QString source;        // Tex1
  QString outputFolder;  // Text13, no trailing separator
  RemoveChoice remove = RemoveChoice::kNone;
  std::array<bool, kExtractOptionCount> extract{};

  bool Has(ExtractOption option) const { return extract[static_cast<size_t>(option)]; }
};

}  // namespace tessello
