/*
 * Test runner that starts nothing: every Runner call appends a RunnerCall to calls_, and answers
 * come from tables the test fills. StartTool hands out ids counting up from nextProcessId_ and
 * maps each to its command text in started_. Shellabc and WhenEnded turn an id back into a
 * ToolExit through ExitOf using that map. RunCaptured and Output answer from answers_, falling
 * back to defaultAnswer_. BeginMove and BeginCopy are recorded and, only when
 * SetPerformFileOperations(true) was called, also done at once on the real file system.
 */
#include "runner/RecordingRunner.h"

#include "runner/CommandTexts.h"
#include "runner/TextHelpers.h"
#include "xcopy/XcopyPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <filesystem>
#include <utility>

namespace tessello {

RecordingRunner::RecordingRunner(QString app, PlatformProfile profile) : Runner(std::move(app), std::move(profile)) {}

RecordingRunner::RecordingRunner(ProgramFolders folders, PlatformProfile profile)
    : Runner(std::move(folders), std::move(profile)) {}

void RecordingRunner::SetCapturedAnswer(const QString& commandText, const QString& answer) {
  answers_.insert(commandText, answer);
}

void RecordingRunner::SetOutputAnswer(const QString& queryTemplate, const QString& file, const QString& answer) {
  // The key is built with the same MediaInfoQueryCommand call that Output makes, so
  // Output(queryTemplate, file) finds this answer under the identical text.
  SetCapturedAnswer(MediaInfoQueryCommand(Profile(), AppDir(), queryTemplate, file), answer);
}

void RecordingRunner::SetDefaultAnswer(const QString& answer) { defaultAnswer_ = answer; }

void RecordingRunner::CreateFileOnStart(const QString& commandText, const QString& path, const QByteArray& content) {
  // Several files may be queued for one command text; they are written in the order added, each
  // time that text is started.
  filesOnStart_[commandText].append({path, content});
}

void RecordingRunner::SetStartHook(std::function<void(const QString&)> hook) { startHook_ = std::move(hook); }

void RecordingRunner::SetToolExit(const QString& commandText, const ToolExit& exit) {
  exits_.insert(commandText, exit);
}

void RecordingRunner::SetToolExitWhenContains(const QString& fragment, const ToolExit& exit) {
  fragmentExits_.append({fragment, exit});
}

void RecordingRunner::SetStartFailure(const QString& commandText, const QString& reason) {
  startFailures_.insert(commandText, reason);
}

void RecordingRunner::SetCaptureHook(std::function<void(const QString&)> hook) { captureHook_ = std::move(hook); }

void RecordingRunner::SetPerformFileOperations(bool perform) { performFileOperations_ = perform; }

QStringList RecordingRunner::CommandTexts() const {
  // Qkg records its input rather than a command, and Shellabc and UpdateConsoleStyle record no
  // text, so these three are left out.
  QStringList texts;
  for (const RunnerCall& call : calls_) {
    if (call.operation != QLatin1String("Shellabc") && call.operation != QLatin1String("Qkg") &&
        call.operation != QLatin1String("UpdateConsoleStyle")) {
      texts << call.text;
    }
  }
  return texts;
}

QStringList RecordingRunner::Operations() const {
  QStringList names;
  for (const RunnerCall& call : calls_) names << call.operation;
  return names;
}

QString RecordingRunner::Answer(const QString& commandText) const {
  return answers_.value(commandText, defaultAnswer_);
}

void RecordingRunner::UpdateConsoleStyle(int checkBoxValue) {
  calls_.append({QStringLiteral("UpdateConsoleStyle"), {}, {}, 0, checkBoxValue});
  Runner::UpdateConsoleStyle(checkBoxValue);
}

qint64 RecordingRunner::StartTool(const QString& commandText, int windowStyle) {
  // A failing start records id 0, takes no id from the counter, writes no files and does not call
  // the start hook.
  if (startFailures_.contains(commandText)) {
    lastStartError_ = startFailures_.value(commandText);
    calls_.append({QStringLiteral("StartTool"), commandText, {commandText}, 0, windowStyle});
    return 0;
  }
  lastStartError_.clear();
  // Ids start at 1000: two successful starts get 1000 and 1001, even with a failed start between
  // them.
  const qint64 pid = nextProcessId_++;
  started_.insert(pid, commandText);
  calls_.append({QStringLiteral("StartTool"), commandText, {commandText}, pid, windowStyle});
  // An unknown command text yields an empty list. The parent folder is made first; a file that
  // cannot be opened is skipped without error.
  for (const auto& [path, content] : filesOnStart_.value(commandText)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
  }
  if (startHook_) startHook_(commandText);
  return pid;
}

ToolExit RecordingRunner::Shellabc(qint64 processId) {
  calls_.append({QStringLiteral("Shellabc"), {}, {}, processId, -1});
  return ExitOf(processId);
}

void RecordingRunner::WhenEnded(qint64 processId, QObject* context, std::function<void(const ToolExit&)> ended) {
  // ExitOf runs when WhenEnded is called, not when the timer fires, so a SetToolExit made after
  // this call does not change what is told.
  QTimer::singleShot(0, context, [ended = std::move(ended), exit = ExitOf(processId)] { ended(exit); });
}

ToolExit RecordingRunner::ExitOf(qint64 processId) const {
  const QString text = started_.value(processId);
  // An exact command text wins over fragments; among fragments the first one added that the text
  // contains wins; otherwise a default ToolExit.
  if (const auto exact = exits_.constFind(text); exact != exits_.cend()) return *exact;
  for (const auto& [fragment, exit] : fragmentExits_) {
    if (text.contains(fragment)) return exit;
  }
  return {};
}

QString RecordingRunner::RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) {
  calls_.append(
      {QStringLiteral("RunCaptured"), commandText, {commandText, QString::number(timeoutSeconds)}, 0, chunkSize});
  // The hook runs before the lookup, so a hook that calls SetCapturedAnswer for this text changes
  // this very answer.
  if (captureHook_) captureHook_(commandText);
  return Answer(commandText);
}

QString RecordingRunner::Output(const QString& queryTemplate, const QString& file) {
  const QString text = MediaInfoQueryCommand(Profile(), AppDir(), queryTemplate, file);
  calls_.append({QStringLiteral("Output"), text, {queryTemplate, file}, 0, 256});
  return Answer(text);
}

FileStepStart RecordingRunner::BeginMove(const QString& destination, const QString& source) {
  const QString text = XcopyCommand(Profile(), AppDir(), source, destination);
  calls_.append({QStringLiteral("MoveWithXcopy"), text, {destination, source}, 0, kWindowHidden});
  // The call is recorded whether or not it is performed; the exit comes from exits_ under the
  // xcopy text, default when unset.
  if (!performFileOperations_) return {0, exits_.value(text)};
  namespace fs = std::filesystem;
  const xcopy::Plan plan = xcopy::PlanCopies(source.toStdString(), destination.toStdString());
  for (const xcopy::Copy& copy : plan.copies) {
    std::error_code error;
    // A destination that is the source file itself is skipped, so the removal below never deletes
    // the only copy.
    if (fs::exists(copy.to, error) && fs::equivalent(copy.from, copy.to, error)) continue;
    // A copy that fails leaves its source in place and moves on to the next planned copy.
    if (!fs::copy_file(copy.from, copy.to, fs::copy_options::overwrite_existing, error)) continue;
    if (xcopy::SameContent(copy.from, copy.to)) fs::remove(copy.from, error);  // only a whole copy frees its source
  }
  return {0, exits_.value(text)};
}

FileStepStart RecordingRunner::BeginCopy(const QString& source, const QString& destination) {
  const QString line = BatchCopyLine(Profile(), source, destination);
  calls_.append({QStringLiteral("CopyViaBatch"), line, {source, destination}, 0, kWindowHidden});
  if (!performFileOperations_) return {0, exits_.value(line)};
  // Through a temporary name, as the real file.bat does: a copy onto the source itself, or one that
  // fails, loses nothing.
  const QString part = destination + QStringLiteral(".tessello-copy");
  // Any leftover temporary copy is removed first, because QFile::copy does not overwrite an
  // existing file.
  QFile::remove(part);
  if (!QFile::copy(source, part)) return {0, {1, QStringLiteral("cp: cannot copy ") + source}};
  // QFile::rename does not replace an existing file. For a copy onto itself, the temporary copy is
  // made, the source is removed, and the rename puts the content back under the same name.
  QFile::remove(destination);
  if (!QFile::rename(part, destination)) {
    QFile::remove(part);
    return {0, {1, QStringLiteral("mv: cannot move to ") + destination}};
  }
  return {0, exits_.value(line)};
}

QString RecordingRunner::Qkg(const QString& text) {
  // Unlike the real runner, no scratch file is written: the first field is taken from the text
  // itself.
  calls_.append({QStringLiteral("Qkg"), text, {text}, 0, -1});
  return FirstField(text);
}

}  // namespace tessello
