// The join page on the offscreen platform: list editing by mouse, buttons, menu and key; which row
// actions are enabled; list files; drops; the lock, the reset and what Start gets.

#include "../../main/TestKit.h"

#include "commands/MediaAnswers.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/join/JoinListBox.h"
#include "operations/join/JoinPage.h"
#include "runner/RecordingRunner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tessello;
using testkit::ScriptedDialogs;

namespace {

// Returns empty bytes when the file cannot be opened.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here ends only this helper. The file is flushed and closed when it goes out of
// scope.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class JoinPageTest : public ::testing::Test {
 protected:
  // runner_ needs app_ and page_ needs context_, which is why the members are declared in this
  // order. The page is shown so that isVisible reflects its own choices and the list has geometry
  // for clicks and grabs.
  JoinPageTest()
      : runner_(app_.path(), PlatformProfile::Posix()), context_(runner_, state_), page_(context_, dialogs_) {
    page_.show();
  }

  // The rows are written as a UTF-8 list file with a CRLF after each row and loaded through the
  // page's import path, so the session gets them exactly as a user import would give them.
  void SetList(const QStringList& files) {
    Write(folder_.filePath(QStringLiteral("set.sys")), files.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    ASSERT_TRUE(page_.LoadJoinList(folder_.filePath(QStringLiteral("set.sys"))));
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < page_.List()->count(); ++i) rows << page_.List()->RowText(i);
    return rows;
  }

  // Coordinates are in the list's viewport, which is where the mouse events are sent.
  QPoint RowCentre(int row) const { return page_.List()->RowRect(row).center(); }
  // The event goes straight to the viewport, with no window system in between, and its global
  // position is mapped from the viewport point.
  void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* viewport = page_.List()->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void Click(int row) {
    Mouse(QEvent::MouseButtonPress, RowCentre(row), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, RowCentre(row), Qt::LeftButton, Qt::NoButton);
  }
  // After the press, the mouse moves one row at a time toward the target, then onto it, and is
  // released there. For "drag 0 2", the moves pass rows 0, 1 and 2. When from equals to, only the
  // final move and the release happen.
  void Drag(int from, int to) {
    Mouse(QEvent::MouseButtonPress, RowCentre(from), Qt::LeftButton, Qt::LeftButton);
    for (int row = from; row != to; row += from < to ? 1 : -1)
      Mouse(QEvent::MouseMove, RowCentre(row), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, RowCentre(to), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, RowCentre(to), Qt::LeftButton, Qt::NoButton);
  }
  // The enter and the drop carry the same stack-held URLs at a fixed point and use the copy
  // action. Only local-file URLs are built.
  void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QWidget* viewport = page_.List()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
  }

  // Looks children up by object name; returns nullptr if no child has that name and type.
  template <typename T>
  T* Find(const char* name) const {
    return page_.findChild<T*>(QString::fromUtf8(name));
  }
  // A click on a button as a user makes it: a disabled button takes none.
  void Press(const char* name) {
    xpcmdbutton* button = Find<xpcmdbutton>(name);
    if (button->isEnabled()) emit button->Click();
  }
  // A button is tried first, then a menu action. A name that matches neither fails the test and
  // counts as disabled.
  bool Enabled(const char* name) const {
    if (auto* button = Find<xpcmdbutton>(name)) return button->isEnabled();
    QAction* action = Find<QAction>(name);
    EXPECT_NE(action, nullptr) << name;
    return action && action->isEnabled();
  }
  // up down Del menuBGS menuBGX menuBGSC menuBWJSX menuBLLWJ as "1" or "0".
  std::string RowActions() const {
    std::string state;
    for (const char* name : {"up", "down", "Del", "menuBGS", "menuBGX", "menuBGSC", "menuBWJSX", "menuBLLWJ"})
      state += Enabled(name) ? '1' : '0';
    return state;
  }

  QTemporaryDir app_, folder_;
  ScriptedDialogs dialogs_;
  RecordingRunner runner_;
  Session state_;
  JobContext context_;
  JoinPage page_;
};

// Geometries are relative to the page. At first the Start button is hidden and every row action is
// off. The menu lists its entries in order, with FG3 and FG4 as text-less separators.
TEST_F(JoinPageTest, ControlsStandWhereTheLayoutPutsThem) {
  const auto place = [&](const char* name) { return Find<QWidget>(name)->geometry(); };
  EXPECT_EQ(place("Lst_data"), QRect(24, 104, 344, 146));
  EXPECT_EQ(place("up"), QRect(56, 249, 13, 13));
  EXPECT_EQ(place("Del"), QRect(288, 249, 13, 13));
  EXPECT_EQ(place("save"), QRect(320, 249, 13, 13));
  EXPECT_EQ(place("Check1(2)").topLeft(), QPoint(24, 280));
  EXPECT_EQ(Find<QLabel>("Lab1(10)")->text(), QStringLiteral("将2个或多个MP4文件并成一个文件："));
  EXPECT_EQ(Find<QLabel>("La3(2)")->text(), QStringLiteral("强制合并视频文件"));
  EXPECT_EQ(page_.ForceOption()->toolTip(), QStringLiteral("强制合并不一致的档案（如不同的帧率、AR等等）"));
  EXPECT_TRUE(page_.ForceOption()->isChecked());
  EXPECT_FALSE(page_.StartButton()->isVisible());
  EXPECT_EQ(RowActions(), "00000000");
  QStringList entries;
  for (QAction* action : page_.ListMenu()->actions())
    entries << action->objectName() + QLatin1Char('=') + action->text();
  EXPECT_EQ(entries, QStringList({"menuBGS=上移文件", "menuBGX=下移文件", "menuBGSC=删除文件",
                                  "FG3=", "menuBGQ=清空列表", "menuBGDR=导入列表.....", "menuBGDC=导出列表.....",
                                  "FG4=", "menuBLLWJ=浏览文件夹", "menuBWJSX=所选文件属性"}));
  // Clearing, importing and exporting the list do not depend on a picked row.
  for (const char* always : {"menuBGQ", "menuBGDR", "menuBGDC"}) EXPECT_TRUE(Enabled(always)) << always;
  // The hover strip lies under every control, so that it takes no click meant for one.
  EXPECT_EQ(page_.children().indexOf(Find<QLabel>("Label62")), 0);
}

// (list, actions) -> list. Actions: "click r", "drag s t", "up", "down", "del", "key" (Delete), "menu <entry>".
struct EditCase {
  const char* name;
  QStringList actions;
  QStringList rows;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class JoinEditing : public JoinPageTest, public ::testing::WithParamInterface<EditCase> {};

// Every row starts as the list file's text "0" to "3". Unknown action words are ignored.
TEST_P(JoinEditing, ListBoxAndJoinFilesStayTheSame) {
  SetList({"0", "1", "2", "3"});
  for (const QString& action : GetParam().actions) {
    const QStringList words = action.split(QLatin1Char(' '));
    if (words[0] == QStringLiteral("click")) Click(words[1].toInt());
    if (words[0] == QStringLiteral("drag")) Drag(words[1].toInt(), words[2].toInt());
    if (words[0] == QStringLiteral("up")) Press("up");
    if (words[0] == QStringLiteral("down")) Press("down");
    if (words[0] == QStringLiteral("del")) Press("Del");
    if (words[0] == QStringLiteral("key")) page_.DeleteKeyPressed();
    if (words[0] == QStringLiteral("menu"))
      Find<QAction>(words[1].toUtf8().constData())->trigger();  // a disabled entry ignores it
  }
  // The list box and the session's join files are checked against the same rows, so an edit that
  // updates only one of them fails.
  EXPECT_EQ(Rows(), GetParam().rows);
  EXPECT_EQ(state_.JoinFiles(), GetParam().rows);
  // The row the commands apply to stays highlighted, and only that one; none once nothing is picked.
  const QModelIndexList highlighted = page_.List()->selectionModel()->selectedIndexes();
  // Del is enabled exactly when a row is picked; in that case, the single highlighted row must be
  // the join row.
  if (Find<xpcmdbutton>("Del")->isEnabled()) {
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.first().row(), page_.JoinRow());
  } else {
    EXPECT_TRUE(highlighted.isEmpty());
  }
}

// Traces: "drag 0 2" puts "0" after "2", giving 1 2 0 3. Clicking 2 and pressing down makes it the
// last row, so the menu's down entry is disabled and changes nothing. After a delete nothing is
// picked, so a second del or key does nothing. After a drag, the moved row stays picked, so down
// moves it again.
INSTANTIATE_TEST_SUITE_P(
    Actions, JoinEditing,
    ::testing::Values(EditCase{"DragDownLandsAfterTheTarget", {"drag 0 2"}, {"1", "2", "0", "3"}},
                      EditCase{"DragUpLandsBeforeTheTarget", {"drag 3 1"}, {"0", "3", "1", "2"}},
                      EditCase{"DragOntoItselfMovesNothing", {"drag 2 2"}, {"0", "1", "2", "3"}},
                      EditCase{"UpTwice", {"click 2", "up", "up"}, {"2", "0", "1", "3"}},
                      EditCase{"DownPastTheEndStops", {"click 2", "down", "menu menuBGX"}, {"0", "1", "3", "2"}},
                      EditCase{"MenuUp", {"click 1", "menu menuBGS"}, {"1", "0", "2", "3"}},
                      EditCase{"MovedRowKeepsBeingMoved", {"drag 0 2", "down"}, {"1", "2", "3", "0"}},
                      EditCase{"DeleteButton", {"click 1", "del"}, {"0", "2", "3"}},
                      EditCase{"DeleteKey", {"click 3", "key"}, {"0", "1", "2"}},
                      EditCase{"DeleteKeyWithoutAPickedRow", {"key"}, {"0", "1", "2", "3"}},
                      EditCase{"DeleteTwiceNeedsASecondClick", {"click 2", "del", "del", "key"}, {"0", "1", "3"}},
                      EditCase{"MenuDelete", {"click 0", "menu menuBGSC"}, {"1", "2", "3"}},
                      EditCase{"MenuClear", {"click 0", "menu menuBGQ"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// While a row is dragged it keeps a black outline and the current row follows the mouse; the release
// repaints the list without it.
TEST_F(JoinPageTest, DraggedRowIsOutlinedUntilTheRelease) {
  SetList({"/v/a.mp4", "/v/b.mp4", "/v/c.mp4"});
  JoinListBox* list = page_.List();
  const QRect source = list->RowRect(0);
  // Samples the top-left pixel of row 0's rectangle, which is where the outline is drawn.
  const auto corner = [&] { return list->viewport()->grab().toImage().pixelColor(source.topLeft()); };
  EXPECT_NE(corner(), QColor(Qt::black));
  Mouse(QEvent::MouseButtonPress, RowCentre(0), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, RowCentre(2), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(corner(), QColor(Qt::black));
  EXPECT_EQ(list->currentRow(), 2);
  Mouse(QEvent::MouseButtonRelease, RowCentre(2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Rows(), QStringList({"/v/b.mp4", "/v/c.mp4", "/v/a.mp4"}));
  EXPECT_NE(corner(), QColor(Qt::black));
  // After the release, the moved row stays current and picked at its new place.
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(page_.JoinRow(), 2);
}

// The picked row is drawn highlighted, the others in the list's own colour, also once the focus has left.
TEST_F(JoinPageTest, PickedRowIsDrawnHighlighted) {
  SetList({"/v/a.mp4", "/v/b.mp4", "/v/c.mp4"});
  JoinListBox* list = page_.List();
  // Samples just inside the row's left edge at its vertical centre.
  const auto drawn = [&](int row) {
    return list->viewport()->grab().toImage().pixelColor(list->RowRect(row).left() + 2, RowCentre(row).y());
  };
  // The plain colour is taken from row 1 before anything has been picked.
  const QColor plain = drawn(1);
  Click(1);
  // Focus is removed so the highlight is shown to come from the pick and not from focus.
  list->clearFocus();
  EXPECT_NE(drawn(1), plain);
  EXPECT_EQ(drawn(0), plain);
  EXPECT_EQ(drawn(2), plain);
  // The highlight follows the moved row from position 1 to position 2.
  Press("down");
  EXPECT_EQ(drawn(1), plain);
  EXPECT_NE(drawn(2), plain);
}

// The string gives up, down, Del, menu up, menu down, menu delete, properties and browse, in that
// order. On the first row, up and menu up are off; on the last row, down and menu down are off; on
// a middle row, all eight are on.
TEST_F(JoinPageTest, RowActionsFollowThePickedRow) {
  SetList({"/v/a.mp4", "/v/b.mp4", "/w/c.mp4"});
  Click(0);
  EXPECT_EQ(RowActions(), "01101111");
  EXPECT_EQ(page_.SourceBox()->text(), QStringLiteral("/v/a.mp4"));
  EXPECT_TRUE(page_.SourceBox()->isVisible());
  // The folder of the picked file, with its trailing slash.
  EXPECT_EQ(page_.FileFolder(), QStringLiteral("/v/"));
  Press("down");
  EXPECT_EQ(RowActions(), "11111111");
  Press("down");
  EXPECT_EQ(RowActions(), "10110111");
  EXPECT_EQ(state_.JoinFiles(), QStringList({"/v/b.mp4", "/w/c.mp4", "/v/a.mp4"}));
  Click(2);
  EXPECT_EQ(RowActions(), "10110111");
  Click(1);
  EXPECT_EQ(RowActions(), "11111111");
  EXPECT_EQ(page_.FileFolder(), QStringLiteral("/w/"));
  // Deleting leaves no row picked, so every action is off and the source box is hidden.
  emit Find<xpcmdbutton>("Del")->Click();
  EXPECT_EQ(RowActions(), "00000000");
  EXPECT_FALSE(page_.SourceBox()->isVisible());
  // A press below the rows picks nothing.
  Click(0);
  Mouse(QEvent::MouseButtonPress, QPoint(5, page_.List()->viewport()->height() - 2), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(5, page_.List()->viewport()->height() - 2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(RowActions(), "00000000");
  EXPECT_EQ(page_.JoinRow(), -1);
}

// Picking the empty row enables no action at all, not even up or down.
TEST_F(JoinPageTest, AnEmptyRowFromAListFileEnablesNothing) {
  SetList({"/v/a.mp4", "", "/v/b.mp4"});
  Click(1);
  EXPECT_EQ(RowActions(), "00000000");
}

// The scripted dialogs answer in queue order, and an empty answer means cancelled. Trace: add a,
// then the output shows Start. Add b makes b the current source. The cancelled output keeps j.mp4,
// and the cancelled add hides Start again even though the list and output remain.
TEST_F(JoinPageTest, AddAndOutputShowStartAndACancelledAddHidesIt) {
  dialogs_.openAnswers = {QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4"), QString()};
  dialogs_.saveAnswers = {QStringLiteral("/o/j.mp4"), QString()};
  emit page_.AddButton()->Click();
  EXPECT_FALSE(page_.StartButton()->isVisible());
  emit page_.OutputButton()->Click();
  EXPECT_TRUE(page_.StartButton()->isVisible());
  emit page_.AddButton()->Click();
  EXPECT_EQ(state_.JoinFiles(), QStringList({"/v/a.mp4", "/v/b.mp4"}));
  EXPECT_EQ(state_.CurrentSource, QStringLiteral("/v/b.mp4"));
  // A cancelled output dialog keeps the output.
  emit page_.OutputButton()->Click();
  EXPECT_EQ(page_.OutputBox()->text(), QStringLiteral("/o/j.mp4"));
  emit page_.AddButton()->Click();
  EXPECT_FALSE(page_.StartButton()->isVisible());
  EXPECT_EQ(Rows(), QStringList({"/v/a.mp4", "/v/b.mp4"}));
}

TEST_F(JoinPageTest, ExportThenImportGivesTheSameRows) {
  SetList({QStringLiteral("/媒体/a b.mp4"), QStringLiteral("/v/c.mp4")});
  const QString list = folder_.filePath(QStringLiteral("out.sys"));
  dialogs_.saveAnswers = {list};
  Find<QAction>("menuBGDC")->trigger();
  // The export writes the rows in the local 8-bit encoding, with a CRLF after each.
  EXPECT_EQ(Bytes(list), QStringLiteral("/媒体/a b.mp4\r\n/v/c.mp4\r\n").toLocal8Bit());

  Find<QAction>("menuBGQ")->trigger();
  EXPECT_TRUE(Rows().isEmpty());
  dialogs_.openAnswers = {list};
  emit Find<xpcmdbutton>("load")->Click();
  EXPECT_EQ(Rows(), QStringList({QStringLiteral("/媒体/a b.mp4"), QStringLiteral("/v/c.mp4")}));
  EXPECT_EQ(state_.JoinFiles(), Rows());
  // After an import, the source box shows the last row.
  EXPECT_EQ(page_.SourceBox()->text(), QStringLiteral("/v/c.mp4"));
  EXPECT_TRUE(dialogs_.messages.isEmpty());
}

// A read that fails shows one message naming the file and leaves the rows untouched.
TEST_F(JoinPageTest, ListFileThatCannotBeReadOrWrittenIsReportedAndTheListStays) {
  SetList({"/v/a.mp4", "/v/b.mp4"});
  const QString missing = folder_.filePath(QStringLiteral("missing.sys"));
  dialogs_.openAnswers = {missing};
  emit Find<xpcmdbutton>("load")->Click();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(missing));
  EXPECT_EQ(Rows(), QStringList({"/v/a.mp4", "/v/b.mp4"}));

  // Saving into a folder that does not exist adds a second message.
  dialogs_.saveAnswers = {folder_.filePath(QStringLiteral("no folder/x.sys"))};
  emit Find<xpcmdbutton>("save")->Click();
  EXPECT_EQ(dialogs_.messages.size(), 2);
}

// The output is set first so that the drop can show Start. Only names ending in .mp4, in any case,
// are appended, and the last one appended becomes the current source.
TEST_F(JoinPageTest, DropsAppendMp4FilesAndLoadAListFileFirst) {
  dialogs_.saveAnswers = {QStringLiteral("/o/j.mp4")};
  emit page_.OutputButton()->Click();
  Drop({QStringLiteral("/v/x.MP4"), QStringLiteral("/v/notes.txt"), QStringLiteral("/v/y.mp4")});
  EXPECT_EQ(Rows(), QStringList({"/v/x.MP4", "/v/y.mp4"}));
  EXPECT_EQ(state_.CurrentSource, QStringLiteral("/v/y.mp4"));
  EXPECT_TRUE(page_.StartButton()->isVisible());

  // A list file is recognised with its extension in any case. It replaces the rows before the
  // dropped MP4 files are appended, and other.sys adds no row.
  const QString list = folder_.filePath(QStringLiteral("drop.SYS"));
  Write(list, "/l/1.mp4\r\n/l/2.mp4\r\n");
  Drop({list, QStringLiteral("/v/z.mp4"), QStringLiteral("/v/other.sys")});
  EXPECT_EQ(Rows(), QStringList({"/l/1.mp4", "/l/2.mp4", "/v/z.mp4"}));
  EXPECT_EQ(state_.JoinFiles(), Rows());

  // A drop with no MP4 file leaves the rows unchanged.
  Drop({QStringLiteral("/v/only.txt")});
  EXPECT_EQ(Rows(), QStringList({"/l/1.mp4", "/l/2.mp4", "/v/z.mp4"}));
}

TEST_F(JoinPageTest, BrowseOpensTheFolderAndPropertiesAreReported) {
  QStringList opened;
  // The folder opener is injected so no real file browser starts; it records each folder it is
  // asked to open.
  page_.SetFolderOpener([&](const QString& folder) {
    opened << folder;
    return true;
  });
  runner_.SetDefaultAnswer(QStringLiteral("General\nFormat : MPEG-4"));
  // The second path holds a space, non-ASCII text and an apostrophe, which must all survive into
  // the folder and the command.
  SetList({QStringLiteral("/v/a.mp4"), QStringLiteral("/媒 体/b's clip.mp4")});
  Click(1);
  Find<QAction>("menuBLLWJ")->trigger();
  EXPECT_EQ(opened, QStringList({QStringLiteral("/媒 体/")}));

  // The properties entry emits the runner's answer text once and makes the picked file the current
  // source.
  QSignalSpy reported(&page_, &JoinPage::PropertiesReported);
  Find<QAction>("menuBWJSX")->trigger();
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported[0][0].toString(), QStringLiteral("General\nFormat : MPEG-4"));
  EXPECT_EQ(state_.CurrentSource, QStringLiteral("/媒 体/b's clip.mp4"));
  ASSERT_FALSE(runner_.CommandTexts().isEmpty());
  EXPECT_TRUE(runner_.CommandTexts().last().contains(QStringLiteral("/媒 体/b's clip.mp4")));

  // An opener that fails leads to a message naming the folder.
  page_.SetFolderOpener([](const QString&) { return false; });
  Find<QAction>("menuBLLWJ")->trigger();
  ASSERT_EQ(dialogs_.messages.size(), 1);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("/媒 体/")));
}

// Each file is measured by the first as it joins the list, asked about once: a file that differs says how in
// its tool tip, and when another file comes first, every row is measured by that one.
TEST_F(JoinPageTest, RowsAreMarkedByHowTheirFilesCompareWithTheFirst) {
  const QString query = QString::fromLatin1(MediaQuery::kJoinFacts);
  const QString big = QStringLiteral("/v/big.mp4"), same = QStringLiteral("/v/same.mp4");
  const QString small = QStringLiteral("/v/small.mp4"), unread = QStringLiteral("/v/unread.mp4");
  // big and same share one answer, small differs from it only in the two size fields, and unread
  // gets no answer, so its facts are unknown.
  const QString large = QStringLiteral("G|MPEG-4|0\nV|AVC|High@L3|640|360|1.000|25.000\nA|AAC||44100|2\n");
  runner_.SetOutputAnswer(query, big, large);
  runner_.SetOutputAnswer(query, same, large);
  runner_.SetOutputAnswer(query, small,
                          QStringLiteral("G|MPEG-4|0\nV|AVC|High@L3|320|240|1.000|25.000\nA|AAC||44100|2\n"));
  using enum JoinListBox::RowCheck;
  auto checks = [this] {
    QList<JoinListBox::RowCheck> all;
    for (int row = 0; row < page_.List()->count(); ++row) all << page_.List()->MarkOf(row).check;
    return all;
  };

  SetList({big, same});
  Drop({small, unread});
  // Row 0 is the reference. same matches it, small differs, and unread stays unknown with an empty
  // tip.
  EXPECT_EQ(checks(), (QList<JoinListBox::RowCheck>{kFirst, kMatches, kDiffers, kUnknown}));
  EXPECT_TRUE(page_.List()->MarkOf(2).tip.contains(QStringLiteral("320×240（第一个文件 640×360）")))
      << page_.List()->MarkOf(2).tip.toStdString();
  EXPECT_TRUE(page_.List()->MarkOf(3).tip.isEmpty()) << "MediaInfo could not tell: no mark";

  // Once small is first, it becomes the reference: big and same both differ, and the tip quotes
  // the sizes the other way round.
  Drag(2, 0);
  EXPECT_EQ(Rows(), QStringList({small, big, same, unread}));
  EXPECT_EQ(checks(), (QList<JoinListBox::RowCheck>{kFirst, kDiffers, kDiffers, kUnknown}));
  EXPECT_TRUE(page_.List()->MarkOf(1).tip.contains(QStringLiteral("640×360（第一个文件 320×240）")));
  // Four Output calls for four files show that reordering measures the rows again without asking
  // MediaInfo again.
  qsizetype asked = 0;
  for (const RunnerCall& call : runner_.Calls()) asked += call.operation == QLatin1String("Output") ? 1 : 0;
  EXPECT_EQ(asked, 4) << "each file is asked about once";
}

TEST_F(JoinPageTest, DeleteKeyIsLeftAloneWhileThePageIsHidden) {
  // Row 0 is picked, so only the hidden page keeps the Delete key from removing it.
  SetList({"/v/a.mp4", "/v/b.mp4"});
  Click(0);
  page_.hide();
  page_.DeleteKeyPressed();
  EXPECT_EQ(state_.JoinFiles().size(), 2);
}

TEST_F(JoinPageTest, StartGetsTheListTheOutputAndTheForceOption) {
  SetList({"/v/a.mp4", "/v/b.mp4", "/v/c.mp4"});
  Click(1);
  page_.DeleteKeyPressed();
  dialogs_.saveAnswers = {QStringLiteral("/o/j.mp4")};
  emit page_.OutputButton()->Click();
  // The row is removed with the Delete key, the output is set and the force option is unchecked
  // before MakeJob, so the job takes all three choices.
  page_.ForceOption()->setChecked(false);
  // The removed row is not joined: the job names the two files that remain.
  EXPECT_EQ(state_.JoinFiles(), QStringList({"/v/a.mp4", "/v/c.mp4"}));
  const std::unique_ptr<TabJob> job = page_.MakeJob();
  ASSERT_NE(job, nullptr);
  // The job runs against a fresh runner and session, so its command can come only from what
  // MakeJob captured. The command takes one -cat per remaining file, then the output.
  RecordingRunner recorder(app_.path(), PlatformProfile::Posix());
  Session other;
  JobContext context(recorder, other);
  JobRun run(context);
  job->RunSteps(run);
  EXPECT_EQ(recorder.CommandTexts(),
            QStringList(app_.path() + QStringLiteral(R"(/TOOLS/mp4box -cat "/v/a.mp4" -cat "/v/c.mp4" "/o/j.mp4")")));

  // While a job runs, the list and the import button are disabled and Start is hidden, but save
  // and the force option stay enabled.
  page_.LockForJob();
  EXPECT_FALSE(page_.List()->isEnabled());
  EXPECT_FALSE(Find<xpcmdbutton>("load")->isEnabled());
  EXPECT_TRUE(Find<xpcmdbutton>("save")->isEnabled());
  EXPECT_TRUE(page_.ForceOption()->isEnabled());
  EXPECT_FALSE(page_.StartButton()->isVisible());

  // Reset clears the rows, the session's join files, the output and the pick.
  page_.Reset();
  EXPECT_TRUE(page_.List()->isEnabled());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(state_.JoinFiles().isEmpty());
  EXPECT_TRUE(page_.OutputBox()->text().isEmpty());
  EXPECT_FALSE(page_.ForceOption()->isChecked());  // the force option keeps its state
  EXPECT_EQ(RowActions(), "00000000");
}

TEST_F(JoinPageTest, OneFileIsRefusedAndTheListStays) {
  // The file is real, so the refusal is tested with a source that exists.
  Write(folder_.filePath(QStringLiteral("a.mp4")), "clip");
  SetList({folder_.filePath(QStringLiteral("a.mp4"))});
  dialogs_.saveAnswers = {folder_.filePath(QStringLiteral("j.mp4"))};
  emit page_.OutputButton()->Click();
  EXPECT_TRUE(page_.StartButton()->isVisible());
  const auto job = page_.MakeJob();
  // The refusal does not change the session's list.
  EXPECT_FALSE(job->Refusal(context_).isEmpty());
  EXPECT_EQ(state_.JoinFiles().size(), 1);
}

TEST_F(JoinPageTest, ForceCaptionTurnsGreyOverTheOptionAndBlackOverTheStrip) {
  QLabel* caption = Find<QLabel>("La3(2)");
  // Hovering the force option turns the caption grey, and hovering the strip beneath it turns the
  // caption black again.
  QMouseEvent over(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(page_.ForceOption(), &over);
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(64, 64, 64));
  QMouseEvent strip(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Find<QLabel>("Label62"), &strip);
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// Writes what the page looks like with a list, for a person to look at (join_page.png beside the test program).
TEST_F(JoinPageTest, RendersThePage) {
  SetList({QStringLiteral("/home/user/视频/第一集.mp4"), QStringLiteral("/home/user/视频/第二集 part 2.mp4"),
           QStringLiteral("/media/clip three.mp4")});
  dialogs_.saveAnswers = {QStringLiteral("/home/user/合并.mp4")};
  emit page_.OutputButton()->Click();
  Click(1);
  // The page is resized to a fixed size. The only assertion is that the PNG was saved.
  page_.resize(401, 349);
  EXPECT_TRUE(page_.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/join_page.png")));
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is chosen before QApplication exists, because the platform plugin is
  // picked at construction. A platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
