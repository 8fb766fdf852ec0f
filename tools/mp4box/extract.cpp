// Taking tracks out of a file, or a file without some of its tracks, by stream copy.
#include <algorithm>

#include "av_helpers.h"
#include "file_names.h"
#include "media_file.h"
#include "operations.h"
#include "packet_sources.h"
#include "tool_failure.h"

namespace {

// How copyTracks writes its output.
struct CopyOptions {
  bool withChapters = false;          // carry the chapters and file tags over
  bool keepIds = false;               // the tracks keep their track ids
  const char* videoFilter = nullptr;  // bitstream filter for the video tracks
  std::string videoFilterOptions;     // "key=value:key=value"
  bool frameClock = false;            // video time base of one frame (AVI)
  std::string muxerOptions;           // "key=value:key=value"
  const char* phase = "Exporting";    // what the progress records call the copy
};

// Copies `tracks` of `input` into a new `output` in the given format and renames it into place.
void copyTracks(tools::InputFile& input, const std::vector<int>& tracks, const std::string& output, const char* format,
                const CopyOptions& how = {}) {
  tools::OutputFile out(output, format);
  DemuxSource source(input, tracks, how.keepIds);
  if (how.videoFilter) {
    for (int index : tracks) {
      if (input.stream(index)->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
      tools::AvOptions options;
      options.Parse(how.videoFilterOptions);
      source.setFilter(index, how.videoFilter, options.get());
    }
  }
  source.addStreams(out);
  if (how.frameClock) {
    // AVI counts time in frames: its clock must tick once per frame.
    for (unsigned i = 0; i < out.ctx()->nb_streams; ++i) {
      AVStream* st = out.ctx()->streams[i];
      AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
      if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && rate.num > 0 && rate.den > 0)
        st->time_base = av_inv_q(rate);
    }
  }
  if (how.withChapters) {
    av_dict_copy(&out.ctx()->metadata, input.ctx()->metadata, 0);
    out.copyChapters(input.ctx());
  }
  tools::AvOptions muxerOptions;
  muxerOptions.Parse(how.muxerOptions);
  if (how.keepIds) keepTrackIds(out, muxerOptions);
  out.start(muxerOptions.get());
  tools::Progress progress(how.phase);
  source.reportTo(progress);
  writeMerged(out, {&source});
  out.commit();
  progress.Finish();
}

// Elementary-stream writer and file extension for a codec.
struct RawFormat {
  const char* muxer;
  const char* extension;
};

RawFormat rawFormatFor(AVCodecID codec) {
  switch (codec) {
    case AV_CODEC_ID_H264:
      return {"h264", "h264"};
    case AV_CODEC_ID_HEVC:
      return {"hevc", "hevc"};
    case AV_CODEC_ID_MPEG4:
      return {"m4v", "cmp"};
    case AV_CODEC_ID_AAC:
      return {"adts", "aac"};
    case AV_CODEC_ID_MP3:
      return {"mp3", "mp3"};
    case AV_CODEC_ID_MP2:
      return {"mp2", "mp2"};
    case AV_CODEC_ID_AC3:
      return {"ac3", "ac3"};
    case AV_CODEC_ID_EAC3:
      return {"eac3", "ec3"};
    case AV_CODEC_ID_AMR_NB:
      return {"amr", "amr"};
    default:
      throw tools::ToolFailure(std::string("cannot write a raw ") + avcodec_get_name(codec) + " stream");
  }
}

void writeRaw(tools::InputFile& input, int index, const std::string& output) {
  const AVCodecParameters* par = input.stream(index)->codecpar;
  RawFormat format = rawFormatFor(par->codec_id);
  CopyOptions how;
  // A raw MP3 stream carries no tags of its own.
  if (par->codec_id == AV_CODEC_ID_MP3) how.muxerOptions = "id3v2_version=0:write_xing=0";
  // An MPEG-4 Visual stream keeps its headers in the container; a raw stream must carry them itself.
  if (par->codec_id == AV_CODEC_ID_MPEG4 && par->extradata_size > 0) {
    how.videoFilter = "dump_extra";
    how.videoFilterOptions = "freq=keyframe";
  }
  copyTracks(input, {index}, output, format.muxer, how);
}

}  // namespace

void removeTracks(const std::string& source, const std::vector<std::string>& ids, const std::string& output) {
  tools::InputFile input(source);
  std::vector<int> removed;
  for (const std::string& id : ids) removed.push_back(input.findTrack(parseTrackId(id, "-rem"), "-rem"));
  std::vector<int> kept;
  for (int index : mediaTracks(input))
    if (std::find(removed.begin(), removed.end(), index) == removed.end()) kept.push_back(index);
  if (kept.empty()) throw tools::ToolFailure("-rem: no track of \"" + source + "\" would be left");
  CopyOptions how;
  how.withChapters = true;
  how.keepIds = true;
  how.phase = "Removing";
  copyTracks(input, kept, output, muxerFor(output), how);
}

void singleTrack(const std::string& source, const std::string& id, const std::string& outputBase) {
  tools::InputFile input(source);
  int index = input.findTrack(parseTrackId(id, "-single"), "-single");
  copyTracks(input, {index}, outputBase + ".mp4", "mp4");
}

void aviTrack(const std::string& source, const std::string& id, const std::string& outputBase) {
  tools::InputFile input(source);
  int index = input.findTrack(parseTrackId(id, "-avi"), "-avi");
  const AVCodecParameters* par = input.stream(index)->codecpar;
  if (par->codec_type != AVMEDIA_TYPE_VIDEO) throw tools::ToolFailure("-avi: track " + id + " is not a video track");
  CopyOptions how;
  how.frameClock = true;
  // AVI carries H.264 in start-code form.
  if (par->codec_id == AV_CODEC_ID_H264 && par->extradata_size > 0 && par->extradata[0] == 1)
    how.videoFilter = "h264_mp4toannexb";
  copyTracks(input, {index}, outputBase + ".avi", "avi", how);
}

void rawTrack(const std::string& source, const std::string& id, const std::string& nameBase) {
  int trackId = parseTrackId(id, "-raw");
  tools::InputFile input(source);
  int index = input.findTrack(trackId, "-raw");
  std::string base = nameBase + "_track" + std::to_string(trackId);
  if (input.stream(index)->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
    return exportText(source, id, base + ".ttxt", true);
  writeRaw(input, index, base + "." + rawFormatFor(input.stream(index)->codecpar->codec_id).extension);
}

void aviRawTrack(const std::string& source, const std::string& kind, const std::string& output) {
  AVMediaType type;
  if (kind == "video")
    type = AVMEDIA_TYPE_VIDEO;
  else if (kind == "audio")
    type = AVMEDIA_TYPE_AUDIO;
  else
    throw tools::ToolFailure("-aviraw: \"" + kind + "\" is neither video nor audio");
  tools::InputFile input(source);
  int index = av_find_best_stream(input.ctx(), type, -1, -1, nullptr, 0);
  if (index < 0) throw tools::ToolFailure("-aviraw: \"" + source + "\" has no " + kind + " stream");
  // MP4Box puts the stream kind into the name: video.h264 becomes video_video.h264.
  std::string stem = pathStem(output);
  std::string name = stem + "_" + kind + output.substr(stem.size());
  writeRaw(input, index, name);
}
