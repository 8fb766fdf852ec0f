#include "operations/join/JoinSteps.h"

#include "commands/MediaAnswers.h"
#include "commands/Mp4BoxCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace tessello {

namespace {

// The longest command line CreateProcess accepts.
constexpr qsizetype kLongestCommand = 32767;

bool Exists(const QString& path) { return StampOf(path).has_value(); }

// A scratch file left by an earlier run must never pass for this step's result.
void RemoveStale(const QString& scratch) {
  QFile::remove(scratch);
  if (Exists(scratch)) throw JobFailed(UiText::tr("无法删除上次留下的临时文件“%1”，本次任务已停止。").arg(scratch));
}

// The list cut into the files each command adds: as many as fit, and always at least one more file.
// Every command after the first also names the output so far, and writes the scratch file.
QList<QStringList> Parts(const Mp4BoxCommands& box, CatMode mode, const QStringList& files, const QString& output,
                         const QString& scratch) {
  QList<QStringList> parts;
  for (qsizetype next = 0; next < files.size();) {
    const bool first = parts.isEmpty();
    QStringList command = first ? QStringList{files[next++]} : QStringList{output};
    QStringList added = first ? command : QStringList{};
    while (next < files.size()) {
      command.append(files[next]);
      if (command.size() > 2 && box.Cat(mode, command, first ? output : scratch).size() > kLongestCommand) break;
      added.append(files[next++]);
    }
    parts.append(added);
  }
  return parts;
}

}  // namespace

namespace {

// MediaInfo's "25.000" as a person writes it: "25"; "29.970": "29.97".
QString Number(QString value) {
  if (value.contains(QLatin1Char('.'))) {
    while (value.endsWith(QLatin1Char('0'))) value.chop(1);
    if (value.endsWith(QLatin1Char('.'))) value.chop(1);
  }
  return value.isEmpty() ? UiText::tr("未知") : value;
}

QString OrUnknown(const QString& value) { return value.isEmpty() ? UiText::tr("未知") : value; }

// An H.264 profile without its level: "High@L3" and "High@L3.1" play on one decoder setting.
QString ProfileName(const QString& profile) { return OrUnknown(profile.section(QLatin1Char('@'), 0, 0)); }

QString AudioCodec(const JoinAudioFacts& audio) {
  return audio.profile.isEmpty() ? OrUnknown(audio.format) : audio.format + QLatin1Char(' ') + audio.profile;
}

// The items of a file's differences, each already holding both values.
class Differences {
 public:
  void Add(const QString& prefix, const QString& value, const QString& firstValue) {
    if (value == firstValue) return;
    // The first item says whose value stands in brackets; the others follow its pattern.
    items_ << prefix + (items_.isEmpty() ? UiText::tr("%1（第一个文件 %2）") : UiText::tr("%1（%2）"))
                           .arg(value, firstValue);
  }
  QString Text() const { return items_.join(UiText::tr("，")); }

 private:
  QStringList items_;
};

}  // namespace

QString JoinDifferences(const JoinFacts& first, const JoinFacts& other) {
  Differences d;
  const auto count = [](const QString& pattern, qsizetype n) { return pattern.arg(n); };
  d.Add({}, count(UiText::tr("%1 条视频轨"), other.video.size()), count(UiText::tr("%1 条视频轨"), first.video.size()));
  d.Add({}, count(UiText::tr("%1 条音轨"), other.audio.size()), count(UiText::tr("%1 条音轨"), first.audio.size()));
  d.Add({}, count(UiText::tr("%1 条字幕轨"), other.textTracks), count(UiText::tr("%1 条字幕轨"), first.textTracks));
  for (qsizetype i = 0; i < qMin(first.video.size(), other.video.size()); ++i) {
    const JoinVideoFacts& a = first.video[i];
    const JoinVideoFacts& b = other.video[i];
    const QString prefix = i == 0 ? QString() : UiText::tr("第 %1 条视频轨：").arg(i + 1);
    d.Add(prefix, UiText::tr("视频 %1").arg(OrUnknown(b.format)), UiText::tr("视频 %1").arg(OrUnknown(a.format)));
    // Another codec's profile says nothing more.
    if (a.format == b.format)
      d.Add(prefix, UiText::tr("档次 %1").arg(ProfileName(b.profile)),
            UiText::tr("档次 %1").arg(ProfileName(a.profile)));
    d.Add(prefix, QStringLiteral("%1×%2").arg(OrUnknown(b.width), OrUnknown(b.height)),
          QStringLiteral("%1×%2").arg(OrUnknown(a.width), OrUnknown(a.height)));
    d.Add(prefix, UiText::tr("像素宽高比 %1").arg(OrUnknown(b.pixelAspectRatio)),
          UiText::tr("像素宽高比 %1").arg(OrUnknown(a.pixelAspectRatio)));
    d.Add(prefix, QStringLiteral("%1 fps").arg(Number(b.frameRate)), QStringLiteral("%1 fps").arg(Number(a.frameRate)));
  }
  for (qsizetype i = 0; i < qMin(first.audio.size(), other.audio.size()); ++i) {
    const JoinAudioFacts& a = first.audio[i];
    const JoinAudioFacts& b = other.audio[i];
    const QString prefix = i == 0 ? QString() : UiText::tr("第 %1 条音轨：").arg(i + 1);
    d.Add(prefix, UiText::tr("音频 %1").arg(AudioCodec(b)), UiText::tr("音频 %1").arg(AudioCodec(a)));
    d.Add(prefix, QStringLiteral("%1 Hz").arg(Number(b.samplingRate)),
          QStringLiteral("%1 Hz").arg(Number(a.samplingRate)));
    d.Add(prefix, UiText::tr("%1 声道").arg(OrUnknown(b.channels)), UiText::tr("%1 声道").arg(OrUnknown(a.channels)));
  }
  return d.Text();
}

QString WindowForceAdvice() { return UiText::tr("勾选“%1”可以照样合并。").arg(UiText::tr("强制合并视频文件")); }

QString JoinCheckRefusal(Runner& runner, const QStringList& files, bool force, const QString& forceAdvice) {
  QList<JoinFacts> facts;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const std::optional<JoinFacts> read =
        ReadJoinFacts(runner.Output(QString::fromLatin1(MediaQuery::kJoinFacts), files[i]));
    const QString format = read ? read->container : QString();
    const int row = static_cast<int>(i) + 1;
    if (format.isEmpty())
      return UiText::tr("列表第 %1 行的“%2”不是 MP4 文件（MediaInfo 认不出它的格式），只能合并 MP4 文件。")
          .arg(row)
          .arg(files[i]);
    if (format != QLatin1String("MPEG-4"))
      return UiText::tr("列表第 %1 行的“%2”不是 MP4 文件，而是 %3 文件，只能合并 MP4 文件。")
          .arg(row)
          .arg(files[i], format);
    facts.append(*read);
  }
  const auto noMedia = [](const JoinFacts& f) { return f.video.isEmpty() && f.audio.isEmpty(); };
  if (force || facts.isEmpty() || noMedia(facts.first())) return {};
  QStringList lines;
  for (qsizetype i = 1; i < facts.size(); ++i) {
    // A file in which MediaInfo finds no video or audio at all (a damaged one, say; the first file too) is
    // left to MP4Box, which says what is wrong with it; "0 video tracks" would blame the wrong thing.
    if (noMedia(facts[i])) continue;
    if (const QString differences = JoinDifferences(facts.first(), facts[i]); !differences.isEmpty())
      lines << UiText::tr("%1：%2").arg(files[i], differences);
  }
  if (lines.isEmpty()) return {};
  return UiText::tr("下列文件的参数与第一个文件“%1”不同，直接合并会失败，或者得到不能正常播放的文件：\n%2\n%3")
      .arg(files.first(), lines.join(QLatin1Char('\n')), forceAdvice.isEmpty() ? WindowForceAdvice() : forceAdvice);
}

JoinJob::JoinJob(JoinRecord record, QString forceAdvice)
    : record_(std::move(record)), forceAdvice_(std::move(forceAdvice)) {}

QString JoinJob::Refusal(const JobContext& context) const {
  const QStringList& files = record_.files;
  if (files.size() < 2) return UiText::tr("合并至少需要两个文件，列表中现在有 %1 个。请再添加文件。").arg(files.size());
  const QString scratch = context.ScratchPath(QStringLiteral("add.mp4"));
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    const int row = static_cast<int>(i) + 1;
    if (file.trimmed().isEmpty()) return UiText::tr("列表第 %1 行是空行，请删除它或换成要合并的文件。").arg(row);
    if (const QString quote = SourceRefusal(file, false); !quote.isEmpty())
      return UiText::tr("列表第 %1 行：").arg(row) + quote;
    if (!QFileInfo::exists(file) && !file.contains(QChar::ReplacementCharacter))
      return UiText::tr("列表第 %1 行的文件不存在：%2").arg(row).arg(file);
    if (const QString refusal = InputRefusal(file); !refusal.isEmpty())
      return UiText::tr("列表第 %1 行：").arg(row) + refusal;
    if (SameFile(file, scratch))
      return UiText::tr("列表第 %1 行是程序自己的临时文件，合并时会被覆盖或删除，请换一个文件：%2").arg(row).arg(file);
  }
  if (record_.output.isEmpty()) return UiText::tr("请先选择输出文件。");
  if (const QString wildcard = WildcardNameError(record_.output); !wildcard.isEmpty()) return wildcard;
  return OutputRefusal(record_.output, files, {scratch});
}

void JoinJob::RunSteps(JobRun& run) {
  if (run.runner().IsolatesRuns()) {
    if (const QString refusal = JoinCheckRefusal(run.runner(), record_.files, record_.force, forceAdvice_);
        !refusal.isEmpty())
      throw JobRefused(refusal);
  }
  const JobContext& context = run.Context();
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  const CatMode mode = record_.force ? CatMode::kForced : CatMode::kPlain;
  const QString scratch = run.ScratchPath(QStringLiteral("add.mp4"));
  // The join is written under a temporary name; the output keeps its old file until the last step worked.
  const QString output = run.Staged(record_.output);
  const QList<QStringList> parts = Parts(box, mode, record_.files, output, scratch);

  run.Promise(record_.output);
  run.PlanSteps(static_cast<int>(parts.size()));
  run.RunTool(box.Cat(mode, parts.first(), output), record_.output);
  for (qsizetype i = 1; i < parts.size(); ++i) {
    RemoveStale(scratch);
    run.RunTool(box.Cat(mode, QStringList{output} + parts[i], scratch), parts[i].first());
    if (!Exists(scratch))
      throw JobFailed(
          UiText::tr("合并“%1”时 MP4Box 没有写出临时文件“%2”，本次任务已停止。").arg(parts[i].first(), scratch));
    // The scratch file may lie on another file system than the output: a plain rename may not reach it.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(output).constData()) != 0 &&
        !(QFile::remove(output) && QFile::rename(scratch, output)))
      throw JobFailed(UiText::tr("无法用临时文件“%1”替换“%2”，本次任务已停止。").arg(scratch, output));
  }
}

}  // namespace tessello
