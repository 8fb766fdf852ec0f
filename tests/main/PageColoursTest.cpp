// The pages' colours as the real window draws them: each option button in its colour from the window's tables (not
// the style's grey), and the mux and convert boxes light blue up to their edges, without a frame.
#include "TestKit.h"

#include "../controls/DrawnColour.h"

#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

struct Drawing {
  int tab;
  const char* control;
  QRgb colour;      // as drawn (RGB); the tables give 0xBBGGRR
  bool edgeToEdge;  // a box without a frame: its corner has the colour too
};

constexpr QRgb kBox = qRgb(192, 192, 255);  // 0xFFC0C0

constexpr Drawing kDrawings[] = {
    {0, "Option9", qRgb(117, 130, 170), false},
    {0, "Option10", qRgb(145, 157, 202), false},
    {0, "Option11", qRgb(187, 196, 228), false},
    {0, "Option12", qRgb(166, 176, 218), false},
    {2, "Option1(0)", qRgb(117, 130, 170), false},
    {2, "Option1(1)", qRgb(117, 130, 170), false},
    {3, "Combo1", kBox, true},
    {3, "TextT5", kBox, true},
    {3, "TextT1(0)", kBox, true},
    {3, "TextT1(6)", kBox, true},
    {4, "Option2(0)", qRgb(172, 181, 222), false},
    {4, "Option2(1)", qRgb(172, 181, 222), false},
    {4, "Option2(2)", kBox, false},
    {4, "T1(0)", kBox, true},
    {4, "Text11", kBox, true},
};

}  // namespace

class PageColoursTest : public QObject {
  Q_OBJECT
 private slots:
  void drawnInTheTablesColours_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kDrawings)); ++i) QTest::newRow(kDrawings[i].control) << i;
  }

  void drawnInTheTablesColours() {
    QFETCH(int, row);
    const Drawing& d = kDrawings[row];
    RealWindow w(nullptr);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    w.window->SelectTab(d.tab);
    auto* control = w.window->picTab(d.tab)->findChild<QWidget*>(QString::fromLatin1(d.control));
    QVERIFY(control);
    control->show();  // a path box shows once it holds a path
    QCOMPARE(DrawnBackground(control), QColor(d.colour));
    if (d.edgeToEdge) {
      QCOMPARE(Drawn(control, QPoint(0, 0)), QColor(d.colour));
      QCOMPARE(Drawn(control, QPoint(control->width() / 3, control->height() - 1)), QColor(d.colour));
    }
  }
};

QTEST_MAIN(PageColoursTest)
#include "PageColoursTest.moc"
