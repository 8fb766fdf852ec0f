// The tabs' shared file dialogs on the real window: a cancelled "+" or "......" gives back the name the dialog
// returned last, or nothing where the tab empties the dialog first; selecting another tab or resetting the tab
// makes both dialogs forget, so that a cancel then leaves no path and no Start.
#include "TestKit.h"

#include "controls/xpcmdbutton.h"

#include <QLineEdit>
#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

enum class Asks { kOpen, kSave, kFolder };
enum class Cancel { kGivesLastName, kGivesNothing };

struct Button {
  const char* name;
  int tab;
  bool output;  // "......" (else "+")
  Asks asks;
  Cancel cancel;
};

constexpr Button kButtons[] = {
    {"split +", 0, false, Asks::kOpen, Cancel::kGivesLastName},
    {"split ......", 0, true, Asks::kFolder, Cancel::kGivesNothing},
    {"join +", 1, false, Asks::kOpen, Cancel::kGivesNothing},
    {"join ......", 1, true, Asks::kSave, Cancel::kGivesLastName},
    {"extract +", 2, false, Asks::kOpen, Cancel::kGivesLastName},
    {"extract ......", 2, true, Asks::kFolder, Cancel::kGivesNothing},
    {"mux +", 3, false, Asks::kOpen, Cancel::kGivesNothing},
    {"mux ......", 3, true, Asks::kSave, Cancel::kGivesLastName},
    {"convert +", 4, false, Asks::kOpen, Cancel::kGivesLastName},
    {"convert ......", 4, true, Asks::kSave, Cancel::kGivesNothing},
    {"tags +", 5, false, Asks::kOpen, Cancel::kGivesLastName},
    {"tags ......", 5, true, Asks::kSave, Cancel::kGivesLastName},
};

}  // namespace

class PageDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void cancelFollowsTheSharedDialog_data();
  void cancelFollowsTheSharedDialog();
};

void PageDialogsTest::cancelFollowsTheSharedDialog_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(kButtons)); ++i) QTest::newRow(kButtons[i].name) << i;
}

void PageDialogsTest::cancelFollowsTheSharedDialog() {
  QFETCH(int, row);
  const Button& b = kButtons[row];
  RealWindow h(nullptr);
  h.window->show();
  TabPage* page = h.window->picTab(b.tab);
  xpcmdbutton* button = b.output ? page->OutputButton() : page->AddButton();
  QLineEdit* box = b.output ? page->OutputBox() : page->SourceBox();
  const QString chosen = b.asks == Asks::kFolder ? QStringLiteral("/out") : QStringLiteral("/v/a.mp4");
  QStringList& answers = b.asks == Asks::kOpen   ? h.dialogs.openAnswers
                         : b.asks == Asks::kSave ? h.dialogs.saveAnswers
                                                 : h.dialogs.folderAnswers;
  const auto choose = [&](const QString& answer) {
    if (!answer.isEmpty()) answers << answer;
    emit button->Click();
    answers.clear();
  };

  h.window->SelectTab(b.tab);
  choose(chosen);
  QCOMPARE(box->text(), chosen);
  choose(QString());  // cancelled at once
  QCOMPARE(box->text(), b.cancel == Cancel::kGivesLastName ? chosen : QString());

  // Another tab was selected in between: the dialog has forgotten the name.
  choose(chosen);
  h.window->SelectTab((b.tab + 1) % 6);
  h.window->SelectTab(b.tab);
  choose(QString());
  QCOMPARE(box->text(), QString());
  QVERIFY(box->isHidden());
  QVERIFY(page->StartButton()->isHidden());

  // So has a reset of the tab.
  choose(chosen);
  page->Reset();
  choose(QString());
  QCOMPARE(box->text(), QString());
}

QTEST_MAIN(PageDialogsTest)
#include "PageDialogsTest.moc"
