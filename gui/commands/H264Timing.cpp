#include "commands/H264Timing.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace tessello {

namespace {

constexpr int kSpsNalType = 7;
constexpr double kMaxFrameRate = 1000;
// About twice what the highest level allows a side (32768 pixels), so that only garbage is refused.
constexpr quint32 kMaxSideInMbs = 2048;

// Reads bits from the front of a NAL unit's payload. Reading past the end yields zeros and marks the
// reader failed, so a cut-off unit is noticed once, at the end, rather than after every field.
class BitReader {
 public:
  explicit BitReader(const QByteArray& bytes) : bytes_(bytes) {}

  bool failed() const { return failed_; }

  quint32 Bits(int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bit();
    return value;
  }
  bool Flag() { return Bit() != 0; }

  // Exp-Golomb code. More than 31 leading zeros does not fit 32 bits: no encoder writes it.
  quint32 Ue() {
    int zeros = 0;
    while (!failed_ && Bit() == 0) {
      if (++zeros > 31) {
        failed_ = true;
        return 0;
      }
    }
    if (zeros == 0) return 0;
    return static_cast<quint32>((quint64{1} << zeros) - 1 + Bits(zeros));
  }
  qint64 Se() {
    const qint64 code = Ue();
    return code % 2 == 1 ? (code + 1) / 2 : -(code / 2);
  }

 private:
  quint32 Bit() {
    if (position_ >= bytes_.size() * 8) {
      failed_ = true;
      return 0;
    }
    const auto byte = static_cast<quint8>(bytes_[position_ / 8]);
    const quint32 bit = (byte >> (7 - position_ % 8)) & 1;
    ++position_;
    return bit;
  }

  const QByteArray& bytes_;
  qint64 position_ = 0;
  bool failed_ = false;
};

// The payload with the 03 of every 00 00 03 taken out: the encoder put it there so that the payload
// never looks like a start code.
QByteArray Unescaped(const QByteArray& nal) {
  QByteArray out;
  out.reserve(nal.size());
  int zeros = 0;
  for (const char c : nal) {
    if (zeros >= 2 && c == 3) {
      zeros = 0;
      continue;
    }
    zeros = c == 0 ? zeros + 1 : 0;
    out.append(c);
  }
  return out;
}

// False when a step leaves the range the scale can take.
bool SkipScalingList(BitReader& bits, int size) {
  int last = 8;
  int next = 8;
  for (int j = 0; j < size && !bits.failed(); ++j) {
    if (next != 0) {
      const qint64 delta = bits.Se();
      if (delta < -128 || delta > 127) return false;
      next = static_cast<int>((last + delta + 256) % 256);
    }
    if (next != 0) last = next;
  }
  return true;
}

bool HasChromaFields(quint32 profileIdc) {
  switch (profileIdc) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
      return true;
    default:
      return false;
  }
}

std::optional<H264Timing> ParseTiming(BitReader& bits) {
  H264Timing timing;
  timing.numUnitsInTick = bits.Bits(32);
  timing.timeScale = bits.Bits(32);
  timing.fixedFrameRate = bits.Flag();
  if (bits.failed() || timing.numUnitsInTick == 0 || timing.timeScale == 0) return std::nullopt;
  const double rate = timing.FrameRate();
  if (!(rate > 0 && rate <= kMaxFrameRate)) return std::nullopt;
  return timing;
}

// The VUI up to its timing, which is as far as anything here needs. `ok` turns false when the unit
// ends early or holds a value out of range.
std::optional<H264Timing> ParseVuiTiming(BitReader& bits, bool& ok) {
  if (bits.Flag()) {                         // aspect_ratio_info_present_flag
    if (bits.Bits(8) == 255) bits.Bits(32);  // Extended_SAR: sar_width, sar_height
  }
  if (bits.Flag()) bits.Flag();      // overscan_info_present_flag, overscan_appropriate_flag
  if (bits.Flag()) {                 // video_signal_type_present_flag
    bits.Bits(4);                    // video_format, video_full_range_flag
    if (bits.Flag()) bits.Bits(24);  // colour primaries, transfer characteristics, matrix coefficients
  }
  if (bits.Flag()) {  // chroma_loc_info_present_flag
    if (bits.Ue() > 5 || bits.Ue() > 5) ok = false;
  }
  const bool timingPresent = bits.Flag();
  if (bits.failed()) ok = false;
  if (!ok || !timingPresent) return std::nullopt;
  std::optional<H264Timing> timing = ParseTiming(bits);
  if (bits.failed()) ok = false;
  return timing;
}

std::optional<H264SequenceInfo> ParseSps(const QByteArray& rbsp) {
  BitReader bits(rbsp);
  H264SequenceInfo info;
  info.profileIdc = static_cast<int>(bits.Bits(8));
  bits.Bits(16);                            // constraint flags, level_idc
  if (bits.Ue() > 31) return std::nullopt;  // seq_parameter_set_id

  quint32 chromaFormat = 1;
  if (HasChromaFields(static_cast<quint32>(info.profileIdc))) {
    chromaFormat = bits.Ue();
    if (chromaFormat > 3) return std::nullopt;
    if (chromaFormat == 3) bits.Flag();                       // separate_colour_plane_flag
    if (bits.Ue() > 6 || bits.Ue() > 6) return std::nullopt;  // bit depths of luma and chroma, less 8
    bits.Flag();                                              // qpprime_y_zero_transform_bypass_flag
    if (bits.Flag()) {                                        // seq_scaling_matrix_present_flag
      const int lists = chromaFormat != 3 ? 8 : 12;
      for (int i = 0; i < lists && !bits.failed(); ++i) {
        if (bits.Flag() && !SkipScalingList(bits, i < 6 ? 16 : 64)) return std::nullopt;
      }
    }
  }
  if (bits.Ue() > 12) return std::nullopt;  // log2_max_frame_num_minus4
  const quint32 pocType = bits.Ue();
  if (pocType == 0) {
    if (bits.Ue() > 12) return std::nullopt;  // log2_max_pic_order_cnt_lsb_minus4
  } else if (pocType == 1) {
    bits.Flag();  // delta_pic_order_always_zero_flag
    bits.Se();    // offset_for_non_ref_pic
    bits.Se();    // offset_for_top_to_bottom_field
    const quint32 cycle = bits.Ue();
    if (cycle > 255) return std::nullopt;
    for (quint32 i = 0; i < cycle && !bits.failed(); ++i) bits.Se();  // offset_for_ref_frame
  } else if (pocType > 2) {
    return std::nullopt;
  }
  if (bits.Ue() > 16) return std::nullopt;  // max_num_ref_frames
  bits.Flag();                              // gaps_in_frame_num_value_allowed_flag
  const quint32 widthInMbs = bits.Ue() + 1;
  const quint32 heightInMapUnits = bits.Ue() + 1;
  const bool frameMbsOnly = bits.Flag();
  if (!frameMbsOnly) bits.Flag();  // mb_adaptive_frame_field_flag
  bits.Flag();                     // direct_8x8_inference_flag
  quint32 crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
  if (bits.Flag()) {
    for (quint32& side : crop) side = bits.Ue();
  }
  if (bits.failed() || widthInMbs > kMaxSideInMbs || heightInMapUnits > kMaxSideInMbs) return std::nullopt;

  // Cropping counts in chroma samples, and in field lines for a stream that may hold fields. Separate
  // colour planes come only with 4:4:4, whose unit is one sample either way.
  const quint32 cropUnitX = (chromaFormat == 1 || chromaFormat == 2) ? 2 : 1;
  const quint32 cropUnitY = (chromaFormat == 1 ? 2 : 1) * (frameMbsOnly ? 1 : 2);
  const qint64 fullWidth = qint64{widthInMbs} * 16;
  const qint64 fullHeight = qint64{heightInMapUnits} * 16 * (frameMbsOnly ? 1 : 2);
  const qint64 cropX = qint64{cropUnitX} * (qint64{crop[0]} + crop[1]);
  const qint64 cropY = qint64{cropUnitY} * (qint64{crop[2]} + crop[3]);
  if (cropX >= fullWidth || cropY >= fullHeight) return std::nullopt;
  info.width = static_cast<int>(fullWidth - cropX);
  info.height = static_cast<int>(fullHeight - cropY);

  if (bits.Flag()) {  // vui_parameters_present_flag
    bool ok = true;
    info.timing = ParseVuiTiming(bits, ok);
    if (!ok) return std::nullopt;
  }
  if (bits.failed()) return std::nullopt;
  return info;
}

}  // namespace

double H264Timing::FrameRate() const {
  if (numUnitsInTick == 0) return 0;
  return static_cast<double>(timeScale) / (2.0 * numUnitsInTick);
}

QString H264Timing::RateText() const { return FrameRateText(FrameRate()); }

QString FrameRateText(double rate) {
  QString text = QString::number(rate, 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

namespace {

const QByteArray kStartCode("\0\0\1", 3);
constexpr qint64 kReadChunk = 1 << 20;

bool IsSpsHeader(char byte) {
  const auto header = static_cast<quint8>(byte);
  return (header & 0x80) == 0 && (header & 0x1f) == kSpsNalType;
}

// The first sequence parameter set that parses, read from `in` up to `limit` bytes a chunk at a time.
// A unit whose end is not read yet is read on to its end (the next start code), or to the limit.
std::optional<H264SequenceInfo> ScanForSps(QIODevice& in, qint64 limit) {
  QByteArray buffer;
  qint64 taken = 0;
  bool end = false;
  const auto readMore = [&] {
    const QByteArray chunk = end ? QByteArray() : in.read(qMin(kReadChunk, limit - taken));
    taken += chunk.size();
    if (chunk.isEmpty() || taken >= limit) end = true;
    buffer += chunk;
  };
  readMore();
  qsizetype from = 0;
  for (;;) {
    const qsizetype code = buffer.indexOf(kStartCode, from);
    if (code < 0 || code + kStartCode.size() >= buffer.size()) {
      if (end) return std::nullopt;
      // Only what may still begin a start code and its header is kept.
      buffer.remove(0, code >= 0 ? code : qMax<qsizetype>(0, buffer.size() - kStartCode.size()));
      from = 0;
      readMore();
      continue;
    }
    const qsizetype start = code + kStartCode.size();
    if (!IsSpsHeader(buffer[start])) {
      from = start;
      continue;
    }
    const qsizetype next = buffer.indexOf(kStartCode, start + 1);
    if (next < 0 && !end) {
      readMore();
      continue;
    }
    // The zeros before the next start code belong to it (or are trailing zero bytes), not to this unit.
    qsizetype stop = next < 0 ? buffer.size() : next;
    while (stop > start + 1 && buffer[stop - 1] == 0) --stop;
    if (std::optional<H264SequenceInfo> info = ParseSps(Unescaped(buffer.mid(start + 1, stop - start - 1))))
      return info;
    from = start;  // not a parameter set after all (leading garbage can look like one): look on
  }
}

// Files that begin as a container does: their video may hold parameter sets too, but cut into the
// container's packets, and the container states its own timing.
bool IsContainer(const QByteArray& head) {
  static const char* const kBoxTypes[] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
  for (const char* type : kBoxTypes) {
    if (head.mid(4, 4) == type) return true;
  }
  static const QByteArray kSignatures[] = {
      QByteArray("RIFF"), QByteArray("\x1a\x45\xdf\xa3"), QByteArray("FLV"),
      QByteArray("OggS"), QByteArray("\x30\x26\xb2\x75"), QByteArray("\0\0\1\xba", 4)};
  for (const QByteArray& signature : kSignatures) {
    if (head.startsWith(signature)) return true;
  }
  return !head.isEmpty() && head[0] == 0x47 && (head.size() <= 188 || head[188] == 0x47);  // MPEG transport
}

}  // namespace

std::optional<H264SequenceInfo> ParseH264Start(const QByteArray& bytes) {
  QBuffer in;
  in.setData(bytes);
  in.open(QIODevice::ReadOnly);
  return ScanForSps(in, bytes.size());
}

std::optional<H264Timing> ReadH264Timing(const QString& path) {
  QFile file(path);
  // Only a regular file: a FIFO or a device would be waited on, or read for ever.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || IsContainer(file.peek(189))) return std::nullopt;
  const std::optional<H264SequenceInfo> info = ScanForSps(file, kH264ScanBytes);
  if (!info) return std::nullopt;
  return info->timing;
}

}  // namespace tessello
