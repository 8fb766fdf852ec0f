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

  void formPicturesAreCompiledIn() {
    for (int k = 0; k < 12; ++k)
      QCOMPARE(QImage(QString(":/form/busy%1.png").arg(k, 2, 10, QChar('0'))).size(), QSize(41, 41));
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
#include "test_window_effects.moc"
