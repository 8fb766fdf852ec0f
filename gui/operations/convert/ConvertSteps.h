#pragma once
// The convert tab's job: one source into one output, by the first conversion the extensions and
// options select (3GPP, H.264 to AVI, AVI to MP4, then MP4 to MP4 with a new pixel aspect ratio or
// with hint tracks added or removed). Each tool writes the chosen output directly; the AVI route goes
// through a raw stream in the program folder that is deleted afterwards.

#include "operations/common/TabJob.h"
#include "operations/convert/ConvertRecord.h"

#include <QString>

namespace tessello {

enum class Conversion { kNone, kThreeGpp, kH264ToAvi, kAviToMp4, kPixelAspect, kAddHint, kRemoveHint };

// The lower-cased extension of a path's file name; a dot in a folder's name is no extension, and a
// name without a dot has none.
QString FileNameExtension(const QString& path);

// The first conversion that holds for the record's files and options.
Conversion ChooseConversion(const ConvertRecord& record);

// The file the conversion writes: the chosen output, with ".3gp" added for 3GPP unless it already
// ends so.
QString ConvertOutput(const ConvertRecord& record, Conversion conversion);

// The frame rate box takes a positive decimal ("25", "23.976"); the aspect-ratio boxes a whole
// number from 1 to 65535 (what an MP4 sample entry can hold).
bool IsFrameRate(const QString& text);
bool IsAspectSide(const QString& text);

// The raw stream the AVI route writes in the program folder: mp4box, given "video.h264" as the
// output of -aviraw video, names its stream "video_video.h264".
inline constexpr const char* kAviRawOutputName = "video.h264";
inline constexpr const char* kAviRawStreamName = "video_video.h264";

class ConvertJob final : public TabJob {
 public:
  explicit ConvertJob(ConvertRecord record);

  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

  const ConvertRecord& Record() const { return record_; }

 private:
  ConvertRecord record_;
  Conversion conversion_;
};

}  // namespace tessello
