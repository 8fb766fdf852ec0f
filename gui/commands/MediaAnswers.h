#pragma once
// The MediaInfo query templates and what the callers make of the answers.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessello {

// The MediaInfo queries the jobs send through Output: "--inform=" + section + ";" + field.
// MediaInfo answers with the field of every stream of the section, one after another on one line,
// then a line end. The per-stream templates end in a space, so that the values of several streams
// arrive apart ("2 3 ", not "23"; "1200 10000 ", not "1200010000"); the General section has one
// stream and its duration text holds spaces of its own, so those two stay as they are.
namespace MediaQuery {
inline constexpr const char* kGeneralDuration = "--inform=General;%Duration%";
inline constexpr const char* kGeneralDurationString1 = "--inform=General;%Duration/String1%";
inline constexpr const char* kVideoDuration = "--inform=Video;%Duration% ";
inline constexpr const char* kAudioDuration = "--inform=Audio;%Duration% ";
inline constexpr const char* kVideoId = "--inform=Video;%ID% ";
inline constexpr const char* kAudioId = "--inform=Audio;%ID% ";
inline constexpr const char* kTextId = "--inform=Text;%ID% ";
inline constexpr const char* kVideoFrameRate = "--inform=Video;%FrameRate% ";
inline constexpr const char* kVideoPixelAspectRatio = "--inform=Video;%PixelAspectRatio% ";
// What a join compares, in one query: a template of three sections (a line end between them, which
// the command text carries inside its quotes), each stream's fields on a line of their own after the
// stream's letter, separated by '|'.
inline constexpr const char* kJoinFacts =
    "--inform=General;G|%Format%|%TextCount%\\n\n"
    "Video;V|%Format%|%Format_Profile%|%Width%|%Height%|%PixelAspectRatio%|%FrameRate%\\n\n"
    "Audio;A|%Format%|%Format_Profile%|%SamplingRate%|%Channel(s)%\\n";
}  // namespace MediaQuery

// A join's facts about one file (kJoinFacts), as MediaInfo wrote the values.
struct JoinVideoFacts {
  QString format, profile, width, height, pixelAspectRatio, frameRate;
  bool operator==(const JoinVideoFacts&) const = default;
};
struct JoinAudioFacts {
  QString format, profile, samplingRate, channels;
  bool operator==(const JoinAudioFacts&) const = default;
};
struct JoinFacts {
  QString container;  // General's Format: "MPEG-4" for an MP4 file
  int textTracks = 0;
  QList<JoinVideoFacts> video;  // in stream order
  QList<JoinAudioFacts> audio;
  bool operator==(const JoinFacts&) const = default;
};

// The answer to kJoinFacts; nothing when it has no General line (no answer, a runner message, a file
// MediaInfo cannot read at all).
std::optional<JoinFacts> ReadJoinFacts(const QString& answer);

// The values of a per-stream answer, one per stream in stream order, split at white space (the
// line end included). An empty answer has no values.
QStringList StreamValues(const QString& answer);

// A duration answer as a whole number of milliseconds: the first stream's value. An empty answer,
// one of the runner's messages or an answer with any value that is not a whole number is no number.
std::optional<qint64> WholeMilliseconds(const QString& answer);

// An id answer as the streams' track ids, each a whole number (so tracks 2 to 12 come back as
// 2, 3, ... 12). An empty answer has no tracks; an answer with any value that is not a whole number
// (a runner message, say) is no id list at all, so that no tool is ever called with a word for a
// track id.
std::optional<QList<int>> TrackIds(const QString& answer);

// The first stream's value when every stream's value is a plain decimal number ("25.000", "1.333"),
// as MediaInfo wrote it; nothing when the answer holds no stream or anything else.
std::optional<QString> FirstDecimal(const QString& answer);

// The file the properties view reports on, given CurrentSource and the join list: an empty
// CurrentSource, or one that is in the join list, gives way to the join list's last entry (empty
// text for an empty list).
QString PropertiesSource(const QString& currentSource, const QStringList& joinList);

}  // namespace tessello
