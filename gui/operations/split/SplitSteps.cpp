#include "operations/split/SplitSteps.h"

#include "commands/MediaAnswers.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "operations/split/SplitTimes.h"
#include "runner/Runner.h"
#include "runner/TextHelpers.h"
#include "services/UiText.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace tessello {

namespace {

QString Clock(qint64 seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString Range(qint64 start, qint64 end) { return QString::number(start) + QLatin1Char(':') + QString::number(end); }

// A time box where digits were typed after its placeholder ("mm10"): a number the user meant, which
// would count as 0.
bool MixedBox(const QString& text) {
  bool digit = false, other = false;
  for (const QChar c : text) (c.isDigit() ? digit : other) = true;
  return digit && other;
}

QString TooLarge() { return UiText::tr("输入的时间值太大，无法处理，本次没有运行任何工具。"); }

// The kilobytes box as a positive 64-bit number; an empty text when it is one.
QString SizeRefusal(const QString& text) {
  if (text.isEmpty()) return UiText::tr("请在“按容量分割”一栏输入每段的最大容量（KB）。");
  bool ok = false;
  const qint64 kilobytes = text.toLongLong(&ok);
  if (!ok) return UiText::tr("容量值“%1”太大，无法处理。").arg(text);
  if (kilobytes <= 0) return UiText::tr("每段的最大容量必须大于 0 KB。");
  return {};
}

}  // namespace

std::optional<QList<QPair<qint64, qint64>>> ChapterRanges(const ChapterTable& table, const QString& choice,
                                                          qint64 durationSeconds) {
  const int count = qBound(0, table.ChapterCount, ChapterTable::kEntries);
  auto rangeOf = [&](int chapter) {  // 1-based
    const qint64 start = TZTHS(table, chapter - 1);
    const qint64 end = chapter == count ? durationSeconds : TZTHS(table, chapter);
    return QPair<qint64, qint64>(start, end);
  };
  QList<QPair<qint64, qint64>> ranges;
  if (choice == QLatin1String("all")) {
    for (int k = 1; k <= count; ++k) {
      const auto range = rangeOf(k);
      if (range.second > range.first) ranges.append(range);
    }
    return ranges;
  }
  bool ok = false;
  const int chapter = choice.toInt(&ok);
  if (!ok || chapter < 1 || chapter > count) return std::nullopt;
  const auto range = rangeOf(chapter);
  if (range.second > range.first) ranges.append(range);
  return ranges;
}

SplitJob::SplitJob(SplitRecord record) : record_(std::move(record)) {}

QString SplitJob::Refusal(const JobContext&) const {
  const SplitRecord& r = record_;
  if (r.source.isEmpty() || r.folder.isEmpty()) return UiText::tr("请先选择源文件和输出文件夹。");
  if (const QString refusal = SourceRefusal(r.source, true); !refusal.isEmpty()) return refusal;
  if (const QString refusal = InputRefusal(r.source, false); !refusal.isEmpty()) return refusal;
  if (r.folder.contains(QLatin1Char('"')))
    return UiText::tr("输出文件夹“%1”的路径中含有双引号，无法使用。").arg(r.folder);
  if (const QString refusal = OutputFolderRefusal(r.folder); !refusal.isEmpty()) return refusal;
  // Checked before any piece is cut, so that no piece is made that could not be moved there.
  if (::access(QFile::encodeName(r.folder).constData(), W_OK | X_OK) != 0 && errno != ENOENT)
    return UiText::tr("输出文件夹“%1”不能写入（%2），请换一个文件夹。")
        .arg(r.folder, QString::fromLocal8Bit(std::strerror(errno)));
  if (r.choice == SplitChoice::kNone) return UiText::tr("请先选择一种分割方式：按容量、按时间、按章节或按时间截取。");
  if (r.choice == SplitChoice::kSize) {
    if (const QString refusal = SizeRefusal(r.te3[0]); !refusal.isEmpty()) return refusal;
  }

  const int firstBox = r.choice == SplitChoice::kDuration ? 1 : r.choice == SplitChoice::kRange ? 4 : 10;
  for (int i = firstBox; i < 10 && i < firstBox + (firstBox == 1 ? 3 : 6); ++i) {
    if (MixedBox(r.te3[static_cast<size_t>(i)]))
      return UiText::tr("时间框中的“%1”不是数字，请只填数字。").arg(r.te3[static_cast<size_t>(i)]);
  }
  return {};
}

SplitJob::Plan SplitJob::PlanCuts(qint64 durationMs) const {
  const SplitRecord& r = record_;
  Plan plan;
  const qint64 durationSeconds = durationMs / 1000;
  const qint64 lastSecond = durationMs / 1000 + (durationMs % 1000 != 0 ? 1 : 0);
  auto refuse = [&plan](const QString& reason) {
    plan.refusal = reason;
    return plan;
  };

  switch (r.choice) {
    case SplitChoice::kNone:
      return refuse(UiText::tr("请先选择一种分割方式：按容量、按时间、按章节或按时间截取。"));
    case SplitChoice::kSize:
      plan.cuts.append({SplitMode::kBySize, r.te3[0]});
      break;
    case SplitChoice::kDuration: {
      const std::optional<qint64> a = HmsToSeconds(r.te3[1], r.te3[2], r.te3[3]);
      if (!a) return refuse(TooLarge());
      if (*a == 0) return refuse(UiText::tr("请在“按时间分割”一栏输入每段的时长（时:分:秒）。"));
      plan.cuts.append({SplitMode::kByDuration, QString::number(*a)});
      break;
    }
    case SplitChoice::kRange: {
      const std::optional<qint64> b = HmsToSeconds(r.te3[4], r.te3[5], r.te3[6]);
      const std::optional<qint64> c = HmsToSeconds(r.te3[7], r.te3[8], r.te3[9]);
      if (!b || !c) return refuse(TooLarge());
      if (*c <= *b) return refuse(UiText::tr("终止时间 %1 必须在起始时间 %2 之后。").arg(Clock(*c), Clock(*b)));
      if (*c > lastSecond)
        return refuse(UiText::tr("终止时间 %1 超出了“%2”的时长（%3 秒）。")
                          .arg(Clock(*c), r.source, QString::number(static_cast<double>(durationMs) / 1000.0, 'f', 3)));
      plan.cuts.append({SplitMode::kRange, Range(*b, *c)});
      break;
    }
    case SplitChoice::kChapter: {
      if (r.chapterChoice.isEmpty()) return refuse(UiText::tr("请先点“章节表”选择要截取的章节。"));
      const auto ranges = ChapterRanges(r.chapters, r.chapterChoice, durationSeconds);
      if (!ranges) return refuse(UiText::tr("章节表中没有第 %1 章。").arg(r.chapterChoice));
      if (ranges->isEmpty()) {
        return refuse(r.chapterChoice == QLatin1String("all")
                          ? UiText::tr("“%1”没有可以截取的章节。").arg(r.source)
                          : UiText::tr("第 %1 章不足一秒，它的内容在下一章的片段中。").arg(r.chapterChoice));
      }
      for (const auto& range : *ranges) plan.cuts.append({SplitMode::kRange, Range(range.first, range.second)});
      break;
    }
  }
  return plan;
}

void SplitJob::RunSteps(JobRun& run) {
  JobContext& context = run.Context();
  // Every mode needs the duration (in milliseconds, as MediaInfo gives it) to check what it cuts.
  const std::optional<qint64> durationMs =
      WholeMilliseconds(context.runner().Output(QString::fromLatin1(MediaQuery::kGeneralDuration), record_.source));
  if (!durationMs || *durationMs <= 0)
    throw JobRefused(UiText::tr("无法读出“%1”的时长，没有改变任何文件。").arg(record_.source));
  const Plan plan = PlanCuts(*durationMs);
  if (!plan.refusal.isEmpty()) throw JobRefused(plan.refusal);

  // The serial counts every job that ran, whatever it produced.
  int& next = context.Serials().split;
  const int serial = FreeSerial(record_.folder, next);
  next = serial < std::numeric_limits<int>::max() ? serial + 1 : serial;

  destination_ = context.Profile().Join(record_.folder, QString::number(serial) + QStringLiteral("FG*.mp4"));
  run.Promise(destination_);
  const Mp4BoxCommands box(context.Profile(), context.AppDir());
  // Each piece gets its own name, <n>FG and what follows "<base>_" in the piece's name, so that no
  // piece lands on another.
  auto finalName = [&](const QString& piece, const QString& base) {
    QString suffix = FileNameOf(piece).mid(FileNameOf(base).size() + 1);
    suffix.chop(4);  // ".mp4"
    return context.Profile().Join(record_.folder,
                                  QString::number(serial) + QStringLiteral("FG") + suffix + QStringLiteral(".mp4"));
  };

  if (context.Profile().IsWindows()) {
    // As built on Windows: the pieces appear beside the source and are moved; only those this run wrote
    // are taken, a user's own <stem>_x.mp4 stays.
    const QString stem = StemOf(record_.source);
    const NewFileWatch pieces(stem + QStringLiteral("_*.mp4"));
    for (const Cut& cut : plan.cuts) run.RunTool(box.Split(cut.mode, cut.value, record_.source), record_.source);
    for (const QString& piece : pieces.NewFiles()) run.MoveFile(run.Staged(finalName(piece, stem), serial), piece);
    return;
  }
  // Here the tool writes the pieces straight into the run's stage in the output folder: nothing is
  // written beside the source (which may be read-only), and the pieces take their names together.
  const QString base = run.StageFolder(record_.folder) + QStringLiteral("/p");
  const NewFileWatch pieces(base + QStringLiteral("_*.mp4"));
  for (const Cut& cut : plan.cuts)
    run.RunTool(box.Split(cut.mode, cut.value, record_.source, base + QStringLiteral(".mp4")), record_.source);
  for (const QString& piece : pieces.NewFiles()) run.Adopt(piece, finalName(piece, base), serial);
}

}  // namespace tessello
