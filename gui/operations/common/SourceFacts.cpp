/*
 * Answers each question about a chosen file by running a media query or tool through the context's
 * runner and reading its answer, so pages get plain values or optionals. Each method takes the
 * runner from the JobContext at call time, and SourceFacts holds nothing else.
 */
#include "operations/common/SourceFacts.h"

#include "commands/ChapterReport.h"
#include "commands/MediaAnswers.h"
#include "commands/MediaProperties.h"
#include "commands/ToolCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "runner/Runner.h"
#include "services/UiText.h"

#include <cstdlib>

namespace tessello {

QString SourceFacts::DurationText(const QString& file) const {
  // Trimmed so that a line end or spaces around the tool's answer do not count as text; an answer
  // of only whitespace becomes empty.
  return context_.runner().Output(QString::fromLatin1(MediaQuery::kGeneralDurationString1), file).trimmed();
}

bool SourceFacts::WriteChapterList(const QString& file, const QString& listPath) const {
  return WriteChapterListOf(context_.runner(), file, listPath);
}

std::optional<qint64> SourceFacts::VideoAudioGapMs(const QString& file) const {
  Runner& runner = context_.runner();
  const std::optional<qint64> video =
      WholeMilliseconds(runner.Output(QString::fromLatin1(MediaQuery::kVideoDuration), file));
  const std::optional<qint64> audio =
      WholeMilliseconds(runner.Output(QString::fromLatin1(MediaQuery::kAudioDuration), file));
  // If either duration cannot be read, there is no gap rather than a gap against zero. The
  // absolute value ignores which track is longer: video 65000 and audio 64960 both give 40.
  if (!video || !audio) return std::nullopt;
  return std::llabs(*video - *audio);
}

QString SourceFacts::PixelAspectRatio(const QString& file) const {
  const QString answer = context_.runner().Output(QLatin1String(MediaQuery::kVideoPixelAspectRatio), file);
  // An answer with no decimal number in it gives empty text.
  return FirstDecimal(answer).value_or(QString());
}

std::optional<JoinFacts> SourceFacts::JoinFactsOf(const QString& file) const {
  return ReadJoinFacts(context_.runner().Output(QString::fromLatin1(MediaQuery::kJoinFacts), file));
}

QString SourceFacts::JoinEntryReport(Session& session, int row) const {
  return WJSX(context_.runner(), session.CurrentSource, session.JoinFiles(), row);
}

QString SourceFacts::StartSubtitleEditor() const {
  Runner& runner = context_.runner();
  const ToolCommands tools(runner.Profile(), runner.AppDir());
  // A nonzero return from StartTool means the editor started and gives empty text. Zero gives the
  // tool's path and the runner's last start error.
  if (runner.StartTool(tools.SubResync(), kWindowNormal) != 0) return QString();
  return UiText::tr("无法启动字幕编辑器：") + tools.SubResync() + QStringLiteral("\n") + runner.LastStartError();
}

}  // namespace tessello
