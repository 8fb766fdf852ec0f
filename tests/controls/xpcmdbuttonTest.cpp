// The push button: its cells, the events it raises and their order, the leave timer and the nine-piece painting.
#include "controls/xpcmdbutton.h"

#include <QCursor>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace tessello;

// init gives each test a fresh form and button and cleanup deletes them; events collects the
// button's signals in the order they were raised.
class XpCmdButtonTest : public QObject {
  Q_OBJECT

 private:
  QWidget* form = nullptr;
  xpcmdbutton* button = nullptr;
  QStringList events;

  // Mouse signals are recorded by button number only and key signals by key code, so tests compare
  // plain strings.
  void record(xpcmdbutton* b) {
    connect(b, &xpcmdbutton::Click, this, [this] { events << "Click"; });
    connect(b, &xpcmdbutton::MouseOut, this, [this] { events << "MouseOut"; });
    connect(b, &xpcmdbutton::MouseDown, this,
            [this](int btn, int, double, double) { events << QString("MouseDown %1").arg(btn); });
    connect(b, &xpcmdbutton::MouseMove, this,
            [this](int btn, int, double, double) { events << QString("MouseMove %1").arg(btn); });
    connect(b, &xpcmdbutton::MouseUp, this,
            [this](int btn, int, double, double) { events << QString("MouseUp %1").arg(btn); });
    connect(b, &xpcmdbutton::KeyDown, this, [this](int key, int) { events << QString("KeyDown %1").arg(key); });
    connect(b, &xpcmdbutton::KeyPress, this, [this](int ascii) { events << QString("KeyPress %1").arg(ascii); });
    connect(b, &xpcmdbutton::KeyUp, this, [this](int key, int) { events << QString("KeyUp %1").arg(key); });
  }

  // Global point 40 pixels beyond the button's bottom-right corner, used to park the real cursor
  // off the button.
  QPoint outside() const { return button->mapToGlobal(QPoint(button->width() + 40, button->height() + 40)); }
  QPoint centre() const { return button->rect().center(); }

  // Moves the real cursor, which the leave timer reads; the platform may report that move as a mouse move,
  // so it is delivered before the simulated input of the test and then forgotten.
  void placeCursor(QPoint global) {
    QCursor::setPos(global);
    QCoreApplication::processEvents();
  }

 private slots:
  // The cursor is parked at the origin before the form exists. After showing, it is moved off the
  // button and events cleared, so anything raised by showing or by that move is not seen by the
  // test.
  void init() {
    QCursor::setPos(0, 0);
    form = new QWidget;
    form->resize(200, 120);
    button = new xpcmdbutton(QStringLiteral("S"), form);
    button->setGeometry(50, 40, 33, 33);
    events.clear();
    record(button);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    placeCursor(outside());
    events.clear();
  }

  void cleanup() {
    delete form;
    form = nullptr;
  }

  // Cell 0 is the rest look and cell 4 the rest look in State 1. State 2 is stored but leaves cell
  // 4 chosen, and disabling then enabling returns to that kept choice.
  void restCellFollowsState() {
    QCOMPARE(button->CurrentCell(), 0);
    button->SetState(1);
    QCOMPARE(button->CurrentCell(), 4);
    button->SetState(2);  // other values keep the last choice
    QCOMPARE(button->CurrentCell(), 4);
    QCOMPARE(button->State(), 2);
    button->setEnabled(false);
    button->setEnabled(true);
    QCOMPARE(button->CurrentCell(), 4);
    button->SetState(0);
    QCOMPARE(button->CurrentCell(), 0);
  }

  // Hover shows cell 3 and starts the leave timer; the only events are moves with no button held,
  // recorded as 0.
  void hoverStartsLeaveTimerAndLeavingRaisesMouseOutOnce() {
    placeCursor(button->mapToGlobal(centre()));
    QTest::mouseMove(button, centre());
    QCOMPARE(button->CurrentCell(), 3);
    QVERIFY(button->LeaveTimerActive());
    QVERIFY(!events.isEmpty());
    QCOMPARE(events.count("MouseMove 0"), events.size());

    QTest::qWait(40);  // ticks with the cursor inside change nothing
    QCOMPARE(button->CurrentCell(), 3);
    QVERIFY(!events.contains("MouseOut"));

    // Only the real cursor moves here, with no mouse event, so the leave timer's tick alone must
    // notice the exit, restore cell 0, stop itself and raise MouseOut once.
    QCursor::setPos(outside());
    QTRY_COMPARE(button->CurrentCell(), 0);
    QVERIFY(!button->LeaveTimerActive());
    QTest::qWait(50);
    QCOMPARE(events.count("MouseOut"), 1);
  }

  // Leaving returns to the rest cell of the current state, 4 for State 1, rather than always to 0.
  void leavingReturnsToTheStateRestCell() {
    button->SetState(1);
    placeCursor(button->mapToGlobal(centre()));
    events.clear();
    QTest::mouseMove(button, centre());
    QCOMPARE(button->CurrentCell(), 3);
    QCursor::setPos(outside());
    QTRY_COMPARE(button->CurrentCell(), 4);
  }

  // The left button is recorded as 1; the pressed look is cell 1, and Click comes after MouseUp
  // when release is inside.
  void pressAndReleaseInsideClicks() {
    placeCursor(button->mapToGlobal(centre()));
    events.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    QCOMPARE(button->CurrentCell(), 1);
    QTest::mouseMove(button, centre() + QPoint(2, 2));
    QCOMPARE(button->CurrentCell(), 1);  // moving with the left button held keeps the pressed look
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre());
    QCOMPARE(button->CurrentCell(), 0);
    QCOMPARE(events, (QStringList{"MouseDown 1", "MouseMove 1", "MouseUp 1", "Click"}));
  }

  // The expected list holds no MouseMove for the drag outside; MouseOut comes from the timer tick,
  // and a release outside raises MouseUp but no Click.
  void releaseOutsideGivesNoClick() {
    placeCursor(button->mapToGlobal(centre()));
    events.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    // Dragged outside while the cursor that the leave timer reads is still over the button: ticks come and go,
    // the pressed look stays.
    const QPoint away(button->width() + 30, 5);
    QTest::mouseMove(button, away);
    // Several check periods pass while the real cursor is still over the button, so every tick
    // finds it inside.
    QTest::qWait(4 * xpcmdbutton::LeaveCheckMs);
    QCOMPARE(button->CurrentCell(), 1);
    // The first tick that finds the cursor outside returns to the rest look.
    QCursor::setPos(button->mapToGlobal(away));
    QTRY_COMPARE(button->CurrentCell(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, away);
    QCOMPARE(button->CurrentCell(), 0);
    QCOMPARE(events, (QStringList{"MouseDown 1", "MouseOut", "MouseUp 1"}));
  }

  // The right button is recorded as 2; it shows the pressed look but releasing it raises no Click.
  void otherButtonsPressButDoNotClick() {
    QTest::mousePress(button, Qt::RightButton, {}, centre());
    QCOMPARE(button->CurrentCell(), 1);
    QTest::mouseRelease(button, Qt::RightButton, {}, centre());
    QCOMPARE(button->CurrentCell(), 0);
    QCOMPARE(events, (QStringList{"MouseDown 2", "MouseUp 2"}));
  }

  // Disabled shows cell 2 with a pale caption colour; mouse input raises no event and changes no
  // cell. Enabling restores cell 0 and a black caption.
  void disabledLooksPaleAndTakesNoMouse() {
    button->setEnabled(false);
    QCOMPARE(button->CurrentCell(), 2);
    QCOMPARE(button->CaptionLabel()->palette().color(QPalette::WindowText), QColor(161, 161, 146));
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre());
    QTest::mouseMove(button, centre());
    QCOMPARE(button->CurrentCell(), 2);
    QVERIFY(events.isEmpty());

    button->setEnabled(true);
    QCOMPARE(button->CurrentCell(), 0);
    QCOMPARE(button->CaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
  }

  // Space and Return are each forwarded as KeyDown, KeyPress and KeyUp with codes 32 and 13, and
  // neither raises Click.
  void keysAreForwardedButNeverClick() {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(events, (QStringList{"KeyDown 32", "KeyPress 32", "KeyUp 32", "KeyDown 13", "KeyPress 13", "KeyUp 13"}));
  }

  void captionIsCentredAfterChanges() {
    // Centring uses integer division, so an odd leftover pixel falls to the right or bottom.
    auto centred = [this] {
      const QLabel* lbl = button->CaptionLabel();
      return lbl->x() == (button->width() - lbl->width()) / 2 && lbl->y() == (button->height() - lbl->height()) / 2;
    };
    QVERIFY(centred());
    button->SetCaption(QStringLiteral("......"));
    QCOMPARE(button->Caption(), QStringLiteral("......"));
    QVERIFY(centred());
    QFont big = button->font();
    big.setPointSize(big.pointSize() + 6);
    button->setFont(big);
    QCOMPARE(button->CaptionLabel()->font().pointSize(), big.pointSize());
    QVERIFY(centred());
    button->resize(80, 25);
    QVERIFY(centred());
  }

  // Corners and edges keep 3 pixels whatever the size; the centre takes the rest.
  void ninePiecePaintingOfSmallButton_data() {
    QTest::addColumn<int>("cell");
    QTest::newRow("rest") << 0;
    QTest::newRow("hover") << 3;
    QTest::newRow("rest, State 1") << 4;
  }

  // The strip is 90 x 21, five cells of 18 pixels, and cell n starts at column n * 18. On a 13 x
  // 13 button, the 3-pixel corners are copied unscaled and edges stretch the cell's middle column
  // 9; the 7 x 7 centre is scaled from the cell's 12 x 15 centre, so each centre pixel need only
  // match some source row.
  void ninePiecePaintingOfSmallButton() {
    QFETCH(int, cell);
    const QImage strip = QImage(":/controls/xpcmdbutton.bmp").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(strip.size(), QSize(90, 21));

    // A second button on the shown form, shown itself so it can be hovered and grabbed.
    xpcmdbutton small(QString{}, form);
    small.setGeometry(5, 5, 13, 13);
    small.show();
    if (cell == 4) small.SetState(1);
    // Hover needs both the real cursor over the button, which the leave timer reads, and a move
    // event.
    if (cell == 3) {
      placeCursor(small.mapToGlobal(QPoint(6, 6)));
      QTest::mouseMove(&small, QPoint(6, 6));
    }
    QCOMPARE(small.CurrentCell(), cell);
    const QImage shot = small.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ox = cell * 18;
    auto src = [&](int x, int y) { return strip.pixel(ox + x, y); };
    for (int d = 0; d < 3; ++d) {
      QCOMPARE(shot.pixel(d, d), src(d, d));                      // top-left corner
      QCOMPARE(shot.pixel(12 - d, d), src(17 - d, d));            // top-right corner
      QCOMPARE(shot.pixel(d, 12 - d), src(d, 20 - d));            // bottom-left corner
      QCOMPARE(shot.pixel(12 - d, 12 - d), src(17 - d, 20 - d));  // bottom-right corner
      QCOMPARE(shot.pixel(6, d), src(9, d));                      // top edge, stretched
      QCOMPARE(shot.pixel(6, 12 - d), src(9, 20 - d));            // bottom edge
    }
    QList<QRgb> centrePiece;  // the 7 x 7 centre comes from the cell's 12 x 15 centre
    for (int y = 3; y < 18; ++y) centrePiece << src(9, y);
    for (int y = 3; y < 10; ++y) QVERIFY(centrePiece.contains(shot.pixel(6, y)));
  }
};

QTEST_MAIN(XpCmdButtonTest)
#include "xpcmdbuttonTest.moc"
