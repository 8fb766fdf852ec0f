#pragma once

// Window effects shared by Tessello's borderless, skinned windows: the skin loader, the region maker that cuts a
// window to the outline of its background picture, and dragging a window by one of its labels.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QString>

#include "services/SkinPictureFile.h"

class QWidget;

namespace tessello {

// The main window's skin pictures, named after the controls and holders that show them.
struct SkinPictures {
  QPixmap back;        // back.gif: the main window's own picture
  QPixmap Go;          // close.gif: close image
  QPixmap closeMeb;    // closeover.gif: close image under the mouse
  QPixmap closeMea;    // close.gif: close image, normal
  QPixmap tabLow;      // backTab.gif: tabs not in front
  QPixmap tabHigh;     // currentTab.gif: the tab in front
  QPixmap small;       // small.gif: minimise image
  QPixmap smallMeb;    // smallover.gif: minimise image under the mouse
  QPixmap smallMea;    // small.gif: minimise image, normal
  QPixmap dianb;       // dianb.gif: opacity switch while the strip is open
  QPixmap diana;       // diana.gif: opacity switch while the strip is closed
  QPixmap toumingb;    // toumingb.gif: the chosen opacity level
  QPixmap touminga;    // touminga.gif: the other opacity levels
  QPixmap chaptergy1;  // 00.gif: chapter-table button of the split tab, normal
  QPixmap chaptergy2;  // 01.gif: the same, pressed
  QPixmap Picture1;    // back0.bmp: side panel background
  QPixmap picTab[6];   // back1.bmp: background of all six tab pages

  // The file the loader stopped at (missing or unreadable), empty when every picture loaded.
  QString failedFile;
  bool complete() const { return failedFile.isEmpty(); }
};

// The path of `fileName` inside `<appDir>/<folder>`, both names matched without regard to case ("SKIN" finds
// "Skin", "back.gif" finds "BACK.GIF"). Empty when there is no such file.
QString SkinFilePath(const QString& appDir, const QString& folder, const QString& fileName);

// One picture from the skin folder; a null pixmap when it is missing or unreadable. At a `ratio` above 1 its 2x
// drawing when the skin has one (see LoadSkinPixmap): device pixel ratio 2, the same size in the window's pixels
// (deviceIndependentSize), so a window's geometry and outline come out as from the 1x picture.
QPixmap LoadSkinPicture(const QString& appDir, const QString& folder, const QString& fileName,
                        qreal ratio = SkinPixelRatio());

// Loads the main window's skin from `<appDir>/<folder>/` in the fixed order, each picture as LoadSkinPicture does
// (the tab pages' back1.bmp always at 1x). The first missing or unreadable file ends the loading: the pictures
// before it stay, the later ones (and the copies to the tab pages) stay null.
SkinPictures LoadSkin(const QString& appDir, const QString& folder = QStringLiteral("SKIN"),
                      qreal ratio = SkinPixelRatio());

// The region of the pixels of `surface` that are not exactly `colour`, over a window of `size` pixels, built from
// vertical runs column by column. Column 0 and row 0 always lie outside; a run that reaches the last row ends one
// pixel below it. Only red, green and blue are compared, so near-white pixels stay inside.
QRegion ShapeRegion(const QImage& surface, QColor colour, QSize size);

// Cuts `form` to the region of its own drawing (its background, without child widgets) that is not `colour`, and
// returns that region. The second form takes the picture explicitly.
QRegion ShapeWindow(QWidget* form, QColor colour = QColor(255, 255, 255));
QRegion ShapeWindow(QWidget* form, const QImage& surface, QColor colour = QColor(255, 255, 255));

// Lets the user move `grip`'s window with the mouse after a button press on `grip` at `globalPressPos`: the
// platform's own window move where it has one, otherwise the window follows the mouse until the button is released.
// Returns true when the platform's move was used.
bool DragWindow(QWidget* grip, QPointF globalPressPos);

}  // namespace tessello
