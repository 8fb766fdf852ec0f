// The converter front end: the direction rule, the number boxes' key filter and checks, when Start shows, the
// command texts of both directions (recording runner, Windows texts), refused paths, and real runs of Horlex
// through the real runner in both directions with the outcome reported.
#include "TestKit.h"
#include "dialogs/ConverterFrontEnd.h"
#include "dialogs/HorlexOutcome.h"
#include "runner/ProcessRunner.h"
#include "tool_test_support.h"

#include "controls/xpcmdbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <unistd.h>

using namespace tessello;
using tessello::testkit::ScriptedDialogs;

namespace {

// Exact text of the refusal Start shows for a missing or invalid number; tests compare it whole.
const QString kNumbers = QStringLiteral("请输入数值");

// Each character typed as a key press and release, also characters outside ASCII.
void Type(QWidget* box, const QString& text) {
  for (const QChar ch : text) {
    // ASCII characters use their uppercase code, which equals the Qt::Key value for letters and
    // digits. Other characters get Key_unknown and travel only in the event text. Press and
    // release are both sent so the box sees a whole keystroke.
    const int key = ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &release);
  }
}

// RecordingRunner records calls instead of starting programs. ScriptedDialogs answers file dialogs
// from queues and records messages and beeps. Both are declared before front_, so they outlive it.
class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override { front_ = std::make_unique<ConverterFrontEnd>(runner_, dialogs_, nullptr); }

  // Both files chosen through the dialogs, the direction set, the boxes filled as given.
  void Prepare(const QString& input, const QString& output, const char* direction, const QString& fps,
               const QString& maxDiff, const QString& frames) {
    // The direction is set after both files are chosen, so a switch that ChooseInput makes from a
    // file's header cannot override the case's direction.
    dialogs_.openAnswers << input;
    front_->ChooseInput();
    dialogs_.saveAnswers << output;
    front_->ChooseOutput();
    front_->Combo1()->setCurrentText(QString::fromLatin1(direction));
    front_->Text3(0)->setText(fps);
    front_->Text3(1)->setText(maxDiff);
    front_->Text3(2)->setText(frames);
  }

  // Returns the command text of each recorded StartTool call, in call order.
  QStringList Started() const {
    QStringList texts;
    for (const RunnerCall& call : runner_.Calls())
      if (call.operation == QLatin1String("StartTool")) texts << call.text;
    return texts;
  }

  ScriptedDialogs dialogs_;
  RecordingRunner runner_;
  std::unique_ptr<ConverterFrontEnd> front_;
};

// The direction follows the chosen file's header, as the command line decides it; a file with neither header
// leaves the direction the user chose.
TEST_F(ConverterTest, DirectionFollowsTheChosenFilesHeader) {
  QTemporaryDir dir;
  // Writes the bytes into the temporary folder and returns the path. It uses EXPECT because an
  // ASSERT cannot stand in a lambda that returns a value.
  const auto file = [&](const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    return path;
  };
  // before is the direction set before choosing, and after is the one expected afterwards. A v2
  // header gives v2->v1 and a v1 header gives v1->v2, with either LF or CR LF. A file with neither
  // header is tried from both directions and changes nothing.
  const struct {
    const char* name;
    QByteArray text;
    const char* before;
    const char* after;
  } cases[] = {
      {"v2.txt", "# timecode format v2\r\n0\r\n40\r\n", "v1->v2", "v2->v1"},
      {"v1.txt", "# timecode format v1\nAssume 25\n", "v2->v1", "v1->v2"},
      {"other.txt", "hello\n", "v2->v1", "v2->v1"},
      {"other too.txt", "hello\n", "v1->v2", "v1->v2"},
  };
  for (const auto& c : cases) {
    front_->Combo1()->setCurrentText(QString::fromLatin1(c.before));
    dialogs_.openAnswers << file(c.name, c.text);
    front_->ChooseInput();
    EXPECT_EQ(front_->Combo1()->currentText(), QString::fromLatin1(c.after)) << c.name;
    // The numbers that direction needs are the ones open for typing.
    EXPECT_EQ(front_->Text3(2)->isEnabled(), front_->Combo1()->currentText() == QStringLiteral("v1->v2")) << c.name;
  }
}

// The output's path box is as wide as the input's, so a path shows as much of itself in either.
TEST_F(ConverterTest, OutputPathBoxIsAsWideAsTheInputs) {
  // Text2 shares Text1's left edge and width, does not overlap it, and lies inside the front end.
  EXPECT_EQ(front_->Text2()->x(), front_->Text1()->x());
  EXPECT_EQ(front_->Text2()->width(), front_->Text1()->width());
  EXPECT_FALSE(front_->Text2()->geometry().intersects(front_->Text1()->geometry()));
  EXPECT_TRUE(front_->rect().contains(front_->Text2()->geometry()));
}

// Starting state: v1->v2 in a combo that cannot be edited, only Text3(2) enabled, Text3(1) holding
// its default "0.1", and c4 hidden.
TEST_F(ConverterTest, DirectionEnablesItsNumbersAndKeepsTheOthers) {
  EXPECT_EQ(front_->Combo1()->currentText(), QStringLiteral("v1->v2"));
  EXPECT_FALSE(front_->Combo1()->isEditable());
  EXPECT_FALSE(front_->Text3(0)->isEnabled());
  EXPECT_FALSE(front_->Text3(1)->isEnabled());
  EXPECT_EQ(front_->Text3(1)->text(), QStringLiteral("0.1"));
  EXPECT_TRUE(front_->Text3(2)->isEnabled());
  EXPECT_TRUE(front_->c4()->isHidden());

  // A value typed into Text3(2) before switching shows that disabling a box keeps its text.
  front_->Text3(2)->setText(QStringLiteral("100"));
  front_->Combo1()->setCurrentText(QStringLiteral("v2->v1"));
  EXPECT_TRUE(front_->Text3(0)->isEnabled());
  EXPECT_TRUE(front_->Text3(1)->isEnabled());
  EXPECT_FALSE(front_->Text3(2)->isEnabled());
  EXPECT_EQ(front_->Text3(2)->text(), QStringLiteral("100")) << "disabling does not clear";
}

// c4 stays hidden until both an input and an output are chosen, in either order.
TEST_F(ConverterTest, StartShowsOnceBothFilesAreChosen) {
  dialogs_.saveAnswers << QStringLiteral("/out/tc.txt");
  front_->ChooseOutput();
  EXPECT_TRUE(front_->c4()->isHidden()) << "only the output";
  // An empty queued answer stands for a cancelled dialog.
  dialogs_.openAnswers << QString();  // cancelled: nothing remembered yet
  front_->ChooseInput();
  EXPECT_TRUE(front_->c4()->isHidden());
  dialogs_.openAnswers << QStringLiteral("/in/tc.txt");
  front_->ChooseInput();
  EXPECT_FALSE(front_->c4()->isHidden());
  dialogs_.openAnswers << QString();  // cancelled: the dialog keeps its last name
  front_->ChooseInput();
  EXPECT_EQ(front_->Text1()->text(), QStringLiteral("/in/tc.txt"));
  // The long path must show from its start, with the cursor at 0, while the tooltip holds the
  // whole path.
  const QString deep = QStringLiteral("/home/user/videos/a long folder name/another level/timecodes_v2.txt");
  dialogs_.saveAnswers << deep;  // a long path shows from its start, whole in the tip
  front_->ChooseOutput();
  EXPECT_EQ(front_->Text2()->cursorPosition(), 0);
  EXPECT_EQ(front_->Text2()->toolTip(), deep);

  front_->Text3(0)->setText(QStringLiteral("25"));
  front_->Text3(1)->setText(QStringLiteral("0.5"));
  // ClearFields empties both paths and Text3(0), puts "0.1" back in Text3(1) and hides c4.
  front_->ClearFields();
  EXPECT_TRUE(front_->c4()->isHidden());
  EXPECT_EQ(front_->Text1()->text(), QString());
  EXPECT_EQ(front_->Text2()->text(), QString());
  EXPECT_EQ(front_->Text3(0)->text(), QString());
  EXPECT_EQ(front_->Text3(1)->text(), QStringLiteral("0.1"));
  dialogs_.openAnswers << QString();  // the names the dialogs remembered are gone too
  front_->ChooseInput();
  EXPECT_EQ(front_->Text1()->text(), QString());
}

// Text3(0) takes digits, point and slash; Text3(1) takes digits and point; Text3(2) takes digits
// only. Each refused character beeps once and is not inserted. For example, "12x3-" in Text3(2)
// refuses x and -, leaving "123" with two beeps. Non-ASCII digits are refused too.
TEST_F(ConverterTest, NumberBoxesTakeDigitsPointAndBackspace) {
  front_->Combo1()->setCurrentText(QStringLiteral("v2->v1"));
  // In v2->v1 Text3(2) is disabled, so it is enabled by hand so that key events reach it.
  front_->Text3(2)->setEnabled(true);
  struct Case {
    int box;
    const char* typed;
    const char* text;
    int beeps;
  };
  const Case cases[] = {
      {0, "29.97", "29.97", 0}, {0, "30000/1001", "30000/1001", 0},
      {0, "2a5", "25", 1},      {1, "0.2", "0.2", 0},
      {1, "1/2", "12", 1},      {2, "12x3-", "123", 2},
      {2, "1 2", "12", 1},      {2, "١٢", "", 2},
  };
  for (const Case& c : cases) {
    QLineEdit* box = front_->Text3(c.box);
    box->clear();
    dialogs_.beeps = 0;
    Type(box, QString::fromUtf8(c.typed));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text)) << c.box << " " << c.typed;
    EXPECT_EQ(dialogs_.beeps, c.beeps) << c.box << " " << c.typed;
  }
  // Backspace at the end deletes the last digit, so the filter lets editing keys through.
  QLineEdit* box = front_->Text3(2);
  box->setText(QStringLiteral("123"));
  box->setCursorPosition(3);
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), QStringLiteral("12"));
  // Pasted text obeys the box's rule: "30000/1001" fits the frame rate, not the frame count.
  QApplication::clipboard()->setText(QStringLiteral("30000/1001"));
  box->clear();
  dialogs_.beeps = 0;
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString());
  EXPECT_EQ(dialogs_.beeps, 1);
  front_->Text3(0)->clear();
  QTest::keyClick(front_->Text3(0), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(front_->Text3(0)->text(), QStringLiteral("30000/1001"));
  EXPECT_EQ(dialogs_.beeps, 1);
  // setText bypasses the key filter, so only typed and pasted text is checked.
  box->setText(QStringLiteral("abc"));  // text the program sets is not examined
  EXPECT_EQ(box->text(), QStringLiteral("abc"));
}

// The table sets the rules. A frame count is a positive integer up to 2147483647. A rate is a
// positive decimal or a fraction of positive integers, where the decimal may exceed 2147483647 but
// a numerator of 5000000000 is refused. A tolerance is a positive decimal only. Zero, signs,
// spaces, exponents and extra points or slashes are refused everywhere.
TEST(ConverterNumbers, WhatHorlexAccepts) {
  struct Case {
    const char* text;
    bool frames, rate, tolerance;
  };
  const Case cases[] = {
      {"1", true, true, true},          {"32095", true, true, true},     {"0", false, false, false},
      {"", false, false, false},        {"1.5", false, true, true},      {".5", false, true, true},
      {"25.", false, true, true},       {"0.0", false, false, false},    {"30000/1001", false, true, false},
      {"30000/0", false, false, false}, {"0/1001", false, false, false}, {"/1001", false, false, false},
      {"1/2/3", false, false, false},   {"1.5/2", false, false, false},  {"-1", false, false, false},
      {" 25", false, false, false},     {"1e3", false, false, false},    {"2147483648", false, true, true},
      {"2147483647", true, true, true}, {"..", false, false, false},     {"5000000000/1", false, false, false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(ConverterFrontEnd::IsFrameCount(text), c.frames) << c.text;
    EXPECT_EQ(ConverterFrontEnd::IsFrameRate(text), c.rate) << c.text;
    EXPECT_EQ(ConverterFrontEnd::IsTolerance(text), c.tolerance) << c.text;
  }
}

// Arguments go in a fixed order: the quoted input and output paths, then the frame count for
// v1->v2, or the rate and tolerance for v2->v1. A box of the other direction is ignored even when
// filled. After Start, Text3(1) keeps its value for v1->v2 but returns to "0.1" for v2->v1.
TEST_F(ConverterTest, CommandFollowsTheChosenDirection) {
  struct Case {
    const char* direction;
    const char* fps;
    const char* maxDiff;
    const char* frames;
    const char* command;
    const char* maxDiffAfter;
  };
  const Case cases[] = {
      {"v1->v2", "", "0.3", "32095", "C:\\app\\TOOLS\\Horlex.exe \"C:\\tc in\\时间码.txt\" \"D:\\out\\v2.txt\" 32095",
       "0.3"},
      {"v1->v2", "29.97", "0.1", "100",  // the rate in a disabled box plays no part
       "C:\\app\\TOOLS\\Horlex.exe \"C:\\tc in\\时间码.txt\" \"D:\\out\\v2.txt\" 100", "0.1"},
      {"v2->v1", "30000/1001", "0.2", "",
       "C:\\app\\TOOLS\\Horlex.exe \"C:\\tc in\\时间码.txt\" \"D:\\out\\v2.txt\" 30000/1001 0.2", "0.1"},
      {"v2->v1", "25", "0.1", "100",  // a stale frame count does not turn this into a v1 conversion
       "C:\\app\\TOOLS\\Horlex.exe \"C:\\tc in\\时间码.txt\" \"D:\\out\\v2.txt\" 25 0.1", "0.1"},
  };
  for (const Case& c : cases) {
    runner_.ClearCalls();
    dialogs_.messages.clear();
    Prepare(QStringLiteral("C:\\tc in\\时间码.txt"), QStringLiteral("D:\\out\\v2.txt"), c.direction,
            QString::fromLatin1(c.fps), QString::fromLatin1(c.maxDiff), QString::fromLatin1(c.frames));
    ASSERT_FALSE(front_->c4()->isHidden());
    // The spy is created before Start so that it cannot miss an emission.
    QSignalSpy ended(front_.get(), &ConverterFrontEnd::ConversionEnded);
    front_->Start();
    ASSERT_EQ(Started(), QStringList{QString::fromUtf8(c.command)}) << c.command;
    // The recorded call asks for a hidden window.
    EXPECT_EQ(runner_.Calls()[0].value, kWindowHidden);
    // StartTool is the only recorded operation, so Start does not wait for the tool.
    EXPECT_EQ(runner_.Operations(), QStringList{QStringLiteral("StartTool")}) << "started without a wait";
    EXPECT_TRUE(front_->c4()->isHidden());
    EXPECT_EQ(front_->Text1()->text(), QString());
    EXPECT_EQ(front_->Text2()->text(), QString());
    EXPECT_EQ(front_->Text3(0)->text(), QString());
    EXPECT_EQ(front_->Text3(2)->text(), QString());
    EXPECT_EQ(front_->Text3(1)->text(), QString::fromLatin1(c.maxDiffAfter));
    // The outcome comes after Start has returned.
    EXPECT_TRUE(dialogs_.messages.isEmpty());
    // wait runs the event loop for up to 2 seconds; the first emission's argument is the exit
    // code, expected to be 0.
    ASSERT_TRUE(ended.wait(2000));
    EXPECT_EQ(ended[0][0].toInt(), 0);
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("All processing completed successfully.")));
  }
}

// Every case is invalid for its direction. In v1->v2 the frame count is missing, fractional or
// zero, and a rate alone does not help. In v2->v1 the rate is missing or zero, the tolerance is
// empty, zero or a fraction, or the rate divides by zero; a frame count does not help. Each gets
// one critical "Tessello" message, no runner call, and unchanged fields.
TEST_F(ConverterTest, StartRefusesMissingOrWrongNumbers) {
  struct Case {
    const char* direction;
    const char* fps;
    const char* maxDiff;
    const char* frames;
  };
  const Case cases[] = {
      {"v1->v2", "25", "0.1", ""},  {"v1->v2", "", "0.1", "1.5"},     {"v1->v2", "", "0.1", "0"},
      {"v2->v1", "", "0.1", "100"}, {"v2->v1", "25", "", ""},         {"v2->v1", "0", "0.1", ""},
      {"v2->v1", "25", "0", ""},    {"v2->v1", "30000/0", "0.1", ""}, {"v2->v1", "25", "1/2", ""},
  };
  for (const Case& c : cases) {
    dialogs_.messages.clear();
    runner_.ClearCalls();
    // Resetting first gives each case the same Text3(1) default and forgets what the dialogs
    // remembered from the previous case.
    front_->ClearFields();
    Prepare(QStringLiteral("/in/a.txt"), QStringLiteral("/out/b.txt"), c.direction, QString::fromLatin1(c.fps),
            QString::fromLatin1(c.maxDiff), QString::fromLatin1(c.frames));
    front_->Start();
    ASSERT_EQ(dialogs_.messages.size(), 1) << c.direction << c.fps << "|" << c.maxDiff << "|" << c.frames;
    EXPECT_EQ(dialogs_.messages[0].text, kNumbers);
    EXPECT_EQ(dialogs_.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs_.messages[0].title, QStringLiteral("Tessello"));
    EXPECT_TRUE(runner_.Calls().isEmpty());
    EXPECT_FALSE(front_->c4()->isHidden()) << "the fields stay as they were";
    EXPECT_EQ(front_->Text1()->text(), QStringLiteral("/in/a.txt"));
    EXPECT_EQ(front_->Text3(2)->text(), QString::fromLatin1(c.frames));
  }
}

// The output is refused when it is the input: by the same path, through "/./", or through a hard
// link. A double quote in either path is refused, and so is an empty input. Each case gives one
// critical message and starts nothing, and the input's bytes are unchanged afterwards.
TEST_F(ConverterTest, StartRefusesQuotesAndAnOutputThatIsTheInput) {
  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("tc v2.txt"));
  QFile file(input);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("# timecode format v2\r\n0\r\n40\r\n");
  file.close();
  const QString link = dir.filePath(QStringLiteral("hard link.txt"));
  // A POSIX hard link gives the same file a second name, so comparing path text alone would not
  // catch it.
  ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(link).constData()), 0);
  const QString cases[][2] = {
      {input, input},
      {input, dir.path() + QStringLiteral("/./tc v2.txt")},
      {input, link},
      {dir.filePath(QStringLiteral("a\"b.txt")), dir.filePath(QStringLiteral("out.txt"))},
      {input, dir.filePath(QStringLiteral("o\"ut.txt"))},
      {QString(), dir.filePath(QStringLiteral("out.txt"))},
  };
  for (const auto& paths : cases) {
    dialogs_.messages.clear();
    front_->ClearFields();
    Prepare(paths[0], paths[1], "v2->v1", QStringLiteral("25"), QStringLiteral("0.1"), QString());
    // Puts the case's input straight into Text1, whatever ChooseInput did with the answer,
    // including the empty input of the last case.
    front_->Text1()->setText(paths[0]);
    front_->Start();
    ASSERT_EQ(dialogs_.messages.size(), 1) << paths[1].toStdString();
    EXPECT_EQ(dialogs_.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(Started().isEmpty()) << paths[1].toStdString();
  }
  QFile back(input);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), QByteArray("# timecode format v2\r\n0\r\n40\r\n"));
}

// The runner is told that starting this exact command fails with the given text.
TEST_F(ConverterTest, AToolThatCannotStartIsReported) {
  const QString command = QStringLiteral("C:\\app\\TOOLS\\Horlex.exe \"C:\\a.txt\" \"C:\\b.txt\" 100");
  runner_.SetStartFailure(command, QStringLiteral("no such program"));
  Prepare(QStringLiteral("C:\\a.txt"), QStringLiteral("C:\\b.txt"), "v1->v2", QString(), QStringLiteral("0.1"),
          QStringLiteral("100"));
  front_->Start();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("no such program")));
  // The failure text reaches the message, and because nothing ran, the fields are not cleared.
  EXPECT_EQ(front_->Text1()->text(), QStringLiteral("C:\\a.txt")) << "nothing ran, so the fields stay";
}

// Every exit code Horlex has maps to the line Horlex itself printed for it.
TEST(HorlexOutcome, MatchesWhatHorlexPrints) {
  // Runs the real Horlex with argument sets chosen to reach its exit codes. For each run, at least
  // one " / "-separated piece of HorlexOutcomeText for the code must appear in what Horlex
  // printed.
  tooltest::ScratchDir dir;
  tooltest::WriteFile(dir / "v2.txt", "# timecode format v2\r\n0\r\n40\r\n80\r\n");
  tooltest::WriteFile(dir / "v1.txt", "# timecode format v1\r\nAssume 25\r\n");
  tooltest::WriteFile(dir / "v1 no fps.txt", "# timecode format v1\r\nAssume x\r\n");
  tooltest::WriteFile(dir / "v1 zero fps.txt", "# timecode format v1\r\nAssume 0\r\n");
  tooltest::WriteFile(dir / "v1 short.txt", "# timecode format v1\r\n");
  tooltest::WriteFile(dir / "other.txt", "hello\r\n");
  tooltest::WriteFile(dir / "empty.txt", "");
  tooltest::WriteFile(dir / "v2 bad.txt", "# timecode format v2\r\n0\r\n40\r\n20\r\n");
  const std::string out = dir / "out.txt";
  // Each entry is one run's arguments after the program path; the empty entry runs Horlex with no
  // arguments.
  const std::vector<std::vector<std::string>> runs = {
      {dir / "v2.txt", out, "25"},
      {},
      {dir / "v2.txt", dir / "no/out.txt", "25"},
      {dir / "missing.txt", out, "25"},
      {dir / "empty.txt", out, "25"},
      {dir / "other.txt", out, "25"},
      {dir / "v2.txt", out, "0"},
      {dir / "v2.txt", out, "x/1"},
      {dir / "v2.txt", out, "0/1"},
      {dir / "v2.txt", out, "25", "0"},
      {dir / "v2 bad.txt", out, "25"},
      {dir / "v1 short.txt", out, "100"},
      {dir / "v1.txt", out, "25", "0.1"},
      {dir / "v1 no fps.txt", out, "100"},
      {dir / "v1 zero fps.txt", out, "100"},
      {dir / "v1.txt", out, "0"},
  };
  std::set<int> seen;
  for (const auto& arguments : runs) {
    std::vector<std::string> argv = {HORLEX_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const tooltest::RunResult run = tooltest::RunProgram(argv);
    seen.insert(run.exit_code);
    bool found = false;
    for (const QString& line : HorlexOutcomeText(run.exit_code).split(QStringLiteral(" / ")))
      found = found || run.out.find(line.toStdString()) != std::string::npos;
    EXPECT_TRUE(found) << "exit " << run.exit_code << ": " << run.out;
  }
  // Sixteen runs and sixteen distinct codes, so no two runs ended with the same code.
  EXPECT_EQ(seen.size(), 16u) << "the runs reach every exit code but the v1 conversion's own failure";
}

// The real runner and the real Horlex, in a program folder whose name holds a space: a v2 file to v1 and back,
// each outcome reported when Horlex ends while the window goes on; then a failure.
TEST(ConverterRealRun, ConvertsBothWaysAndReportsHorlex) {
  // The program folder's name holds a space, and the work folder's name holds non-ASCII characters
  // and an apostrophe. This exercises the runner's quoting on POSIX.
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString app = root.filePath(QStringLiteral("Tessello app"));
  const QString work = root.filePath(QStringLiteral("时间码 it's"));
  ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/TOOLS")));
  ASSERT_TRUE(QDir().mkpath(work));
  // Horlex is symlinked as TOOLS/Horlex inside app, the folder given to the runner, with no .exe
  // under the Posix profile.
  ASSERT_TRUE(QFile::link(QStringLiteral(HORLEX_PROGRAM), app + QStringLiteral("/TOOLS/Horlex")));
  ProcessRunner runner(app, PlatformProfile::Posix());
  ScriptedDialogs dialogs;
  ConverterFrontEnd front(runner, dialogs, nullptr);

  // 25 frames at 25 fps, then 25 at 50 fps.
  QByteArray v2 = "# timecode format v2\r\n";
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) {
    // Frames 0 to 24 step 40 ms from 0 to 960 (25 fps), and frames 25 to 49 step 20 ms from 1000
    // to 1480 (50 fps). Each time is written with six decimals and CR LF.
    times.push_back(i < 25 ? i * 40.0 : 1000.0 + (i - 25) * 20.0);
    v2 += QByteArray::number(times.back(), 'f', 6) + "\r\n";
  }
  const QString v2Path = work + QStringLiteral("/源 v2.txt");
  const QString v1Path = work + QStringLiteral("/结果 v1.txt");
  const QString againPath = work + QStringLiteral("/again v2.txt");
  tooltest::WriteFile(v2Path.toStdString(), v2.toStdString());

  // Follows Prepare's order and leaves Text3(1) at its current value. It returns the ended
  // signal's exit code, or −1 when nothing arrives within 20 seconds.
  const auto run = [&](const QString& input, const QString& output, const char* direction, const QString& fps,
                       const QString& frames) {
    dialogs.messages.clear();
    dialogs.openAnswers << input;
    front.ChooseInput();
    dialogs.saveAnswers << output;
    front.ChooseOutput();
    front.Combo1()->setCurrentText(QString::fromLatin1(direction));
    front.Text3(0)->setText(fps);
    front.Text3(2)->setText(frames);
    QSignalSpy ended(&front, &ConverterFrontEnd::ConversionEnded);
    front.Start();
    EXPECT_TRUE(ended.wait(20000));
    return ended.isEmpty() ? -1 : ended[0][0].toInt();
  };

  ASSERT_EQ(run(v2Path, v1Path, "v2->v1", QStringLiteral("25"), QString()), 0);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("All processing completed successfully.")));
  const std::vector<std::string> v1 = tooltest::Lines(tooltest::ReadFile(v1Path.toStdString()));
  ASSERT_EQ(v1.size(), 3u);
  EXPECT_EQ(v1[0], "# timecode format v1");
  // The assumed rate is 25 fps, so frames 0 to 24 need no range line.
  EXPECT_EQ(v1[1], "Assume 25.000000");
  // The range line covers frames 25 to 49 at 50 fps.
  EXPECT_EQ(v1[2], "25,49,50.000000");

  // Converting back with a frame count of 50 must restore all 50 times to within 0.5 ms.
  ASSERT_EQ(run(v1Path, againPath, "v1->v2", QString(), QStringLiteral("50")), 0);
  std::vector<double> back;
  for (const std::string& line : tooltest::Lines(tooltest::ReadFile(againPath.toStdString())))
    if (!line.empty() && line[0] != '#') back.push_back(std::stod(line));
  ASSERT_EQ(back.size(), times.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], times[i], 0.5) << "frame " << i;

  // Not a timecode file: Horlex's own line, its exit code, and no output left behind.
  const QString other = work + QStringLiteral("/notes.txt");
  tooltest::WriteFile(other.toStdString(), "hello\r\n");
  const QString failedOut = work + QStringLiteral("/failed.txt");
  // A file with neither header makes Horlex exit with 5. The message is critical and carries
  // Horlex's own line, no output is left, and the v2 input is unchanged.
  EXPECT_EQ(run(other, failedOut, "v2->v1", QStringLiteral("25"), QString()), 5);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Invalid timecode file (not v1 or v2).")));
  EXPECT_FALSE(QFile::exists(failedOut));
  EXPECT_EQ(tooltest::ReadFile(v2Path.toStdString()), v2.toStdString()) << "the inputs are untouched";
}

}  // namespace
