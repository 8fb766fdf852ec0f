#include "operations/extract/ExtractSteps.h"

#include "commands/ChapterReport.h"
#include "commands/MediaAnswers.h"
#include "commands/Mp4BoxCommands.h"
#include "commands/ToolCommands.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobRun.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "runner/TextHelpers.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <optional>

namespace tessello {

namespace {

// The track ids of one kind, or why there are none.
struct Tracks {
  QList<int> ids;
  QString missing;  // "源文件没有视频轨道", or MediaInfo's answer when it was no id list
};

// One run of the job's steps, in the order the tab has always run them.
class Steps {
 public:
  Steps(const ExtractRecord& record, JobRun& run)
      : record_(record),
        run_(run),
        profile_(run.Context().Profile()),
        app_(run.Context().AppDir()),
        box_(profile_, app_),
        tools_(profile_, app_),
        serial_(run.Context().Serials().extract) {}

  void Run() {
    const bool needVideo = record_.remove == RemoveChoice::kVideo || record_.Has(kTimecodes) ||
                           record_.Has(kVideoMp4) || record_.Has(kVideoAvi) || record_.Has(kVideoRaw);
    const bool needAudio = record_.remove == RemoveChoice::kAudio || record_.Has(kAudioMp4) || record_.Has(kAudioRaw);
    const bool needText = record_.Has(kTextSrt) || record_.Has(kTextTtxt);
    // Whole sentences for each kind, so that a translation can put the words in its own order.
    if (needVideo)
      video_ = Ask(MediaQuery::kVideoId, UiText::tr("MediaInfo 没有给出视频轨道的编号（%1）"),
                   UiText::tr("源文件没有视频轨道"));
    if (needAudio)
      audio_ = Ask(MediaQuery::kAudioId, UiText::tr("MediaInfo 没有给出音频轨道的编号（%1）"),
                   UiText::tr("源文件没有音频轨道"));
    if (needText)
      text_ = Ask(MediaQuery::kTextId, UiText::tr("MediaInfo 没有给出字幕轨道的编号（%1）"),
                  UiText::tr("源文件没有字幕轨道"));

    Remove();
    if (record_.Has(kChapters)) Chapters();
    if (record_.Has(kTimecodes)) Timecodes();
    if (needText) TextTracks();
    if (needAudio) AudioTracks();
    if (record_.Has(kVideoMp4))
      VideoStep(TrackOption::kSingle, QStringLiteral("dumpV"), QStringLiteral(".mp4"), UiText::tr("抽取视频流（MP4）"));
    if (record_.Has(kVideoAvi))
      VideoStep(TrackOption::kAvi, QStringLiteral("dumpV"), QStringLiteral(".avi"), UiText::tr("抽取视频流（AVI）"));
    if (record_.Has(kVideoRaw)) VideoStep(TrackOption::kRaw, QString(), QString(), UiText::tr("抽取视频流（RAW）"));
  }

 private:
  // noIds takes MediaInfo's answer as %1.
  Tracks Ask(const char* query, const QString& noIds, const QString& none) {
    const QString answer = run_.runner().Qkg(run_.runner().Output(QString::fromLatin1(query), record_.source));
    const std::optional<QList<int>> ids = TrackIds(answer);
    if (!ids) return {{}, noIds.arg(answer)};
    if (ids->isEmpty()) return {{}, none};
    return {*ids, {}};
  }

  // The number the next output takes: the serial, moved past numbers the folder already uses.
  int Serial() {
    serial_ = FreeSerial(record_.outputFolder, serial_);
    return serial_;
  }
  void Advance() {
    if (serial_ < INT_MAX) ++serial_;
  }
  QString Out(int serial, const QString& end) const {
    return profile_.Join(record_.outputFolder, QString::number(serial) + end);
  }
  void Skip(const QString& step, const Tracks& tracks, const QString& withdrawn = {}) {
    run_.Skip(UiText::tr("%1：%2。").arg(step, tracks.missing), withdrawn);
  }

  // -rem of every track of the kind in one call: the stand-in and MP4Box take -rem repeatedly.
  void Remove() {
    if (record_.remove == RemoveChoice::kNone) {
      Advance();
      return;
    }
    const bool video = record_.remove == RemoveChoice::kVideo;
    const Tracks& tracks = video ? video_ : audio_;
    const QString step = video ? UiText::tr("移除视频流") : UiText::tr("移除音频流");
    if (tracks.ids.isEmpty()) {
      Skip(step, tracks);
      Advance();
      return;
    }
    QStringList ids;
    for (const int id : tracks.ids) ids.append(QString::number(id));
    const QString output = Out(Serial(), video ? QStringLiteral("Audio.mp4") : QStringLiteral("Video.mp4"));
    run_.Promise(output);
    run_.RunTool(box_.Track(TrackOption::kRemove, ids.join(QStringLiteral(" -rem  ")), record_.source,
                            run_.Staged(output, serial_)),
                 record_.source);
    Advance();
  }

  void Chapters() {
    const QString output = Out(Serial(), QStringLiteral("chapter.txt"));
    run_.Promise(output);
    const QString staged = run_.Staged(output, serial_);
    if (!WriteChapterListOf(run_.runner(), record_.source, staged)) {
      throw JobFailed(UiText::tr("无法读出“%1”的章节或写入章节文件“%2”，本次任务已停止。").arg(record_.source, output));
    }
    // A file without chapters gives a list of one empty line: no file is better than an empty one. The
    // serial was free, so the file is this run's own.
    QFile list(staged);
    if (list.open(QIODevice::ReadOnly) && list.readAll().trimmed().isEmpty()) {
      list.close();
      QFile::remove(staged);
      run_.Skip(UiText::tr("抽取章节流（TXT）：源文件没有章节，没有生成“%1”。").arg(output), output);
    }
    Advance();
  }

  // Both formats run side by side; each is waited for.
  void Timecodes() {
    if (video_.ids.isEmpty()) {
      Skip(UiText::tr("抽取时间戳（TXT）"), video_);
      Advance();
      return;
    }
    const int serial = Serial();
    const QString v1 = Out(serial, QStringLiteral("tcv1.txt"));
    const QString v2 = Out(serial, QStringLiteral("tcv2.txt"));
    run_.Promise(v1);
    run_.Promise(v2);
    const qint64 first =
        run_.StartTool(tools_.DtsEdit(TimecodeVersion::kV1, record_.source, run_.Staged(v1, serial_)), v1);
    const qint64 second =
        run_.StartTool(tools_.DtsEdit(TimecodeVersion::kV2, record_.source, run_.Staged(v2, serial_)), v2);
    run_.Wait(first);
    run_.Wait(second);
    Advance();
  }

  // An SRT and a TTXT of one track share one number.
  void TextTracks() {
    if (text_.ids.isEmpty()) Skip(UiText::tr("抽取字幕流"), text_);
    for (const int id : text_.ids) {
      const int serial = Serial();
      if (record_.Has(kTextSrt)) Track(TrackOption::kSrt, id, Out(serial, QStringLiteral(".srt")));
      if (record_.Has(kTextTtxt)) Track(TrackOption::kTtxt, id, Out(serial, QStringLiteral(".ttxt")));
      Advance();
    }
  }

  void AudioTracks() {
    const bool extracts = record_.Has(kAudioMp4) || record_.Has(kAudioRaw);
    if (extracts && audio_.ids.isEmpty()) Skip(UiText::tr("抽取音频流"), audio_);
    for (const int id : audio_.ids) {
      if (!extracts) {  // only the remove step asked for the ids: the serial still moves on per track
        Advance();
        continue;
      }
      const int serial = Serial();
      if (record_.Has(kAudioMp4)) {
        const QString output = Out(serial, QStringLiteral("dumpA.mp4"));
        run_.Promise(output);
        // mp4box adds the extension to the name it is given.
        run_.RunTool(
            box_.Track(TrackOption::kSingle, QString::number(id), record_.source, StemOf(run_.Staged(output, serial_))),
            record_.source);
      }
      if (record_.Has(kAudioRaw)) Raw(id, serial);
      Advance();
    }
  }

  // The video steps always take the first video track.
  void VideoStep(TrackOption option, const QString& base, const QString& extension, const QString& step) {
    if (video_.ids.isEmpty()) {
      Skip(step, video_);
      Advance();
      return;
    }
    const int id = video_.ids.first();
    const int serial = Serial();
    if (option == TrackOption::kRaw) {
      Raw(id, serial);
    } else {
      const QString output = Out(serial, base + extension);
      run_.Promise(output);
      run_.RunTool(box_.Track(option, QString::number(id), record_.source, StemOf(run_.Staged(output, serial_))),
                   record_.source);
    }
    Advance();
  }

  void Track(TrackOption option, int id, const QString& output) {
    run_.Promise(output);
    run_.RunTool(box_.Track(option, QString::number(id), record_.source, run_.Staged(output, serial_)), record_.source);
  }

  // mp4box writes <base>_track<id>.<ext>; each file of it that this run made becomes
  // <dir>/<n>dumpR<id>.<ext>, the name xcopy gives it for the pattern <n>dumpR*. On Windows the base is
  // the source's stem (the files appear beside the source and are moved); here it is a name in the
  // run's stage in the output folder, so nothing is written beside the source.
  void Raw(int id, int serial) {
    const bool windows = profile_.IsWindows();
    const QString base =
        windows ? StemOf(record_.source) : run_.StageFolder(record_.outputFolder) + QStringLiteral("/r");
    const NewFileWatch watch(base + QStringLiteral("_track*"));
    run_.Promise(Out(serial, QStringLiteral("dumpR*")));
    run_.RunTool(box_.Track(TrackOption::kRaw, QString::number(id), record_.source,
                            windows ? QString() : base + QStringLiteral(".raw")),
                 record_.source);
    const qsizetype prefix = FileNameOf(base).size() + QStringLiteral("_track").size();
    for (const QString& file : watch.NewFiles()) {
      const QString output = Out(serial, QStringLiteral("dumpR") + FileNameOf(file).mid(prefix));
      if (windows) {
        run_.MoveFile(run_.Staged(output, serial), file);
      } else {
        run_.Adopt(file, output, serial);
      }
    }
  }

  const ExtractRecord& record_;
  JobRun& run_;
  const PlatformProfile& profile_;
  const QString app_;
  Mp4BoxCommands box_;
  ToolCommands tools_;
  int& serial_;
  Tracks video_, audio_, text_;
};

}  // namespace

bool ExtractJob::CollectsRawStreams() const { return record_.Has(kAudioRaw) || record_.Has(kVideoRaw); }

QString ExtractJob::Refusal(const JobContext&) const {
  if (record_.source.isEmpty() || record_.outputFolder.isEmpty()) return UiText::tr("请先选择源文件和输出文件夹。");
  if (QString refusal = SourceRefusal(record_.source, CollectsRawStreams()); !refusal.isEmpty()) return refusal;
  if (QString refusal = DoubleQuotePathError(record_.outputFolder); !refusal.isEmpty()) return refusal;
  if (!QFileInfo::exists(record_.source) && !record_.source.contains(QChar::ReplacementCharacter))
    return UiText::tr("找不到源文件“%1”。").arg(record_.source);
  if (QString refusal = InputRefusal(record_.source); !refusal.isEmpty()) return refusal;
  if (QString refusal = OutputFolderRefusal(record_.outputFolder); !refusal.isEmpty()) return refusal;
  if (!QFileInfo(record_.outputFolder).isDir())
    return UiText::tr("输出文件夹“%1”不存在，请重新选择。").arg(record_.outputFolder);
  return {};
}

void ExtractJob::RunSteps(JobRun& run) { Steps(record_, run).Run(); }

}  // namespace tessello
