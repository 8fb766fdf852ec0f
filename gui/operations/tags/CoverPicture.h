#pragma once
// Reading a chosen cover picture: a preview for the cover box, scaled while it is read (a 6000 x 6000
// photo is neither decoded in full nor stopped by Qt's image size limit), and the file mp4tags is
// given: JPEG and PNG as they are, any other picture Qt reads written out as PNG first.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tessello {

struct TagsRecord;

struct CoverPreview {
  QImage image;       // null when the file could not be read
  QSize natural;      // the picture's own size
  QByteArray format;  // as Qt names it after looking at the content: "jpeg", "png", "bmp", ...
  QString error;      // why it could not be read
};

// Reads the picture at the size it is drawn at in a box of boxPixels (its own size when smaller).
CoverPreview ReadCoverPreview(const QString& path, QSize boxPixels);

// The picture's format as Qt names it, judged by the file's content; empty when Qt cannot read it.
QByteArray CoverFormat(const QString& path);

// True for the formats mp4tags embeds as they are.
bool EmbedsAsIs(const QByteArray& format);

// Writes the picture as a PNG file; empty on success, otherwise why not.
QString WriteCoverPng(const QString& picture, const QString& pngPath);

// Puts the chosen cover into the record: as it is for JPEG and PNG, else as a PNG made from it in a
// temporary folder the record keeps alive; when that fails, the record carries the reason.
void PrepareCover(TagsRecord& record, const QString& chosen);

}  // namespace tessello
