// The window in its three languages, with the real pages and the real English translation: the first start
// takes the environment's language, every text comes back exactly after a round of switches, and English
// leaves no Chinese on any caption, tool tip, menu entry, dialog or message the user can meet, each caption whole
// in its label.
#include "TestKit.h"

#include "controls/xpcmdbutton.h"
#include "dialogs/ConsoleWindow.h"
#include "main/CompletionNotice.h"
#include "main/Menus.h"
#include "main/ReportBox.h"
#include "main/frmTabFormLux.h"
#include "operations/common/TabPage.h"
#include "runner/RecordingRunner.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using namespace tessello;
using namespace tessello::testkit;

namespace {

using Window = RealWindow;

// Every text a window shows of its own, with where it stands: captions, titles, tool tips and menu entries.
// Text boxes and lists hold the user's data and are left out.
QStringList ShownTexts(QWidget* root) {
  QStringList texts;
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* widget : std::as_const(widgets)) {
    const QString where =
        widget->objectName() + QLatin1Char('/') + QString::fromLatin1(widget->metaObject()->className());
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << where + QStringLiteral(" text: ") + label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      texts << where + QStringLiteral(" text: ") + button->text();
    if (auto* button = qobject_cast<xpcmdbutton*>(widget))
      texts << where + QStringLiteral(" caption: ") + button->Caption();
    if (auto* list = qobject_cast<QComboBox*>(widget))
      for (int i = 0; i < list->count(); ++i) texts << where + QStringLiteral(" item: ") + list->itemText(i);
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && !box->placeholderText().isEmpty())
      texts << where + QStringLiteral(" placeholder: ") + box->placeholderText();
    if (auto* menu = qobject_cast<QMenu*>(widget)) texts << where + QStringLiteral(" title: ") + menu->title();
    if (!widget->toolTip().isEmpty()) texts << where + QStringLiteral(" tip: ") + widget->toolTip();
    if (widget->isWindow()) texts << where + QStringLiteral(" title: ") + widget->windowTitle();
  }
  for (QAction* action : root->findChildren<QAction*>())
    if (!action->text().isEmpty()) texts << action->objectName() + QStringLiteral(" entry: ") + action->text();
  return texts;
}

QStringList AllShownTexts() {
  QStringList texts;
  for (QWidget* top : QApplication::topLevelWidgets()) texts += ShownTexts(top);
  return texts;
}

bool HasChinese(const QString& text) {
  static const QRegularExpression kHan(QStringLiteral("[\\x{3400}-\\x{9fff}\\x{ff01}-\\x{ff5e}\\x{3000}-\\x{303f}]"));
  return text.contains(kHan);
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartFollowsTheEnvironment_data();
  void firstStartFollowsTheEnvironment();
  void switchingRoundGivesEveryTextBack();
  void englishLeavesNoChineseAndEveryCaptionFits();
};

void LanguageTest::firstStartFollowsTheEnvironment_data() {
  QTest::addColumn<QByteArray>("lang");
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("fanjian");
  QTest::addColumn<QString>("stored");
  QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << int(Language::kEnglish) << "0"
                         << "en";
  QTest::newRow("C") << QByteArray("C.UTF-8") << int(Language::kEnglish) << "0"
                     << "en";
  QTest::newRow("zh_TW") << QByteArray("zh_TW.UTF-8") << int(Language::kTraditional) << "1"
                         << "zh";
  QTest::newRow("zh_HK") << QByteArray("zh_HK.UTF-8") << int(Language::kTraditional) << "1"
                         << "zh";
  QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8") << int(Language::kSimplified) << "0"
                         << "zh";
  QTest::newRow("zh_SG") << QByteArray("zh_SG") << int(Language::kSimplified) << "0"
                         << "zh";
}

void LanguageTest::firstStartFollowsTheEnvironment() {
  QFETCH(QByteArray, lang);
  QFETCH(int, language);
  QFETCH(QString, fanjian);
  QFETCH(QString, stored);
  const QByteArray before = qgetenv("LANG");
  qputenv("LANG", lang);
  {
    Window first(nullptr);
    QCOMPARE(int(first.window->CurrentLanguage()), language);
    QCOMPARE(first.stored("Fanjian"), fanjian);  // valid for a program that knows only the two scripts
    QCOMPARE(first.stored("Language"), stored);
    const char* ticked = language == int(Language::kEnglish)       ? "menuYYEN"
                         : language == int(Language::kTraditional) ? "menuYYFT"
                                                                   : "menuYYJT";
    first.window->PopupMenus().UpdateTicks();
    QVERIFY(first.window->PopupMenus().Entry(QString::fromLatin1(ticked))->isChecked());
  }
  // Once stored, the choice holds whatever the environment says.
  qputenv("LANG", "zh_CN.UTF-8");
  const QByteArray english("[Setting]\r\nFanjian=1\r\nLanguage=en\r\n");
  Window later(&english);
  QCOMPARE(later.window->CurrentLanguage(), Language::kEnglish);
  qputenv("LANG", before);
}

void LanguageTest::switchingRoundGivesEveryTextBack() {
  const QByteArray simplified("[Setting]\r\nFanjian=0\r\n");
  Window w(&simplified);
  w.window->OpenChapterEditor();
  w.window->OpenConverter();
  const QStringList design = AllShownTexts();
  QVERIFY(design.size() > 50);

  w.window->menuYYEN();
  QCOMPARE(w.window->lblTab(0)->text(), QStringLiteral("Split"));
  QCOMPARE(w.stored("Language"), QStringLiteral("en"));
  QCOMPARE(w.stored("Fanjian"), QStringLiteral("0"));
  w.window->menuYYFT();
  QCOMPARE(w.window->lblTab(4)->text(), QStringLiteral("轉換"));
  QCOMPARE(w.stored("Fanjian"), QStringLiteral("1"));
  w.window->menuYYJT();
  const QStringList back = AllShownTexts();
  QCOMPARE(back.size(), design.size());
  for (int i = 0; i < design.size(); ++i) QCOMPARE(back[i], design[i]);
}

// Everything the window can show is opened or asked for: the small windows, the console, the completion notice
// and its balloon, the job log, the version box, each tab's file and folder dialogs and the refusal of a job
// started with nothing chosen. Only the language menu's own entries name Chinese.
void LanguageTest::englishLeavesNoChineseAndEveryCaptionFits() {
  const QByteArray english("[Setting]\r\nLanguage=en\r\n");
  Window w(&english);
  w.window->show();
  w.window->OpenChapterEditor();
  w.window->OpenConverter();
  w.window->Console()->show();
  w.window->Notice().Show();
  QStringList texts = AllShownTexts();
  texts << QStringLiteral("balloon: ") + w.window->Notice().BalloonTitle() + QLatin1Char(' ') +
               w.window->Notice().BalloonText();
  w.window->ShowJobLog();
  texts << QStringLiteral("job log: ") + w.window->Texx()->toPlainText();
  w.window->ShowVersion();
  // Every push button of every tab and small window, each tab in front in turn: file and folder dialogs, a job
  // started with nothing chosen, the join list's files, the cover picture, the console's save, the player.
  const auto pageOf = [](QWidget* widget) -> TabPage* {
    for (; widget != nullptr; widget = widget->parentWidget())
      if (auto* page = qobject_cast<TabPage*>(widget)) return page;
    return nullptr;
  };
  QList<xpcmdbutton*> buttons;
  for (QWidget* top : QApplication::topLevelWidgets()) buttons += top->findChildren<xpcmdbutton*>();
  for (int tab = 0; tab < frmTabFormLux::kTabs; ++tab) {
    w.window->SelectTab(tab);
    for (xpcmdbutton* button : std::as_const(buttons))
      if (pageOf(button) == w.window->picTab(tab)) emit button->Click();
  }
  for (xpcmdbutton* button : std::as_const(buttons))
    if (pageOf(button) == nullptr) emit button->Click();
  texts += AllShownTexts();  // with the windows those buttons opened
  texts += w.dialogs.asked;
  for (const auto& message : std::as_const(w.dialogs.messages))
    texts << QStringLiteral("message: ") + message.title + QLatin1Char(' ') + message.text;
  QVERIFY(w.dialogs.asked.size() >= 2 * frmTabFormLux::kTabs);

  QStringList chinese;
  for (const QString& text : std::as_const(texts))  // the Chinese scripts' entries name themselves
    if (HasChinese(text) && !text.startsWith(QLatin1String("menuYYJT ")) &&
        !text.startsWith(QLatin1String("menuYYFT ")))
      chinese << text;
  QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));

  const QStringList clipped = ClippedCaptions();
  QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
