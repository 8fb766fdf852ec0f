// Both windows as the user sees them: every control lies inside the window's skin outline (a control outside it
// would be cut away), the windows sit at their place beside the main window, and with TESSELLO_SHOT_DIR set
// the windows are saved as PNG pictures to look at.
#include "TestKit.h"
#include "dialogs/ChapterEditor.h"
#include "dialogs/ConverterFrontEnd.h"
#include "services/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessello;
using tessello::testkit::ScriptedDialogs;

namespace {

// The window is shown and must be exposed before its mask is read. Each visible direct child
// except lblForm3 must lie inside the window's rectangle and be wholly covered by the mask:
// intersecting the outline with the child's rectangle must give that rectangle back unchanged.
void CheckInsideOutline(QWidget& window, const char* shot) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRegion outline = window.mask();
  ASSERT_FALSE(outline.isEmpty()) << "the skin did not shape the window";
  // Only direct children are checked, because geometry() is relative to the parent, and the mask
  // is in the window's own coordinates.
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || child->objectName() == QLatin1String("lblForm3")) continue;
    const QRect place = child->geometry();
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(place)) << child->objectName().toStdString();
    EXPECT_EQ(outline.intersected(place), QRegion(place))
        << child->objectName().toStdString() << " is partly cut away by the window's outline";
  }
  // A picture is written only when the variable is non-empty, under the name given in `shot`
  // inside that folder.
  const QString folder = qEnvironmentVariable("TESSELLO_SHOT_DIR");
  if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(QString::fromLatin1(shot)));
}

TEST(RenderDialogs, ChapterEditor) {
  ScriptedDialogs dialogs;
  QWidget main;
  main.move(100, 80);
  ChapterEditor editor(QStringLiteral(TESSELLO_APP_DIR), dialogs, &main);
  // The main window was moved to (100, 80) just before, so the expected place is that origin plus
  // the twip offsets, which shows the editor is placed relative to its parent.
  EXPECT_EQ(editor.pos(), QPoint(100 + Twips(2300), 80 + Twips(1700)));
  EXPECT_EQ(editor.size(), QSize(Twips(7290), Twips(6000)));
  // Two rows are added, the second with a time and a non-Latin title, and a row is selected, so
  // the outline check and the picture see a filled list.
  editor.Add();
  editor.Txt_id()->setText(QStringLiteral("00:05:00.000"));
  editor.Txt_xm()->setText(QStringLiteral("第二章 开始"));
  editor.Add();
  editor.SelectRow(1);
  CheckInsideOutline(editor, "chapter.png");
}

TEST(RenderDialogs, ConverterFrontEnd) {
  ScriptedDialogs dialogs;
  RecordingRunner runner(QStringLiteral(TESSELLO_APP_DIR), PlatformProfile::Posix());
  QWidget main;
  main.move(100, 80);
  ConverterFrontEnd front(runner, dialogs, &main);
  EXPECT_EQ(front.pos(), QPoint(100 + Twips(2300), 80 + Twips(1700)));
  EXPECT_EQ(front.size(), QSize(Twips(7170), Twips(6000)));
  // Each answer is queued before the call that opens its dialog. The paths hold non-Latin
  // characters and a space.
  dialogs.openAnswers << QStringLiteral("/home/user/视频/timecodes v2.txt");
  front.ChooseInput();
  dialogs.saveAnswers << QStringLiteral("/home/user/视频/timecodes v1.txt");
  front.ChooseOutput();
  // The combo box and a text field are changed so the checked window shows an edited state, not
  // just its defaults.
  front.Combo1()->setCurrentIndex(1);
  front.Text3(0)->setText(QStringLiteral("30000/1001"));
  CheckInsideOutline(front, "converter.png");
}

}  // namespace
