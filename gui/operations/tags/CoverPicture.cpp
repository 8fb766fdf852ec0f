/*
 * Reads a chosen cover picture for two uses: a scaled preview, and the file mp4tags will embed.
 * ReadCoverPreview sizes the decode through CoverDrawSize, converting pixels to twips and back.
 * CoverFormat and EmbedsAsIs decide from the file's content whether it can be used directly.
 * PrepareCover writes any other format out as a PNG in a temporary folder. The record keeps that
 * folder alive through a shared pointer.
 */
#include "operations/tags/CoverPicture.h"

#include "operations/tags/CoverPreview.h"
#include "operations/tags/TagsRecord.h"
#include "runner/PathCheck.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

namespace tessello {

CoverPreview ReadCoverPreview(const QString& path, QSize boxPixels) {
  CoverPreview cover;
  // A FIFO under a picture's name would hold the window for ever.
  if (IsSpecialFile(path)) {
    cover.error = SpecialFileError(path);
    return cover;
  }
  QImageReader reader(path);
  // The format comes from the bytes, so a file whose extension does not match its content is still
  // read.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  cover.format = reader.format();
  cover.natural = reader.size();
  if (cover.natural.isValid()) {
    // CoverDrawSize works in twips, so both sizes are scaled up by kTwipsPerPixel and the result
    // converted back. qMax keeps each side at least one pixel.
    const QSize drawn = CoverDrawSize(cover.natural * kTwipsPerPixel, boxPixels * kTwipsPerPixel);
    const QSize pixels(qMax(1, Twips(drawn.width())), qMax(1, Twips(drawn.height())));
    // The decode is only ever scaled down. A picture already smaller than its drawn size is read
    // at full size and scaled when painted.
    if (pixels.width() < cover.natural.width() && pixels.height() <= cover.natural.height())
      reader.setScaledSize(pixels);
  }
  if (!reader.read(&cover.image)) {
    cover.error = reader.errorString();
    // A failed read leaves a null image, which is how callers detect the failure.
    cover.image = QImage();
  } else if (!cover.natural.isValid()) {
    // When the size was unknown before decoding, the decoded image supplies it.
    cover.natural = cover.image.size();
  }
  return cover;
}

QByteArray CoverFormat(const QString& path) {
  if (IsSpecialFile(path)) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return reader.format();
}

bool EmbedsAsIs(const QByteArray& format) { return format == "jpeg" || format == "png"; }

QString WriteCoverPng(const QString& picture, const QString& pngPath) {
  QImageReader reader(picture);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) return reader.errorString();
  QImageWriter writer(pngPath, "png");
  if (!writer.write(image)) return writer.errorString();
  return {};
}

void PrepareCover(TagsRecord& record, const QString& chosen) {
  record.chosenPicture = chosen;
  record.picture = chosen;
  // With no cover, record.picture stays empty. A JPEG or PNG is embedded from the chosen file
  // itself.
  if (chosen.isEmpty() || EmbedsAsIs(CoverFormat(chosen))) return;
  // mp4tags embeds JPEG and PNG; any other picture goes in as a PNG made from it for this run.
  auto holder = std::make_shared<QTemporaryDir>();
  const QString png = holder->isValid() ? holder->filePath(QStringLiteral("cover.png")) : QString();
  // If the temporary folder could not be made, its own error string is the problem; otherwise it
  // is whatever the conversion reports.
  const QString problem = png.isEmpty() ? holder->errorString() : WriteCoverPng(chosen, png);
  if (problem.isEmpty()) {
    record.picture = png;
    // The folder moves into the record only on success. On failure the holder goes out of scope
    // here, and QTemporaryDir deletes its folder by default.
    record.pictureHolder = std::move(holder);
  } else {
    // No picture is passed on, and the problem text makes the job's Refusal stop the run.
    record.picture.clear();
    record.pictureProblem = UiText::tr("封面图片“%1”无法转换为 PNG：%2").arg(chosen, problem);
  }
}

}  // namespace tessello
