// Window effects: the region cut from a background picture, the skin loader on the shipped skin, window dragging.
#include "appearance/WindowEffects.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tessello;

namespace {

const QString AssetsDir = QStringLiteral(TESSELLO_ASSETS_DIR);
constexpr QRgb White = 0xFFFFFF;

// A picture from rows of characters: '.' white, 'n' near-white 0xFEFFFF, '#' a window colour.
QImage pictureOf(const QStringList& rows) {
  QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QChar c = rows[y][x];
      image.setPixel(x, y, c == '.' ? qRgb(255, 255, 255) : c == 'n' ? qRgb(254, 255, 255) : qRgb(90, 100, 150));
    }
  return image;
}

// The same picture as rows, '#' inside the region and '.' outside, over `rows` + 1 rows (a run reaching the last
// row ends one pixel below it).
QStringList regionRows(const QRegion& region, int w, int h) {
  QStringList rows;
  for (int y = 0; y <= h; ++y) {
    QString row;
    for (int x = 0; x < w; ++x) row += region.contains(QPoint(x, y)) ? '#' : '.';
    rows << row;
  }
  return rows;
}

// A form that paints its background picture, as the skinned windows do.
class PictureForm : public QWidget {
 public:
  explicit PictureForm(QImage picture) : picture_(std::move(picture)) { resize(picture_.size()); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

 private:
  QImage picture_;
};

// A form that paints a skin pixmap over its whole rectangle, as the skinned windows paint their background.
class PixmapForm : public QWidget {
 public:
  PixmapForm(QPixmap picture, QSize size) : picture_(std::move(picture)) { resize(size); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(rect(), picture_); }

 private:
  QPixmap picture_;
};

bool copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
    if (!QFile::copy(f.filePath(), to + '/' + f.fileName())) return false;
  return true;
}

}  // namespace

class WindowEffectsTest : public QObject {
  Q_OBJECT

 private slots:
  void shapeRegionCutsWhite_data() {
    QTest::addColumn<QStringList>("picture");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("white border cut, near-white kept, column 0 and row 0 outside")
        << QStringList{"......", ".####.", ".#n##.", ".####.", "......"}
        << QStringList{"......", ".####.", ".####.", ".####.", "......", "......"};
    QTest::newRow("no white at all: column 0 and row 0 still outside, runs end below the last row")
        << QStringList{"####", "####", "####"} << QStringList{"....", ".###", ".###", ".###"};
    QTest::newRow("holes inside and separate runs in one column")
        << QStringList{"......", ".#..#.", ".####.", ".#.n#.", "......"}
        << QStringList{"......", ".#..#.", ".####.", ".#.##.", "......", "......"};
    QTest::newRow("near-white everywhere stays") << QStringList{"nnn", "nnn"} << QStringList{"...", ".nn", ".nn"};
  }

  void shapeRegionCutsWhite() {
    QFETCH(QStringList, picture);
    QFETCH(QStringList, expected);
    const QImage image = pictureOf(picture);
    const QRegion region = ShapeRegion(image, QColor(255, 255, 255), image.size());
    QStringList want = expected;
    for (QString& row : want) row.replace('n', '#');
    QCOMPARE(regionRows(region, image.width(), image.height()), want);
  }

  // The form's own drawing decides; a white child widget does not punch a hole.
  void shapeWindowMasksTheForm() {
    PictureForm form(pictureOf({"........", ".######.", ".######.", ".######.", "........"}));
    auto* child = new QWidget(&form);
    child->setGeometry(2, 2, 3, 2);
    child->setAutoFillBackground(true);
    QPalette pal = child->palette();
    pal.setColor(QPalette::Window, Qt::white);
    child->setPalette(pal);

    const QRegion region = ShapeWindow(&form);
    QCOMPARE(form.mask(), region);
    QCOMPARE(regionRows(region, 8, 5),
             (QStringList{"........", ".######.", ".######.", ".######.", "........", "........"}));
  }

  void shippedBackgroundIsCutToItsOutline() {
    const QImage back(AssetsDir + "/SKIN/back.gif");
    QCOMPARE(back.size(), QSize(777, 478));
    const QRegion region = ShapeRegion(back, QColor(255, 255, 255), back.size());
    QVERIFY(!region.contains(QPoint(1, 1)));  // rounded corners are cut
    QVERIFY(!region.contains(QPoint(775, 476)));
    QVERIFY(region.contains(QPoint(388, 240)));  // the body stays whole
    QVERIFY(region.contains(QPoint(388, 1)));
    // No hole anywhere inside: every pixel that is not white belongs to the region.
    for (int y = 1; y < back.height(); ++y)
      for (int x = 1; x < back.width(); ++x)
        if ((back.pixel(x, y) & 0xFFFFFF) != White) QVERIFY(region.contains(QPoint(x, y)));
  }

  void loadSkinFindsEveryPicture_data() {
    QTest::addColumn<QString>("folderOnDisk");
    QTest::addColumn<QString>("renameFrom");
    QTest::addColumn<QString>("renameTo");
    QTest::newRow("SKIN") << "SKIN" << QString() << QString();
    QTest::newRow("Skin, file names in other case") << "Skin"
                                                    << "backTab.gif"
                                                    << "BACKTAB.GIF";
    QTest::newRow("skin") << "skin"
                          << "back0.bmp"
                          << "Back0.BMP";
  }

  void loadSkinFindsEveryPicture() {
    QFETCH(QString, folderOnDisk);
    QFETCH(QString, renameFrom);
    QFETCH(QString, renameTo);
    QTemporaryDir app;
    QVERIFY(copyTree(AssetsDir + "/SKIN", app.filePath(folderOnDisk)));
    if (!renameFrom.isEmpty())
      QVERIFY(
          QFile::rename(app.filePath(folderOnDisk + '/' + renameFrom), app.filePath(folderOnDisk + '/' + renameTo)));

    const SkinPictures skin = LoadSkin(app.path(), QStringLiteral("SKIN"));
    QVERIFY2(skin.complete(), qPrintable(skin.failedFile));
    QCOMPARE(skin.back.size(), QSize(777, 478));
    QCOMPARE(skin.tabLow.size(), QSize(84, 26));
    QCOMPARE(skin.tabHigh.size(), QSize(84, 26));
    QCOMPARE(skin.Picture1.size(), QSize(218, 349));
    QCOMPARE(skin.touminga.size(), QSize(25, 25));
    QCOMPARE(skin.diana.size(), QSize(17, 17));
    QCOMPARE(skin.chaptergy1.size(), QSize(65, 25));
    for (const QPixmap& page : skin.picTab) QCOMPARE(page.size(), QSize(401, 349));
    for (const QPixmap* p : {&skin.Go, &skin.closeMea, &skin.closeMeb, &skin.small, &skin.smallMea, &skin.smallMeb,
                             &skin.dianb, &skin.toumingb, &skin.chaptergy2})
      QVERIFY(!p->isNull());

    // The secondary windows' pictures, read from "Skin".
    QCOMPARE(LoadSkinPicture(app.path(), "Skin", "SUI.gif").size(), QSize(486, 400));
    QCOMPARE(LoadSkinPicture(app.path(), "Skin", "SUI-F.gif").size(), QSize(284, 233));
    QCOMPARE(LoadSkinPicture(app.path(), "Skin", "finish.gif").size(), QSize(282, 134));
    QCOMPARE(LoadSkinPicture(app.path(), "Skin", "sb1.gif").size(), QSize(60, 20));
    QCOMPARE(LoadSkinPicture(app.path(), "Skin", "sb2.gif").size(), QSize(60, 20));
  }

  // A missing picture ends the loading there: earlier pictures stay, later ones and the tab pages stay empty.
  void loadSkinStopsAtAMissingPicture() {
    QTemporaryDir app;
    QVERIFY(copyTree(AssetsDir + "/SKIN", app.filePath("SKIN")));
    QVERIFY(QFile::remove(app.filePath("SKIN/backTab.gif")));
    const SkinPictures skin = LoadSkin(app.path());
    QCOMPARE(skin.failedFile, QStringLiteral("backTab.gif"));
    QVERIFY(!skin.back.isNull());
    QVERIFY(!skin.closeMea.isNull());
    QVERIFY(skin.tabLow.isNull());
    QVERIFY(skin.tabHigh.isNull());
    QVERIFY(skin.picTab[0].isNull());

    QVERIFY(LoadSkin(app.path(), "NOSUCH").back.isNull());
    QCOMPARE(LoadSkin(app.path(), "NOSUCH").failedFile, QStringLiteral("back.gif"));
  }

  void unreadablePictureCountsAsMissing() {
    QTemporaryDir app;
    QVERIFY(copyTree(AssetsDir + "/SKIN", app.filePath("SKIN")));
    QFile broken(app.filePath("SKIN/small.gif"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    const SkinPictures skin = LoadSkin(app.path());
    QCOMPARE(skin.failedFile, QStringLiteral("small.gif"));
    QVERIFY(!skin.tabHigh.isNull());
    QVERIFY(skin.small.isNull());
  }

  // On a 2x screen the loader gives the picture drawn at twice the pixels, the same size in the window's pixels;
  // the outline a window cuts from it, either way the windows derive it, is the one of the 1x picture.
  void sharpPictureAtRatioTwo_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shaped");
    QTest::newRow("main window") << "back.gif" << true;
    QTest::newRow("chapter editor and converter") << "SUI.gif" << true;
    QTest::newRow("chapter list") << "SUI-F.gif" << true;
    QTest::newRow("completion notice") << "finish.gif" << true;
    QTest::newRow("close image") << "close.gif" << false;
    QTest::newRow("tab in front") << "currentTab.gif" << false;
    QTest::newRow("OK button") << "sb1.gif" << false;
  }

  void sharpPictureAtRatioTwo() {
    QFETCH(QString, file);
    QFETCH(bool, shaped);
    QTemporaryDir app;
    QVERIFY(copyTree(AssetsDir + "/SKIN", app.filePath("Skin")));
    const QPixmap one = LoadSkinPicture(app.path(), "SKIN", file, 1);
    const QPixmap two = LoadSkinPicture(app.path(), "SKIN", file, 2);
    QVERIFY(!one.isNull());
    QCOMPARE(one.devicePixelRatio(), 1.0);
    QCOMPARE(two.devicePixelRatio(), 2.0);
    QCOMPARE(two.size(), one.size() * 2);
    QCOMPARE(two.deviceIndependentSize(), QSizeF(one.size()));
    QVERIFY(two.toImage() != one.toImage().scaled(two.size()));  // drawn anew, not the 1x picture blown up
    if (!shaped) return;

    const QColor white(255, 255, 255);
    const QRegion outline = ShapeRegion(one.toImage(), white, one.size());
    // The main window and the completion notice shrink their picture to the window's size ...
    QCOMPARE(ShapeRegion(two.toImage().scaled(one.size()), white, one.size()), outline);
    // ... the other windows cut themselves to what they paint.
    PixmapForm form(two, one.size());
    QCOMPARE(ShapeWindow(&form), outline);
  }

  void sharpPictureFallsBack_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<qreal>("wantRatio");  // 0: no picture
    QTest::newRow("no 2x drawing: the 1x picture") << "remove back@2x.png" << 1.0;
    QTest::newRow("2x drawing of another size: the 1x picture") << "shrink back@2x.png" << 1.0;
    QTest::newRow("2x drawing in other case") << "rename back@2x.png BACK@2X.PNG" << 2.0;
    QTest::newRow("1x picture missing: none, even with a 2x drawing") << "remove back.gif" << 0.0;
  }

  void sharpPictureFallsBack() {
    QFETCH(QString, change);
    QFETCH(qreal, wantRatio);
    QTemporaryDir app;
    QVERIFY(copyTree(AssetsDir + "/SKIN", app.filePath("SKIN")));
    const QStringList words = change.split(' ');
    const QString path = app.filePath("SKIN/" + words[1]);
    if (words[0] == "remove") QVERIFY(QFile::remove(path));
    if (words[0] == "rename") QVERIFY(QFile::rename(path, app.filePath("SKIN/" + words[2])));
    if (words[0] == "shrink") QVERIFY(QImage(path).scaled(1000, 600).save(path));

    const SkinPictures skin = LoadSkin(app.path(), "SKIN", 2);
    if (wantRatio == 0) {
      QCOMPARE(skin.failedFile, QStringLiteral("back.gif"));
      return;
    }
    QVERIFY2(skin.complete(), qPrintable(skin.failedFile));
    QCOMPARE(skin.back.devicePixelRatio(), wantRatio);
    QCOMPARE(skin.back.deviceIndependentSize(), QSizeF(777, 478));
    QCOMPARE(skin.tabHigh.devicePixelRatio(), 2.0);
    // The tab pages tile their picture at its pixel size: it stays 1x.
    for (const QPixmap& page : skin.picTab) QCOMPARE(page.devicePixelRatio(), 1.0);
  }

  void formPicturesAreCompiledIn() {
    for (int k = 0; k < 12; ++k) {
      const QString frame = QString(":/form/busy%1.png").arg(k, 2, 10, QChar('0'));
      QCOMPARE(QImage(frame).size(), QSize(41, 41));
      // Each frame has its 2x drawing, which the skin's loader finds in the resources as well.
      const QPixmap sharp = LoadSkinPixmap(frame, 2);
      QCOMPARE(sharp.devicePixelRatio(), 2.0);
      QCOMPARE(sharp.deviceIndependentSize(), QSizeF(41, 41));
    }
    QVERIFY(!QImage(":/form/tessello.png").isNull());
    QVERIFY(!QImage(":/form/tessello-32.png").isNull());
  }

  // Without a system move (the offscreen platform has none) the window follows the mouse until release.
  void dragWindowMovesTheWindow() {
    QWidget form;
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.setGeometry(100, 100, 200, 120);
    auto* label = new QWidget(&form);
    label->setGeometry(0, 0, 80, 30);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint start = form.pos();

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    if (DragWindow(label, label->mapToGlobal(QPointF(10, 10)))) QSKIP("the platform moves the window itself");
    QTest::mouseMove(label, QPoint(40, 25));
    QCOMPARE(form.pos(), start + QPoint(30, 15));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(40, 25));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPoint after = form.pos();
    QTest::mouseMove(label, QPoint(70, 70));  // released: no more moving
    QCOMPARE(form.pos(), after);
  }
};

QTEST_MAIN(WindowEffectsTest)
#include "WindowEffectsTest.moc"
