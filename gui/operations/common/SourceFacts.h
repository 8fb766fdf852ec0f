#pragma once
// What a page learns about a file the user has just chosen, before any job: its duration, its chapters, the gap
// between its video and audio, its pixel aspect ratio, a join entry's report. The tools that answer run here, so
// that no page starts a tool itself.

#include <QString>
#include <QStringList>

#include <optional>

namespace tessello {

class JobContext;
class Session;
struct JoinFacts;

class SourceFacts {
 public:
  explicit SourceFacts(JobContext& context) : context_(context) {}

  // MediaInfo's display text for the duration ("1 min 5 s"); empty when it has none.
  QString DurationText(const QString& file) const;
  // Writes the file's chapter list to listPath (empty when it has none); false when it cannot be written.
  bool WriteChapterList(const QString& file, const QString& listPath) const;
  // Milliseconds between the first video and the first audio track; none when either has no duration.
  std::optional<qint64> VideoAudioGapMs(const QString& file) const;
  // The video's pixel aspect ratio as its first decimal number; empty when there is none.
  QString PixelAspectRatio(const QString& file) const;
  // What a join compares between its files (streams, their codecs, sizes, rates); none when MediaInfo
  // cannot read the file.
  std::optional<JoinFacts> JoinFactsOf(const QString& file) const;
  // The join list's entry at row becomes the current source, and its report comes back.
  QString JoinEntryReport(Session& session, int row) const;
  // Starts the subtitle editor, which runs on its own; the reason it could not start, or empty text.
  QString StartSubtitleEditor() const;

 private:
  JobContext& context_;
};

}  // namespace tessello
