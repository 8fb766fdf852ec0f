// The control kit's colours as they are drawn, not as the palette holds them: a row's back colour must reach the
// pixels of each kind of control (an option or check box paints from another role than a label does), and a box
// without a frame shows its colour up to its edge.
#include "controls/ControlTable.h"

#include "DrawnColour.h"

#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

using enum ControlKind;

constexpr quint32 kBack = 0xAA8275;  // as BGR: RGB (117, 130, 170)
const QColor kBackRgb(117, 130, 170);

}  // namespace

class ControlTableTest : public QObject {
  Q_OBJECT

 private slots:
  void backColourIsDrawn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::newRow("option") << int(kOption) << 255;
    QTest::newRow("check box") << int(kCheck) << 255;
    QTest::newRow("label") << int(kLabel) << 900;
    QTest::newRow("text box without frame") << int(kTextBox) << 1200;
    QTest::newRow("list without frame") << int(kCombo) << 1200;
  }

  void backColourIsDrawn() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QWidget form;
    form.resize(300, 100);
    const ControlRow row{ControlKind(kind), "control", 150,   150,       width,   270,
                         nullptr,           nullptr,   kBack, kNoColour, kNoFrame};
    QWidget* control = BuildControl(&form, row);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(DrawnBackground(control), kBackRgb);
  }

  // Without a frame the colour reaches the box's corner; with one the corner is the frame's.
  void boxWithoutFrameHasNoBorder_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("text box") << int(kTextBox);
    QTest::newRow("list") << int(kCombo);
  }

  void boxWithoutFrameHasNoBorder() {
    QFETCH(int, kind);
    QWidget form;
    form.resize(300, 100);
    QWidget* bare = BuildControl(
        &form, {ControlKind(kind), "bare", 150, 150, 1200, 270, nullptr, nullptr, kBack, kNoColour, kNoFrame});
    QWidget* framed = BuildControl(&form, {ControlKind(kind), "framed", 150, 600, 1200, 270, nullptr, nullptr, kBack});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(Drawn(bare, QPoint(0, 0)), kBackRgb);
    QCOMPARE(Drawn(bare, QPoint(bare->width() / 2, bare->height() - 1)), kBackRgb);
    QVERIFY(Drawn(framed, QPoint(0, 0)) != kBackRgb);
  }
};

QTEST_MAIN(ControlTableTest)
#include "ControlTableTest.moc"
