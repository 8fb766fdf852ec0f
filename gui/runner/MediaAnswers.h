#pragma once
// The MediaInfo query templates and what the callers make of the answers.

#include <QString>
#include <QStringList>

#include <optional>

// The MediaInfo queries the jobs send through Output: "--inform=" + section +
// ";" + field. MediaInfo answers with the field of every stream of the section,
// one after another on one line, then a line end.
namespace MediaQuery {
inline constexpr const char* kGeneralDuration = "--inform=General;%Duration%";
inline constexpr const char* kGeneralDurationString1 = "--inform=General;%Duration/String1%";
inline constexpr const char* kVideoDuration = "--inform=Video;%Duration%";
inline constexpr const char* kAudioDuration = "--inform=Audio;%Duration%";
inline constexpr const char* kVideoId = "--inform=Video;%ID%";
inline constexpr const char* kAudioId = "--inform=Audio;%ID%";
inline constexpr const char* kTextId = "--inform=Text;%ID%";
inline constexpr const char* kVideoFrameRate = "--inform=Video;%FrameRate%";
inline constexpr const char* kVideoPixelAspectRatio = "--inform=Video;%PixelAspectRatio%";
}  // namespace MediaQuery

// A duration answer as a whole number of milliseconds. White space around the
// digits (the line end included) is ignored; anything else, an empty answer or
// one of the runner's messages among them, is no number.
std::optional<qint64> WholeMilliseconds(const QString& answer);

// An id answer (as Qkg leaves it) as its track ids: one digit each, no
// separators, so "23" stands for tracks 2 and 3. White space is ignored; an
// empty answer has no tracks. An answer with anything but digits (a runner
// message, say) is no id list at all, so that no tool is ever called with a
// letter for a track id.
std::optional<QStringList> TrackIds(const QString& answer);

// The file the properties view reports on, given CurrentSource and the join
// list: an empty CurrentSource, or one that is in the join list, gives way to
// the join list's last entry (empty text for an empty list).
QString PropertiesSource(const QString& currentSource, const QStringList& joinList);
