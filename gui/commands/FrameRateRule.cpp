#include "commands/FrameRateRule.h"

#include "commands/MediaAnswers.h"
#include "runner/Runner.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace tessello {

namespace {

constexpr double kLowestRate = 1e-6;  // one frame in a million seconds
constexpr qint64 kMaxHeaderBytes = 1 << 20;
constexpr qint64 kMaxIndexBytes = 256 << 20;

bool IsUsableRate(double rate) { return rate > 0 && rate <= 1000; }

QString Refusal(const QString& source) {
  return UiText::tr("无法从“%1”读出帧率，请在帧率框中填写帧率（例如 25 或 29.97）。").arg(source);
}

quint32 U32(const QByteArray& bytes, qsizetype at) {
  if (at < 0 || at + 4 > bytes.size()) return 0;
  const auto* b = reinterpret_cast<const quint8*>(bytes.constData() + at);
  return quint32{b[0]} | quint32{b[1]} << 8 | quint32{b[2]} << 16 | quint32{b[3]} << 24;
}

quint64 U64(const QByteArray& bytes, qsizetype at) {
  return quint64{U32(bytes, at)} | quint64{U32(bytes, at + 4)} << 32;
}

quint16 U16(const QByteArray& bytes, qsizetype at) { return static_cast<quint16>(U32(bytes, at) & 0xffff); }

// The chunks of a RIFF list body, each as (four-character code, offset of its data, size).
struct Chunk {
  QByteArray id;
  qsizetype data = 0;
  quint32 size = 0;
};

QList<Chunk> Chunks(const QByteArray& body, qsizetype from, qsizetype to) {
  QList<Chunk> chunks;
  for (qsizetype at = from; at + 8 <= to;) {
    const quint32 size = U32(body, at + 4);
    chunks.append({body.mid(at, 4), at + 8, size});
    at += 8 + qint64{size} + (size & 1);
  }
  return chunks;
}

// What the first video stream's header list says.
struct AviVideo {
  int number = -1;
  quint32 scale = 0;
  quint32 rate = 0;
  quint32 length = 0;
  QList<QPair<quint64, quint32>> indexes;  // the OpenDML standard indexes: offset and size
};

std::optional<AviVideo> ReadHeaderList(const QByteArray& hdrl) {
  int number = 0;
  for (const Chunk& strl : Chunks(hdrl, 4, hdrl.size())) {
    if (strl.id != "LIST" || hdrl.mid(strl.data, 4) != "strl") continue;
    AviVideo video;
    bool isVideo = false;
    const qsizetype end = qMin<qsizetype>(hdrl.size(), strl.data + strl.size);
    for (const Chunk& part : Chunks(hdrl, strl.data + 4, end)) {
      if (part.id == "strh" && part.size >= 36 && hdrl.mid(part.data, 4) == "vids") {
        isVideo = true;
        video.scale = U32(hdrl, part.data + 20);
        video.rate = U32(hdrl, part.data + 24);
        video.length = U32(hdrl, part.data + 32);
      } else if (part.id == "indx" && part.size >= 24 && hdrl[part.data + 3] == 0) {  // an index of indexes
        const quint32 entries = U32(hdrl, part.data + 4);
        for (quint32 i = 0; i < entries && part.data + 24 + (i + 1) * 16 <= end; ++i) {
          const qsizetype entry = part.data + 24 + qsizetype{i} * 16;
          video.indexes.append({U64(hdrl, entry), U32(hdrl, entry + 8)});
        }
      }
    }
    if (isVideo) {
      video.number = number;
      return video;
    }
    ++number;
  }
  return std::nullopt;
}

// Chunks that hold something in an OpenDML standard index ("ix##"): two 32-bit words an entry, the
// second the size (its top bit marks a frame that is no key frame).
std::optional<qint64> CountInStandardIndex(QFile& file, quint64 offset, quint32 size) {
  if (size < 32 || size > kMaxIndexBytes || !file.seek(static_cast<qint64>(offset))) return std::nullopt;
  const QByteArray index = file.read(size);
  if (index.size() < 32 || U16(index, 8) != 2 || index[11] != 1) return std::nullopt;
  const quint32 entries = U32(index, 12);
  qint64 frames = 0;
  for (quint32 i = 0; i < entries && 32 + (qsizetype{i} + 1) * 8 <= index.size(); ++i) {
    if ((U32(index, 32 + qsizetype{i} * 8 + 4) & 0x7fffffff) != 0) ++frames;
  }
  return frames;
}

}  // namespace

FrameRateChoice ChooseStreamFrameRate(const QString& typed, const std::optional<H264Timing>& streamTiming,
                                      const std::optional<double>& containerRate, const QString& mediaInfoAnswer,
                                      const QString& source) {
  if (!typed.isEmpty()) return {FrameRateChoice::From::kTyped, typed, {}};
  if (streamTiming && IsUsableRate(streamTiming->FrameRate())) {
    // It would be written as "0", or as a rate the stream does not state.
    if (streamTiming->FrameRate() < kLowestRate) return {FrameRateChoice::From::kNothing, {}, Refusal(source)};
    return {FrameRateChoice::From::kStream, streamTiming->RateText(), {}};
  }
  if (containerRate && IsUsableRate(*containerRate) && *containerRate >= kLowestRate)
    return {FrameRateChoice::From::kContainer, FrameRateText(*containerRate), {}};
  if (const std::optional<QString> answer = FirstDecimal(mediaInfoAnswer); answer && IsUsableRate(answer->toDouble()))
    return {FrameRateChoice::From::kMediaInfo, *answer, {}};
  return {FrameRateChoice::From::kNothing, {}, Refusal(source)};
}

std::optional<double> AviFrameRate(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray riff = file.read(12);
  if (!riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ") return std::nullopt;

  // The top-level chunks of the first RIFF: the header list first, the index after the media.
  std::optional<AviVideo> video;
  std::optional<qint64> idx1Frames;
  for (qint64 at = 12; at + 8 <= file.size() && !idx1Frames;) {
    if (!file.seek(at)) return std::nullopt;
    const QByteArray header = file.read(12);
    if (header.size() < 8) break;
    const quint32 size = U32(header, 4);
    if (header.startsWith("LIST") && header.mid(8, 4) == "hdrl" && !video) {
      if (size > kMaxHeaderBytes) return std::nullopt;
      video = ReadHeaderList(file.read(size - 4).prepend(header.mid(8, 4)));
      if (!video) return std::nullopt;
      if (!video->indexes.isEmpty()) break;  // OpenDML: the standard indexes count every frame
    } else if (header.startsWith("idx1") && video) {
      if (size > kMaxIndexBytes || !file.seek(at + 8)) return std::nullopt;
      const QByteArray index = file.read(size);
      const QByteArray number = QByteArray::number(video->number).rightJustified(2, '0');
      qint64 frames = 0;
      for (qsizetype entry = 0; entry + 16 <= index.size(); entry += 16) {
        const QByteArray id = index.mid(entry, 4);
        if (id.startsWith(number) && (id.endsWith("dc") || id.endsWith("db")) && U32(index, entry + 12) != 0) ++frames;
      }
      idx1Frames = frames;
    }
    at += 8 + qint64{size} + (size & 1);
  }
  if (!video || video->scale == 0 || video->rate == 0 || video->length == 0) return std::nullopt;

  qint64 frames = 0;
  if (!video->indexes.isEmpty()) {
    for (const auto& [offset, size] : std::as_const(video->indexes)) {
      const std::optional<qint64> counted = CountInStandardIndex(file, offset, size);
      if (!counted) return std::nullopt;
      frames += *counted;
    }
  } else if (idx1Frames) {
    frames = *idx1Frames;
  }
  if (frames == 0) return std::nullopt;
  const double seconds = static_cast<double>(video->length) * video->scale / video->rate;
  const double rate = static_cast<double>(frames) / seconds;
  if (!IsUsableRate(rate)) return std::nullopt;
  return rate;
}

FrameRateChoice VideoFrameRate(Runner& runner, const QString& typed, const QString& video, FrameRateChoice* natural) {
  // MediaInfo is asked even when a rate was typed: the job's queries stay the same whatever the box holds.
  const QString answer = runner.Output(QLatin1String(MediaQuery::kVideoFrameRate), video);
  if (!typed.isEmpty() && natural == nullptr)
    return ChooseStreamFrameRate(typed, std::nullopt, std::nullopt, answer, video);
  const FrameRateChoice own = ChooseStreamFrameRate({}, ReadH264Timing(video), AviFrameRate(video), answer, video);
  if (natural != nullptr) *natural = own;
  return typed.isEmpty() ? own : FrameRateChoice{FrameRateChoice::From::kTyped, typed, {}};
}

FrameRateChoice WithStreamTiming(const FrameRateChoice& planned, const QString& stream, const QString& source) {
  if (planned.from == FrameRateChoice::From::kTyped) return planned;
  const std::optional<H264Timing> timing = ReadH264Timing(stream);
  if (!timing || !IsUsableRate(timing->FrameRate())) return planned;
  // Timing without the fixed-rate flag tells the encoder's clock, which may tick twice a frame (x264 given
  // a time base of half the frame time): the container's count of frames over its length is the rate then.
  if (!timing->fixedFrameRate && planned.from == FrameRateChoice::From::kContainer) return planned;
  return ChooseStreamFrameRate({}, timing, std::nullopt, {}, source);
}

}  // namespace tessello
