// The console window: tool text shown as a terminal shows it (carriage returns rewrite the line, in pieces cut
// anywhere), the window's own lines, saving, copying, the line limit, and closing that keeps the text.
#include "SaveAnswers.h"
#include "dialogs/ConsoleWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

using namespace tessello;
using tessello::testkit::SaveAnswers;

namespace {

// Reads a file as raw bytes so that Save's encoding and line ends are compared exactly. A file
// that cannot be opened gives an empty array, which fails every comparison with the non-empty
// texts expected here.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh ConsoleWindow with no parent, built over SaveAnswers, so Save takes its
// path from queued answers and message boxes are recorded instead of shown.
class ConsoleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // dialogs_ is declared before console_, so it is constructed first and destroyed last; the
    // window keeps a reference to it and must not outlive it.
    console_ = std::make_unique<ConsoleWindow>(QStringLiteral(TESSELLO_APP_DIR), dialogs_, nullptr);
  }

  // Reads only the first fragment of the block, so each checked line is taken to be drawn in a
  // single colour from its start.
  QColor ColourOfLine(int line) const {
    const QTextBlock block = console_->TextBox()->document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
  }

  SaveAnswers dialogs_;
  std::unique_ptr<ConsoleWindow> console_;
};

// Each case feeds its chunks in order after a Clear. Besides the text, the block count must be the
// number of line feeds plus one, which shows that a rewritten line replaced its block in place and
// left no extra blocks. For example "a\nb\n" holds two line feeds and so three blocks, the last
// one empty.
TEST_F(ConsoleWindowTest, ToolTextShowsAsATerminalShowsIt) {
  struct Case {
    const char* what;
    QStringList chunks;
    QString shown;
  };
  // A trailing line feed appears only where the tool sent one; a final lone carriage return leaves
  // the line open, so the progress case ends without one. The multi-piece cases check that a CR
  // whose LF arrives in the next piece still ends the line rather than erasing it.
  const Case cases[] = {
      {"lines", {"a\nb\n"}, "a\nb\n"},
      {"no line end yet", {"a\nb"}, "a\nb"},
      {"empty lines", {"\n\n"}, "\n\n"},
      {"a carriage return rewrites the line",
       {"Splitting: |==        | (25/100)\rSplitting: |=====     | (50/100)\r"},
       "Splitting: |=====     | (50/100)"},
      {"a shorter record replaces a longer one whole", {"(100/100) done\rok"}, "ok"},
      {"CR LF ends a line", {"line one\r\nline two\r\n"}, "line one\nline two\n"},
      {"CR and LF in different pieces", {"50%\r", "\n", "done\n"}, "50%\ndone\n"},
      {"CR CR LF", {"x\r\r\n"}, "x\n"},
      {"records cut anywhere", {"Split", "ting: (1/4)\rSplit", "ting: (4/4)", "\r", "\r\n"}, "Splitting: (4/4)\n"},
      {"pieces that are only carriage returns", {"10%", "\r", "\r", "20%\r", "30%"}, "30%"},
      {"several phases",
       {"Reading: (1/2)\rReading: (2/2)\r\nWriting: (1/3)\r", "Writing: (2/3)\rWriting: (3/3)\r\n", "Done.\n"},
       "Reading: (2/2)\nWriting: (3/3)\nDone.\n"},
      {"a carriage return after a line end", {"first\n\rsecond\n"}, "first\nsecond\n"},
  };
  for (const Case& c : cases) {
    // Clearing between cases means each case starts from an empty text and an empty document.
    console_->Clear();
    for (const QString& chunk : c.chunks) console_->ToolText(chunk);
    EXPECT_EQ(console_->PlainText(), c.shown) << c.what;
    EXPECT_EQ(console_->TextBox()->blockCount(), c.shown.count(QLatin1Char('\n')) + 1) << c.what;
  }
}

// Checks the window's own lines: the job header, a step-numbered command line, and an exit-code
// line after each tool. A tool that ends on a carriage return keeps its last record, and any text
// after a window line starts a new line.
TEST_F(ConsoleWindowTest, OwnLinesStandOnLinesOfTheirOwnInTheirColours) {
  console_->BeginJob(QStringLiteral("分割"));
  console_->CommandLine(1, QStringLiteral("mp4box -info \"视频.mp4\""));
  console_->ToolText(QStringLiteral("Duration 00:10:00\n"));
  console_->ToolEnded(0);
  console_->CommandLine(2, QStringLiteral("mp4box -split 300 \"视频.mp4\""));
  console_->ToolText(QStringLiteral("Splitting: (1/2)\rSplitting: (2/2)\r"));  // the tool ends without a line end
  console_->ToolEnded(1);
  console_->ToolText(QStringLiteral("stray"));  // what comes after a window's line starts a line too
  console_->Outcome(QStringLiteral("失败：mp4box 退出码 1"));

  const QStringList lines = console_->PlainText().split(QLatin1Char('\n'));
  // Nine lines in total: header, two commands, two tool lines, two exit lines, "stray" and the
  // outcome. The text ends without a line feed, so splitting yields no empty last element.
  ASSERT_EQ(lines.size(), 9) << console_->PlainText().toStdString();
  // The header carries the current clock time, so it is matched by an HH:MM:SS pattern and not by
  // exact text.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^==== \\d\\d:\\d\\d:\\d\\d 分割 ====$")).match(lines[0]).hasMatch())
      << lines[0].toStdString();
  EXPECT_EQ(lines.mid(1), (QStringList{
                              QStringLiteral("[第 1 步] mp4box -info \"视频.mp4\""),
                              QStringLiteral("Duration 00:10:00"),
                              QStringLiteral("退出码 0"),
                              QStringLiteral("[第 2 步] mp4box -split 300 \"视频.mp4\""),
                              QStringLiteral("Splitting: (2/2)"),
                              QStringLiteral("退出码 1"),
                              QStringLiteral("stray"),
                              QStringLiteral("失败：mp4box 退出码 1"),
                          }));
  const QColor head = ColourOfLine(0), command = ColourOfLine(1), tool = ColourOfLine(2), exit = ColourOfLine(3);
  EXPECT_EQ(ColourOfLine(4), command);
  EXPECT_EQ(ColourOfLine(5), tool);
  EXPECT_EQ(ColourOfLine(7), tool);
  EXPECT_NE(command, tool);
  EXPECT_NE(head, tool);
  EXPECT_NE(exit, tool);
  EXPECT_NE(ColourOfLine(6), exit) << "a failed tool's exit code stands out";
}

// Only the final form of the rewritten progress record is saved, and every line ends in CR LF,
// including the last one.
TEST_F(ConsoleWindowTest, SaveWritesTheTextInUtf8WithCrLf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("控制台.txt"));
  console_->CommandLine(1, QStringLiteral("mp4box -add \"视频.h264\""));
  console_->ToolText(QStringLiteral("Importing: (1/2)\rImporting: (2/2)\r\n"));
  console_->ToolEnded(0);
  console_->Outcome(QStringLiteral("完成"));

  // No save answer is queued yet, which SaveAnswers treats as a cancelled dialog, so nothing is
  // written.
  console_->Save();  // cancelled
  EXPECT_FALSE(QFile::exists(path));
  dialogs_.saveAnswers << path;
  console_->Save();
  EXPECT_EQ(Bytes(path),
            QStringLiteral("[第 1 步] mp4box -add \"视频.h264\"\r\nImporting: (2/2)\r\n退出码 0\r\n完成\r\n").toUtf8());
  EXPECT_TRUE(dialogs_.messages.isEmpty());

  // Text that ends in the tool's line end gets no second one.
  console_->Clear();
  // Shown as "a\nb\n". When saved, the CR LF stays single and the bare LF becomes CR LF, with no
  // extra line end after the last one.
  console_->ToolText(QStringLiteral("a\r\nb\n"));
  dialogs_.saveAnswers << path;
  console_->Save();
  EXPECT_EQ(Bytes(path), QByteArray("a\r\nb\r\n"));

  // A path inside a folder that does not exist cannot be written. The result is exactly one
  // critical message naming the path, and no file.
  const QString nowhere = dir.filePath(QStringLiteral("missing/console.txt"));
  dialogs_.saveAnswers << nowhere;
  console_->Save();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_EQ(dialogs_.messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(nowhere)) << dialogs_.messages[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(nowhere));
}

// Without a selection, Copy puts the whole text on the clipboard with plain LF line ends, unlike
// Save's CR LF.
TEST_F(ConsoleWindowTest, CopyTakesTheSelectionOrElseAllTheText) {
  console_->CommandLine(1, QStringLiteral("mp4box -split 300 a.mp4"));
  console_->ToolText(QStringLiteral("Splitting: (1/2)\rSplitting: (2/2)\r\n"));
  console_->Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("[第 1 步] mp4box -split 300 a.mp4\nSplitting: (2/2)\n"));

  QTextCursor cursor = console_->TextBox()->textCursor();
  // Positions count UTF-16 units and are measured by the size of prefix strings. The selection
  // therefore starts just after the step prefix and ends after "Splitting", crossing a line break,
  // which the copied text keeps as an LF.
  cursor.setPosition(QStringLiteral("[第 1 步] ").size());
  cursor.setPosition(QStringLiteral("[第 1 步] mp4box -split 300 a.mp4\nSplitting").size(), QTextCursor::KeepAnchor);
  console_->TextBox()->setTextCursor(cursor);
  console_->Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("mp4box -split 300 a.mp4\nSplitting"));
}

TEST_F(ConsoleWindowTest, KeepsTheNewestLinesUpToTheLimit) {
  // Feeds 5000 lines more than the limit, then an open progress line. Lines are sent only in whole
  // batches of 1000, so the checks on line kLines rely on kMaxLines being a multiple of 1000.
  constexpr int kLines = ConsoleWindow::kMaxLines + 5000;
  QString chunk;
  for (int n = 1; n <= kLines; ++n) {
    chunk += QStringLiteral("line %1\n").arg(n);
    if (n % 1000 == 0) {
      console_->ToolText(chunk);
      chunk.clear();
    }
  }
  console_->ToolText(QStringLiteral("Writing: (1/9)\rWriting: (9/9)"));
  QTextDocument* document = console_->TextBox()->document();
  EXPECT_EQ(document->blockCount(), ConsoleWindow::kMaxLines);
  // The open progress line takes one of the kMaxLines blocks, so kMaxLines − 1 numbered lines
  // remain. The first kept line is kLines − (kMaxLines − 1) + 1 = kLines − kMaxLines + 2.
  EXPECT_EQ(document->firstBlock().text(), QStringLiteral("line %1").arg(kLines - ConsoleWindow::kMaxLines + 2));
  EXPECT_EQ(document->lastBlock().previous().text(), QStringLiteral("line %1").arg(kLines));
  EXPECT_EQ(document->lastBlock().text(), QStringLiteral("Writing: (9/9)"));
  // The outcome line starts a new block, yet the count stays at the limit, so the oldest line is
  // dropped to make room.
  console_->Outcome(QStringLiteral("完成"));
  EXPECT_EQ(document->blockCount(), ConsoleWindow::kMaxLines);
  EXPECT_EQ(document->lastBlock().text(), QStringLiteral("完成"));
}

// Closing only hides the window. The QPointer would become null if closing had scheduled the
// widget's deletion.
TEST_F(ConsoleWindowTest, ClosingHidesTheWindowAndKeepsItsText) {
  QPointer<ConsoleWindow> console = console_.get();
  console_->show();
  console_->ToolText(QStringLiteral("kept\n"));
  EXPECT_TRUE(console_->close());
  // Delivers any pending deleteLater now, so that a deletion scheduled by close would already have
  // happened before the QPointer check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(console);
  EXPECT_TRUE(console_->isHidden());
  EXPECT_EQ(console_->PlainText(), QStringLiteral("kept\n"));
  console_->Clear();
  EXPECT_EQ(console_->PlainText(), QString());
  console_->ToolText(QStringLiteral("after\n"));
  EXPECT_EQ(console_->PlainText(), QStringLiteral("after\n"));
}

}  // namespace

// The console opens beside the main window, never over it (its progress panel and Cancel stand at its right):
// on the right where the screen has room, else on the left, else pushed to the screen's edge on the roomier side;
// always whole on the screen, level with the main window's top where it can be.
namespace {

// Each case gives the main window's rectangle and the expected console rectangle. All cases use a
// 1920x1080 screen and a 720x420 console.
struct BesideCase {
  const char* name;
  QRect main;
  QRect placed;
};

class ConsoleBeside : public ::testing::TestWithParam<BesideCase> {};

// Worked from the cases: a main window at x=100, width 777, ends at 877, and the console goes 8
// pixels past it at 885. At x=1000 the right would reach 2505, so the console goes left at 1000 −
// 8 − 720 = 272. At x=500 neither side fits, the right room (643) beats the left (500), and the
// console is pushed to 1920 − 720 = 1200. At y=900 it is lifted to 1080 − 420 = 660.
TEST_P(ConsoleBeside, StandsBesideTheMainWindowOnTheScreen) {
  const QRect screen(0, 0, 1920, 1080);
  const QSize size(720, 420);
  const BesideCase& c = GetParam();
  const QRect placed = ConsoleWindow::BesideRect(c.main, size, screen);
  EXPECT_EQ(placed, c.placed);
  EXPECT_TRUE(screen.contains(placed));
}

// The name lambda turns each case's name field into its test name.
INSTANTIATE_TEST_SUITE_P(
    Places, ConsoleBeside,
    ::testing::Values(BesideCase{"RightWhereThereIsRoom", QRect(100, 200, 777, 478), QRect(885, 200, 720, 420)},
                      BesideCase{"LeftWhenTheRightIsTooNarrow", QRect(1000, 100, 777, 478), QRect(272, 100, 720, 420)},
                      BesideCase{"RightEdgeWhenItIsTheRoomierSide", QRect(500, 100, 777, 478),
                                 QRect(1200, 100, 720, 420)},
                      BesideCase{"LeftEdgeWhenItIsTheRoomierSide", QRect(700, 100, 777, 478), QRect(0, 100, 720, 420)},
                      BesideCase{"KeptOnTheScreenBelow", QRect(100, 900, 777, 478), QRect(885, 660, 720, 420)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
