// The chapter editor: its operations on the list, the time check, saving and loading lists (line ends, encodings,
// names holding "=", more than 99 chapters) and a saved list taken by the real mp4box.
#include "TestKit.h"
#include "dialogs/ChapterEditor.h"
#include "tool_test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controls/xpcmdbutton.h"

using namespace tessello;
using tessello::testkit::ScriptedDialogs;

namespace {

// The exact text the editor shows, with a critical icon, whenever Add or Modify refuses a time;
// the tests compare whole messages against it.
const QString kTimeWarning = QStringLiteral("请按照hh:mm:ss.ccc的格式添加时间");

// Reads a whole file. A path that cannot be opened, such as a missing file or a directory, gives
// an empty array, so an empty result alone does not tell those cases from an empty file.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open records a fatal failure and returns from this helper only; the calling test goes
// on running.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// gtest builds a new fixture for each test. Each test therefore gets its own temporary directory,
// its own scripted dialogs and its own editor, and queued answers and recorded messages never
// carry over.
class ChapterEditorTest : public ::testing::Test {
 protected:
  // The editor is handed dialogs_. It takes open and save answers from it and puts the messages it
  // shows into it, which the tests then read back.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    editor_ = std::make_unique<ChapterEditor>(QStringLiteral(TESSELLO_APP_DIR), dialogs_, nullptr);
  }

  // Every file the tests write, or ask the editor to use, lives inside dir_.
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Fills the time and name boxes and presses Add, the same path a user takes; the boxes keep
  // their texts afterwards.
  void AddChapter(const QString& time, const QString& name) {
    editor_->Txt_id()->setText(time);
    editor_->Txt_xm()->setText(name);
    editor_->Add();
  }

  // Names come from the editor's model and Rows from the list widget; tests check both so that the
  // two are seen to stay in step.
  QStringList Names() const {
    QStringList names;
    for (const Chapter& chapter : editor_->Chapters()) names << chapter.name;
    return names;
  }

  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < editor_->Lst_data()->count(); ++i) rows << editor_->Lst_data()->item(i)->text();
    return rows;
  }

  // The list as saved to a new file.
  QByteArray Saved(const QString& name) {
    // The path becomes the next save-dialog answer, so Save writes there without prompting. If
    // nothing was written, Bytes gives an empty array.
    dialogs_.saveAnswers << Path(name);
    editor_->Save();
    return Bytes(Path(name));
  }

  QTemporaryDir dir_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ChapterEditor> editor_;
};

// A time is taken only as two-digit hours, minutes and seconds under 60, and exactly three
// decimals. One digit too few or too many, a comma, a trailing space or letters are all refused.
TEST_F(ChapterEditorTest, AddTakesOnlyTimesMp4BoxReads) {
  struct Case {
    const char* time;
    bool taken;
  };
  const Case cases[] = {
      {"00:00:00.000", true},
      {"99:59:59.999", true},
      {"01:02:03.456", true},
      {"1:00:00.000", false},
      {"00:60:00.000", false},
      {"00:00:60.000", false},
      {"00:00:00,000", false},
      {"00:00:00.000 ", false},
      {"1:00", false},
      {"aa:bb:cc.ddd", false},
      {"", false},
      {"00:00:00.0000", false},
  };
  // Clearing the list and the messages for each case keeps a row or message from an earlier case
  // from leaking into the next.
  for (const Case& c : cases) {
    editor_->Clear();
    dialogs_.messages.clear();
    AddChapter(QString::fromUtf8(c.time), QStringLiteral("名字"));
    if (c.taken) {
      EXPECT_TRUE(dialogs_.messages.isEmpty()) << c.time;
      // A row is the time, fourteen spaces, then the name: 12 + 14 puts every name at column 26.
      EXPECT_EQ(Rows(), QStringList{QString::fromUtf8(c.time) + QString(14, QLatin1Char(' ')) + QStringLiteral("名字")})
          << c.time;
      EXPECT_EQ(editor_->Txt_id()->text(), QString::fromUtf8(c.time)) << "the boxes keep their texts";
      EXPECT_EQ(editor_->Txt_xm()->text(), QStringLiteral("名字"));
    } else {
      ASSERT_EQ(dialogs_.messages.size(), 1) << c.time;
      EXPECT_EQ(dialogs_.messages[0].text, kTimeWarning);
      EXPECT_EQ(dialogs_.messages[0].icon, QMessageBox::Critical);
      EXPECT_TRUE(editor_->Chapters().isEmpty()) << c.time;
      // After a refused time the time box goes back to its default, whereas a taken time stays in
      // the box.
      EXPECT_EQ(editor_->Txt_id()->text(), QStringLiteral("00:00:00.000"));
    }
  }
}

// Modify and Delete stay disabled until a row is selected. One Add with the defaults makes a
// single row, which saves as one key pair.
TEST_F(ChapterEditorTest, DefaultsGiveOneRowAndTwoLines) {
  EXPECT_EQ(editor_->Txt_id()->text(), QStringLiteral("00:00:00.000"));
  EXPECT_EQ(editor_->Txt_xm()->text(), QStringLiteral("Chapter1"));
  EXPECT_FALSE(editor_->modification()->isEnabled());
  EXPECT_FALSE(editor_->cmd_dele()->isEnabled());
  editor_->Add();
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("00:00:00.000              Chapter1")});
  // The spy is attached before Save so that ListSaved is counted; the signal's only argument is
  // the saved path.
  QSignalSpy saved(editor_.get(), &ChapterEditor::ListSaved);
  EXPECT_EQ(Saved(QStringLiteral("one.txt")), QByteArray("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=Chapter1\r\n"));
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0][0].toString(), Path(QStringLiteral("one.txt")));
}

TEST_F(ChapterEditorTest, SelectModifyDeleteAndClear) {
  AddChapter(QStringLiteral("00:00:00.000"), QStringLiteral("A"));
  AddChapter(QStringLiteral("00:01:00.000"), QStringLiteral("B"));
  AddChapter(QStringLiteral("00:02:00.000"), QStringLiteral("C"));

  // Selecting a row copies its time and name into the boxes and enables Modify and Delete.
  editor_->SelectRow(1);
  EXPECT_EQ(editor_->Txt_id()->text(), QStringLiteral("00:01:00.000"));
  EXPECT_EQ(editor_->Txt_xm()->text(), QStringLiteral("B"));
  EXPECT_TRUE(editor_->modification()->isEnabled());
  EXPECT_TRUE(editor_->cmd_dele()->isEnabled());

  editor_->Txt_id()->setText(QStringLiteral("00:01:30.500"));
  editor_->Txt_xm()->setText(QStringLiteral("B2 = 第二"));
  // Modify rewrites the selected row in place and keeps it selected; the name may hold "=" and
  // spaces.
  editor_->Modify();
  EXPECT_EQ(Rows()[1], QStringLiteral("00:01:30.500              B2 = 第二"));
  EXPECT_EQ(editor_->Lst_data()->currentRow(), 1);

  // A time mp4box cannot read is refused on Modify as on Add; the row keeps its time.
  editor_->Txt_id()->setText(QStringLiteral("1:00"));
  editor_->Modify();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_EQ(dialogs_.messages[0].text, kTimeWarning);
  EXPECT_EQ(editor_->Chapters()[1].time, QStringLiteral("00:01:30.500"));

  // Delete removes the selected row, clears the selection, disables both buttons and resets the
  // boxes, so a second Delete has no row to act on.
  editor_->Delete();
  EXPECT_EQ(Names(), (QStringList{"A", "C"}));
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_FALSE(editor_->modification()->isEnabled());
  EXPECT_FALSE(editor_->cmd_dele()->isEnabled());
  EXPECT_EQ(editor_->Txt_id()->text(), QStringLiteral("00:00:00.000"));
  EXPECT_EQ(editor_->Txt_xm()->text(), QStringLiteral("Chapter1"));
  editor_->Delete();  // nothing selected: nothing happens
  EXPECT_EQ(Names(), (QStringList{"A", "C"}));

  editor_->SelectRow(0);
  editor_->Clear();
  EXPECT_TRUE(editor_->Chapters().isEmpty());
  EXPECT_EQ(editor_->Lst_data()->count(), 0);
  EXPECT_FALSE(editor_->modification()->isEnabled());
  // An empty list saves as an empty file, with no header of any kind.
  EXPECT_EQ(Saved(QStringLiteral("empty.txt")), QByteArray());
}

TEST_F(ChapterEditorTest, UpAndDownMoveTheSelectedChapter) {
  struct Case {
    int selected;
    bool up;
    QStringList order;
    int selectedAfter;
  };
  // Moving the first row up or the last row down changes nothing, and so does either move with
  // nothing selected. Otherwise the selection follows the moved chapter.
  const QList<Case> cases = {
      {0, true, {"A", "B", "C"}, 0},    {2, false, {"A", "B", "C"}, 2}, {1, true, {"B", "A", "C"}, 0},
      {1, false, {"A", "C", "B"}, 2},   {2, true, {"A", "C", "B"}, 1},  {-1, true, {"A", "B", "C"}, -1},
      {-1, false, {"A", "B", "C"}, -1},
  };
  for (const Case& c : cases) {
    editor_->Clear();
    AddChapter(QStringLiteral("00:00:00.000"), QStringLiteral("A"));
    AddChapter(QStringLiteral("00:00:10.000"), QStringLiteral("B"));
    AddChapter(QStringLiteral("00:00:20.000"), QStringLiteral("C"));
    if (c.selected >= 0) editor_->SelectRow(c.selected);
    c.up ? editor_->MoveUp() : editor_->MoveDown();
    EXPECT_EQ(Names(), c.order) << c.selected << (c.up ? " up" : " down");
    EXPECT_EQ(editor_->Lst_data()->currentRow(), c.selectedAfter) << c.selected << (c.up ? " up" : " down");
    // Each row's text must equal RowText of its chapter, so a move rewrites the rows as well as
    // reordering the model.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rows()[i], ChapterEditor::RowText(editor_->Chapters()[i]));
  }
}

// Names with "=", Chinese, spaces and nothing; 120 chapters, so keys run past CHAPTER99.
TEST_F(ChapterEditorTest, SavedListLoadsBackByteForByte) {
  QList<Chapter> expected;
  const QStringList names = {QStringLiteral("A=B"), QStringLiteral("第一章 开始"), QString(),
                             QStringLiteral(" x = y ")};
  // Times come from i; for i = 99 they are 99/60 = 01, 99%60 = 39, 693%60 = 33 and 099, giving
  // 01:39:33.099. All parts stay in range for i up to 119.
  for (int i = 0; i < 120; ++i) {
    const QString time = QStringLiteral("%1:%2:%3.%4")
                             .arg(i / 60, 2, 10, QLatin1Char('0'))
                             .arg(i % 60, 2, 10, QLatin1Char('0'))
                             .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))
                             .arg(i, 3, 10, QLatin1Char('0'));
    // The index is appended so that every name is distinct; names[2] is empty, so those chapters
    // are named by their number alone.
    expected.append({time, names[i % names.size()] + QString::number(i)});
    AddChapter(time, expected.last().name);
  }
  ASSERT_EQ(editor_->Chapters().size(), 120);
  const QByteArray first = Saved(QStringLiteral("list.txt"));
  EXPECT_EQ(first, ChapterListText(expected));
  // Keys count from 1 with at least two digits, so the 100th chapter (i = 99) is written as
  // CHAPTER100. A name keeps every "=" after the key's own.
  EXPECT_TRUE(first.contains("\r\nCHAPTER100=01:39:"));
  EXPECT_TRUE(first.contains("\r\nCHAPTER01NAME=A=B0\r\n"));
  // 120 chapters give 240 lines, and every LF belongs to a CR LF pair.
  EXPECT_EQ(first.count("\r\n"), 240);
  EXPECT_EQ(first.count('\n'), 240) << "every line ends in CR LF";

  // A new editor starts empty, so the loaded rows come only from the file, and saving them again
  // must give the same bytes.
  editor_ = std::make_unique<ChapterEditor>(QStringLiteral(TESSELLO_APP_DIR), dialogs_, nullptr);
  dialogs_.openAnswers << Path(QStringLiteral("list.txt"));
  editor_->Load();
  ASSERT_EQ(editor_->Chapters().size(), 120);
  EXPECT_EQ(editor_->Chapters()[0].name, QStringLiteral("A=B0"));
  EXPECT_EQ(editor_->Lst_data()->count(), 120);
  EXPECT_EQ(Saved(QStringLiteral("again.txt")), first);
  EXPECT_TRUE(dialogs_.messages.isEmpty());
}

TEST_F(ChapterEditorTest, LoadReadsListsInEveryEncodingAndLineEnd) {
  const QString text = QStringLiteral(
      "chapter01=00:00:00.000\nCHAPTER01NAME=第一章 A=B\nCHAPTER02=00:05:00.000\n"
      "CHAPTER02NAME=Zwei\n");
  // The test stops here if this Qt build offers no GB18030 encoder.
  QStringEncoder gb18030("GB18030");
  ASSERT_TRUE(gb18030.isValid());
  const QByteArray utf8 = text.toUtf8();
  const QList<std::pair<const char*, QByteArray>> files = {
      {"utf8 lf", utf8},
      {"utf8 crlf", QByteArray(utf8).replace("\n", "\r\n")},
      {"utf8 bom", "\xEF\xBB\xBF" + QByteArray(utf8).replace("\n", "\r\n")},
      {"gb18030 crlf", QByteArray(gb18030.encode(text)).replace("\n", "\r\n")},
      {"cr", QByteArray(utf8).replace("\n", "\r")},
  };
  // Each file holds the same text: a lower-case key, UTF-8 with or without a BOM, GB18030, and LF,
  // CR LF or bare CR line ends. Each must load to the same two chapters, with the inner "=" of the
  // name kept.
  for (const auto& [label, bytes] : files) {
    Write(Path(QStringLiteral("in.txt")), bytes);
    editor_->Clear();
    dialogs_.openAnswers << Path(QStringLiteral("in.txt"));
    editor_->Load();
    ASSERT_EQ(editor_->Chapters().size(), 2) << label;
    EXPECT_EQ(editor_->Chapters()[0].name, QStringLiteral("第一章 A=B")) << label;
    EXPECT_EQ(editor_->Chapters()[1].time, QStringLiteral("00:05:00.000")) << label;
  }
  EXPECT_TRUE(dialogs_.messages.isEmpty());
}

TEST_F(ChapterEditorTest, LoadThatBringsNothingKeepsTheList) {
  AddChapter(QStringLiteral("00:00:01.000"), QStringLiteral("kept"));
  Write(Path(QStringLiteral("short.txt")), "CHAPTER01=0:00:00.000\r\nCHAPTER01NAME=x\r\n");
  Write(Path(QStringLiteral("empty.txt")), "");
  // A directory with a .txt name is a path the open dialog can return but that cannot be read as a
  // file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.txt")));

  dialogs_.openAnswers << QString();  // cancelled
  editor_->Load();
  dialogs_.openAnswers << Path(QStringLiteral("short.txt"));  // no chapter list: the Part's silent no-op
  editor_->Load();
  dialogs_.openAnswers << Path(QStringLiteral("empty.txt"));
  editor_->Load();
  EXPECT_TRUE(dialogs_.messages.isEmpty());
  dialogs_.openAnswers << Path(QStringLiteral("folder.txt"));  // cannot be read: said so
  editor_->Load();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(Path(QStringLiteral("folder.txt"))));
  EXPECT_EQ(Names(), QStringList{QStringLiteral("kept")});
}

TEST_F(ChapterEditorTest, LoadPairsLinesAsTheyComeAndSaveRefusesBadTimes) {
  // A blank line shifts the pairing; a last line without its partner is dropped; times are kept to 12 characters.
  Write(Path(QStringLiteral("odd.txt")),
        "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=One\r\nCHAPTER02=1:00\r\nCHAPTER02NAME=Two\r\n\r\n"
        "CHAPTER03=00:00:03.000\r\nCHAPTER03NAME=Three\r\n");
  dialogs_.openAnswers << Path(QStringLiteral("odd.txt"));
  editor_->Load();
  ASSERT_EQ(editor_->Chapters().size(), 3);
  EXPECT_EQ(editor_->Chapters()[1].time, QStringLiteral("1:00        "));
  EXPECT_EQ(editor_->Chapters()[2].time, QString(12, QLatin1Char(' ')));  // from the blank line
  EXPECT_EQ(editor_->Chapters()[2].name, QStringLiteral("00:00:03.000"));

  // Saving names the first bad row and writes nothing, without asking for a file.
  dialogs_.saveAnswers << Path(QStringLiteral("out.txt"));
  // The refused Save never asks for a file, so the out.txt answer stays queued.
  editor_->Save();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  // The message counts rows from 1, and the second chapter is the first one with a bad time.
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("第2个章节")))
      << dialogs_.messages[0].text.toStdString();
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("1:00")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.txt"))));

  // Mending the rows lets it save.
  editor_->SelectRow(1);
  editor_->Txt_id()->setText(QStringLiteral("00:01:00.000"));
  editor_->Modify();
  editor_->SelectRow(2);
  editor_->Delete();
  // No answer is queued here: this Save takes the out.txt answer that the refused Save left
  // unused.
  editor_->Save();
  EXPECT_EQ(
      Bytes(Path(QStringLiteral("out.txt"))),
      QByteArray("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=One\r\nCHAPTER02=00:01:00.000\r\nCHAPTER02NAME=Two\r\n"));
}

TEST_F(ChapterEditorTest, SaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
  AddChapter(QStringLiteral("00:00:00.000"), QStringLiteral("A"));
  QSignalSpy saved(editor_.get(), &ChapterEditor::ListSaved);
  // A path inside a directory that does not exist cannot be opened. Save shows a message naming
  // the path and emits no ListSaved.
  dialogs_.saveAnswers << Path(QStringLiteral("missing folder/list.txt"));
  editor_->Save();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("missing folder/list.txt")));
  EXPECT_EQ(saved.size(), 0);

  // A full disk: the write fails and the list that stood there is left as it was.
  const QString old = Path(QStringLiteral("old.txt"));
  Write(old, "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=old\r\n");
  // 200 names of 300 characters make over 60 KB, far more than the 16 KB tmpfs holds, so the write
  // runs out of space partway.
  for (int i = 0; i < 200; ++i) AddChapter(QStringLiteral("00:00:00.000"), QString(300, QLatin1Char('x')));
  const QString mount = Path(QStringLiteral("tiny"));
  ASSERT_TRUE(QDir().mkpath(mount));
  // Mounting a tmpfs needs privileges; where it fails, the test is skipped after its first half
  // has already run.
  if (tooltest::RunProgram({"mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", mount.toStdString()}).exit_code != 0)
    GTEST_SKIP() << "no tmpfs";
  const QString full = mount + QStringLiteral("/list.txt");
  Write(full, "CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=old\r\n");
  dialogs_.messages.clear();
  dialogs_.saveAnswers << full;
  editor_->Save();
  EXPECT_EQ(dialogs_.messages.size(), 1);
  // The earlier content must survive, so Save must not truncate the target before the write is
  // known to have succeeded.
  EXPECT_EQ(Bytes(full), QByteArray("CHAPTER01=00:00:00.000\r\nCHAPTER01NAME=old\r\n"));
  tooltest::RunProgram({"umount", mount.toStdString()});
}

// What the editor saves, mp4box takes: names with "=" and Chinese arrive whole, and a 100th chapter counts.
TEST_F(ChapterEditorTest, SavedListIsTakenByMp4Box) {
  tooltest::ScratchDir scratch;
  const std::string clip = scratch / "clip.mp4";
  tooltest::MakeClip(clip, {.seconds = 2});
  // The 100 times run from 00:00:01.000 to 00:00:01.891 in 9 ms steps (99 × 9 = 891), all inside
  // the two-second clip.
  for (int i = 0; i < 100; ++i)
    AddChapter(QStringLiteral("00:00:01.%1").arg(i * 9, 3, 10, QLatin1Char('0')),
               i == 0 ? QStringLiteral("片头 A=B") : QStringLiteral("c%1").arg(i));
  AddChapter(QStringLiteral("00:00:00.000"), QStringLiteral("start"));
  editor_->SelectRow(100);
  // The chapter at 0 s is added last, at row 100. Since each MoveUp keeps the moved row selected,
  // 100 moves carry it to row 0.
  for (int i = 0; i < 100; ++i) editor_->MoveUp();  // the chapter at 0 s goes first
  Saved(QStringLiteral("chapters.txt"));
  // mp4box writes the saved list into the clip with -chap; ffprobe then prints one chapter title
  // per line, in order.
  const tooltest::RunResult run =
      tooltest::RunProgram({MP4BOX_PROGRAM, "-chap", Path(QStringLiteral("chapters.txt")).toStdString(), clip});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const tooltest::RunResult probe =
      tooltest::RunProgram({"ffprobe", "-v", "error", "-show_entries", "chapter_tags=title", "-of", "csv=p=0", clip});
  const std::vector<std::string> titles = tooltest::Lines(probe.out);
  // 101 titles show that the keys past CHAPTER99 were read as well.
  ASSERT_EQ(titles.size(), 101u) << probe.out;
  EXPECT_EQ(titles[0], "start");
  EXPECT_EQ(titles[1], "片头 A=B");
  EXPECT_EQ(titles[100], "c99");
}

}  // namespace
