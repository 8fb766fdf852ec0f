/*
 * Collects the raw frame times of a file's first video track and derives from them a millisecond
 * start list and a typical frame rate. ReadVideoTiming keeps pts in storage order. The other two
 * functions each sort their own copy, so that order is left intact for callers that need decode
 * order.
 */
#include "video_timing.h"

#include "av_helpers.h"
#include "media_file.h"
#include "tool_failure.h"

#include <algorithm>
#include <map>

namespace tools {
namespace {

std::vector<std::int64_t> Sorted(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace

VideoTiming ReadVideoTiming(const std::string& path, Progress& progress) {
  AvOptions options;
  options.Set("ignore_editlist", "1");
  InputFile input(path, nullptr, options.get());
  const int video = input.firstVideoStream();
  if (video < 0) throw ToolFailure("\"" + path + "\" has no video track");
  for (int i = 0; i < input.streamCount(); ++i) {
    // AVDISCARD_ALL makes the demuxer drop the other tracks' packets, so the loop below sees
    // almost only video.
    if (i != video) input.stream(i)->discard = AVDISCARD_ALL;
  }
  const AVStream* st = input.stream(video);
  VideoTiming timing;
  timing.time_base = st->time_base;
  timing.nominal_rate = st->avg_frame_rate;

  input.reportTo(progress);
  PacketPtr packet = NewPacket();
  while (input.read(packet.get())) {
    if (packet->stream_index == video) {
      if (packet->pts == AV_NOPTS_VALUE) throw ToolFailure("\"" + path + "\" has video frames without times");
      timing.pts.push_back(packet->pts);
    }
    av_packet_unref(packet.get());
  }
  if (timing.pts.empty()) throw ToolFailure("\"" + path + "\" has no video frames");
  return timing;
}

std::vector<double> PresentationTimesMs(const VideoTiming& timing) {
  const std::vector<std::int64_t> sorted = Sorted(timing.pts);
  std::vector<double> ms;
  ms.reserve(sorted.size());
  for (std::int64_t pts : sorted) {
    // With time base 1/90000 and a first pts of 0, a pts of 3003 gives 3003 * 1000 / 90000 =
    // 33.366667 ms.
    ms.push_back(static_cast<double>(pts - sorted.front()) * 1000.0 * timing.time_base.num / timing.time_base.den);
  }
  return ms;
}

double DominantFrameRate(const VideoTiming& timing) {
  const std::vector<std::int64_t> sorted = Sorted(timing.pts);
  std::map<std::int64_t, std::size_t> counts;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Only positive gaps are counted, since equal times would give a zero duration.
    if (sorted[i] > sorted[i - 1]) ++counts[sorted[i] - sorted[i - 1]];
  }
  if (counts.empty()) return timing.nominal_rate.num > 0 ? av_q2d(timing.nominal_rate) : 25.0;
  const auto most =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // On a tie, the smallest duration wins, because the map iterates in ascending order and
  // max_element keeps the first largest count. A most common gap of 1001 in 1/24000 gives 24000 /
  // 1001 ≈ 23.976.
  return static_cast<double>(timing.time_base.den) / (static_cast<double>(most->first) * timing.time_base.num);
}

}  // namespace tools
