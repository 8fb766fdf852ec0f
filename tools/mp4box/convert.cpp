// Conversions of a whole MP4 by stream copy: pixel aspect ratio, RTP hint tracks, 3GPP.
#include <algorithm>

#include "av_helpers.h"
#include "file_names.h"
#include "media_file.h"
#include "operations.h"
#include "packet_sources.h"
#include "tool_failure.h"

namespace {

struct AspectRequest {
  int trackId = 0;
  AVRational ratio{0, 1};
};

AspectRequest parseAspect(const std::string& text) {
  size_t equals = text.find('=');
  size_t colon = text.find(':', equals == std::string::npos ? 0 : equals);
  if (equals == std::string::npos || colon == std::string::npos)
    throw tools::ToolFailure("-par: \"" + text + "\" is not <track>=<width>:<height>");
  AspectRequest request;
  request.trackId = parseTrackId(text.substr(0, equals), "-par");
  std::string ratio = text.substr(equals + 1);
  // Each side a whole number from 1 to 65535, digits only.
  auto side = [&](const std::string& digits) {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(digits) == 0 || std::stoi(digits) > 65535)
      throw tools::ToolFailure("-par: \"" + ratio + "\" is not <width>:<height>");
    return std::stoi(digits);
  };
  const size_t split = ratio.find(':');
  if (split == std::string::npos) throw tools::ToolFailure("-par: \"" + ratio + "\" is not <width>:<height>");
  const int w = side(ratio.substr(0, split)), h = side(ratio.substr(split + 1));
  request.ratio = AVRational{w, h};
  return request;
}

}  // namespace

void convert(const std::string& source, const ConvertRequest& request, const std::string& output) {
  tools::InputFile input(source);
  std::vector<int> tracks = mediaTracks(input);
  if (tracks.empty()) throw tools::ToolFailure("\"" + source + "\" holds no audio, video or text track");
  DemuxSource copy(input, tracks, true);

  int aspectTrack = -1;
  AVRational ratio{0, 1};
  if (request.par) {
    AspectRequest aspect = parseAspect(*request.par);
    aspectTrack = input.findTrack(aspect.trackId, "-par");
    ratio = aspect.ratio;
    const AVCodecParameters* par = input.stream(aspectTrack)->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_VIDEO)
      throw tools::ToolFailure("-par: track " + std::to_string(aspect.trackId) + " is not a video track");
    if (par->codec_id == AV_CODEC_ID_H264) {
      // The aspect ratio lives in the sequence parameter set too; players read it from there first.
      tools::AvOptions options;
      options.Set("sample_aspect_ratio", std::to_string(ratio.num) + "/" + std::to_string(ratio.den));
      copy.setFilter(aspectTrack, "h264_metadata", options.get());
    }
  }

  tools::OutputFile out(output, request.threeGpp ? "3gp" : muxerFor(output));
  copy.addStreams(out);
  if (aspectTrack >= 0) {
    // Stream order in the output follows `tracks`.
    int outIndex = static_cast<int>(std::find(tracks.begin(), tracks.end(), aspectTrack) - tracks.begin());
    AVStream* st = out.ctx()->streams[outIndex];
    st->sample_aspect_ratio = ratio;
    st->codecpar->sample_aspect_ratio = ratio;
  }
  // A 3GPP file is made for phones: it carries the media, not the file's tags (title, artist, cover, ...).
  if (!request.threeGpp) av_dict_copy(&out.ctx()->metadata, input.ctx()->metadata, 0);
  out.copyChapters(input.ctx());
  tools::AvOptions muxerOptions;
  if (request.hint) muxerOptions.Set("movflags", "rtphint");
  keepTrackIds(out, muxerOptions);
  out.start(muxerOptions.get());
  tools::Progress progress(request.hint ? "Hinting" : "Writing");
  copy.reportTo(progress);
  writeMerged(out, {&copy});
  out.commit();
  progress.Finish();
}
