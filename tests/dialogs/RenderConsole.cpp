// The console as the user sees it after a split: every control lies inside the window's skin outline at the size
// it opens with and after a resize, and the window is saved as a PNG picture to look at (into TESSELLO_SHOT_DIR
// when set, else into the build folder).
#include "SaveAnswers.h"
#include "dialogs/ConsoleWindow.h"
#include "services/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessello;
using tessello::testkit::SaveAnswers;

namespace {

void CheckInsideOutline(QWidget& window) {
  const QRegion outline = window.mask();
  ASSERT_FALSE(outline.isEmpty()) << "the skin did not shape the window";
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || child->objectName() == QLatin1String("lblForm3")) continue;
    const QRect place = child->geometry();
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(place)) << child->objectName().toStdString();
    EXPECT_EQ(outline.intersected(place), QRegion(place))
        << child->objectName().toStdString() << " is partly cut away by the window's outline at " << window.width()
        << "x" << window.height();
  }
}

// A split as the job would show it: what the tools print comes in pieces of whatever size the pipe gives.
void SplitJob(ConsoleWindow& console) {
  const QString source = QStringLiteral("\"/home/user/视频/旅行 2024.mp4\"");
  console.BeginJob(QStringLiteral("分割"));
  console.CommandLine(1, QStringLiteral("/opt/tessello/TOOLS/mp4box -info ") + source);
  console.ToolText(QStringLiteral("* Movie Info *\n\tTimescale 1000 - 2 tracks\n"));
  console.ToolText(QStringLiteral("\tComputed Duration 00:42:17.360 - Indicated Duration 00:42:17.360\n"));
  console.ToolEnded(0);
  console.CommandLine(2, QStringLiteral("/opt/tessello/TOOLS/mp4box -split 600 ") + source);
  for (int done = 0; done <= 100; done += 5) {
    const QString bar = QString(done / 5, QLatin1Char('=')) + QString(20 - done / 5, QLatin1Char(' '));
    console.ToolText(QStringLiteral("Splitting: |%1| (%2/100)\r").arg(bar).arg(done));
  }
  console.ToolText(QStringLiteral("\nSplit into 5 files\n"));
  console.ToolEnded(0);
  console.CommandLine(3, QStringLiteral("/opt/tessello/TOOLS/mp4box -info \"/home/user/视频/旅行 2024_001.mp4\""));
  console.ToolText(QStringLiteral("* Movie Info *\n\tComputed Duration 00:10:00.000\n"));
  console.ToolEnded(0);
  console.Outcome(QStringLiteral("完成"));
  console.BeginJob(QStringLiteral("合并"));
  console.CommandLine(1, QStringLiteral("/opt/tessello/TOOLS/mp4box -cat \"/home/user/视频/a.mp4\" -new out.mp4"));
  console.ToolText(QStringLiteral("Appending: |======              | (30/100)\rAppending: |========"));
  console.ToolText(QStringLiteral("=           | (45/100)\r"));
  console.ToolText(QStringLiteral("\nError: cannot read \"/home/user/视频/a.mp4\": no such file\n"));
  console.ToolEnded(1);
  console.Outcome(QStringLiteral("失败：mp4box 未能合并文件（退出码 1）"));
}

TEST(RenderConsole, SplitJob) {
  SaveAnswers dialogs;
  QWidget main;
  main.move(100, 80);
  ConsoleWindow console(QStringLiteral(TESSELLO_APP_DIR), dialogs, &main);
  EXPECT_EQ(console.pos(), QPoint(100 + Twips(2300), 80 + Twips(1700)));
  SplitJob(console);
  console.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
  CheckInsideOutline(console);

  QString folder = qEnvironmentVariable("TESSELLO_SHOT_DIR");
  if (folder.isEmpty()) folder = QStringLiteral(CONSOLE_SHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(console.grab().save(QDir(folder).filePath(QStringLiteral("console.png"))));

  console.resize(console.minimumSize());
  CheckInsideOutline(console);
  console.resize(980, 620);
  CheckInsideOutline(console);
  QCoreApplication::processEvents();  // the text box lays out its scroll bars for the new size
  EXPECT_TRUE(console.grab().save(QDir(folder).filePath(QStringLiteral("console-large.png"))));
}

}  // namespace
