// Draws pictures of the current window in one language, for the help documents and for a look at the window:
//   tessello_pictures <app folder> <output folder> <en|zh|zh_TW>
// The help's pictures: split.png, join.png, extract.png, mux.png, convert.png, tags.png (each tab in front with a
// source and an output chosen), opacity.png (the opacity strip open) and menu.png (the main menu over the window).
// Beside them, for a look: progress.png (a job running), finish.png, console.png, converter.png, chapters.png.
// It runs on any Qt platform: under Xvfb, or without a display with QT_QPA_PLATFORM=offscreen. Nothing is run and
// no dialog is shown; Setting.ini and the scratch files go to a temporary folder.
#include "controls/xpcmdbutton.h"
#include "dialogs/ConsoleWindow.h"
#include "main/CompletionNotice.h"
#include "main/JobProgressPanel.h"
#include "main/Menus.h"
#include "main/frmTabFormLux.h"
#include "operations/common/JobWatch.h"
#include "operations/common/Session.h"
#include "operations/common/TabPage.h"
#include "runner/ProcessRunner.h"
#include "services/DialogService.h"
#include "services/SoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace tessello;

namespace {

// Every dialog answers as if cancelled; messages are printed, so that a picture never waits for a user.
class NoDialogs final : public DialogService {
 public:
  QString OpenFile(QWidget*, const QString&, const QString&) override { return {}; }
  QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
  QString Folder(QWidget*, const QString&) override { return {}; }
  QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                                      QMessageBox::StandardButtons) override {
    std::fprintf(stderr, "message: %s: %s\n", qPrintable(title), qPrintable(text));
    return QMessageBox::Ok;
  }
  void Beep() override {}
};

class NoSounds final : public SoundPlayer {
 public:
  void Play(const QString&) override {}
};

struct Example {
  const char* picture;
  const char* source;
  const char* output;
};

// What each tab shows chosen, tab by tab.
constexpr Example kExamples[] = {
    {"split", "/home/me/Videos/holiday.mp4", "/home/me/Videos/pieces"},
    {"join", "/home/me/Videos/part 2.mp4", "/home/me/Videos/whole.mp4"},
    {"extract", "/home/me/Videos/holiday.mp4", "/home/me/Videos/tracks"},
    {"mux", "/home/me/Videos/film.264", "/home/me/Videos/film.mp4"},
    {"convert", "/home/me/Videos/film.avi", "/home/me/Videos/film.mp4"},
    {"tags", "/home/me/Videos/holiday.mp4", "/home/me/Videos/holiday tagged.mp4"},
};

QByteArray SettingsFor(const QString& language) {
  if (language == QLatin1String("en")) return "[Setting]\r\nLanguage=en\r\n";
  if (language == QLatin1String("zh_TW")) return "[Setting]\r\nFanjian=1\r\nLanguage=zh\r\n";
  return "[Setting]\r\nFanjian=0\r\nLanguage=zh\r\n";
}

// Lets pending paints and layouts happen before a picture is taken.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool Save(const QPixmap& picture, const QString& path) {
  if (picture.isNull() || !picture.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

QPixmap Grab(QWidget* window) {
  window->raise();
  Settle();
  return window->grab();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: tessello_pictures <app folder> <output folder> <en|zh|zh_TW>\n");
    return 2;
  }
  const QString appDir = QString::fromLocal8Bit(argv[1]);
  const QDir out(QString::fromLocal8Bit(argv[2]));
  const QString language = QString::fromLatin1(argv[3]);
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
    return 1;
  }
  QTemporaryDir user;
  const ProgramFolders folders{appDir, user.filePath(QStringLiteral("config")), user.filePath(QStringLiteral("state"))};
  QDir().mkpath(folders.settings);
  QDir().mkpath(folders.scratch);
  QFile settings(folders.settings + QStringLiteral("/Setting.ini"));
  if (!settings.open(QIODevice::WriteOnly) || settings.write(SettingsFor(language)) < 0) return 1;
  settings.close();

  ProcessRunner runner(folders);
  NoDialogs dialogs;
  NoSounds sounds;
  frmTabFormLux window(runner, dialogs, sounds);
  window.SetEndProgram([] {});
  window.Load();
  window.move(0, 0);
  window.show();
  Settle();

  bool saved = true;
  for (int tab = 0; tab < frmTabFormLux::kTabs; ++tab) {
    const Example& example = kExamples[tab];
    window.SelectTab(tab);
    TabPage* page = window.picTab(tab);
    for (const auto& [box, path] :
         {std::pair{page->SourceBox(), example.source}, {page->OutputBox(), example.output}}) {
      box->setText(QString::fromUtf8(path));
      box->setCursorPosition(0);
      if (box->width() > 0) box->show();
    }
    if (auto* video = page->findChild<QLineEdit*>(QStringLiteral("TextT1(0)")))
      video->setText(QString::fromUtf8(example.source));
    if (tab == 1)
      window.State().SetJoinFiles({QStringLiteral("/home/me/Videos/part 1.mp4"),
                                   QStringLiteral("/home/me/Videos/part 2.mp4"),
                                   QStringLiteral("/home/me/Videos/part 3.mp4")});
    page->StartButton()->show();
    saved &= Save(Grab(&window), out.filePath(QString::fromLatin1(example.picture) + QStringLiteral(".png")));
  }
  window.SelectTab(0);

  window.ToggleOpacityStrip();
  saved &= Save(Grab(&window), out.filePath(QStringLiteral("opacity.png")));
  window.ToggleOpacityStrip();

  // The main menu where a right click on the window's background opens it, drawn over the window.
  QMenu* menu = window.PopupMenus().MainMenu();
  menu->popup(window.mapToGlobal(QPoint(80, 120)));
  Settle();
  QPixmap withMenu = Grab(&window);
  {
    QPainter painter(&withMenu);
    painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
  }
  menu->hide();
  saved &= Save(withMenu, out.filePath(QStringLiteral("menu.png")));

  // A job running: the progress panel over the report box.
  auto* progress = window.findChild<JobProgressPanel*>(QStringLiteral("JobProgress"));
  JobWatch watch;
  if (progress != nullptr) {
    window.SelectTab(0);
    progress->Begin(window.lblTab(0)->text(), &watch);
    emit watch.StepStarted(1, 2, QStringLiteral("mp4box holiday.mp4"), QString());
    emit watch.Progress(1, QStringLiteral("Splitting"), 86);
    progress->ShowTimes(83000, 13500);
    saved &= Save(Grab(&window), out.filePath(QStringLiteral("progress.png")));
    progress->End();
  }

  window.Notice().Show();
  if (FinishForm* finish = window.Notice().finish()) {
    saved &= Save(Grab(finish), out.filePath(QStringLiteral("finish.png")));
    finish->close();
  }
  window.Notice().RemoveIcon();

  ConsoleWindow* console = window.Console();
  console->BeginJob(window.lblTab(0)->text());
  console->CommandLine(1, QStringLiteral("%1/TOOLS/mp4box -splits 10240 \"/home/me/Videos/holiday.mp4\"").arg(appDir));
  console->ToolText(QStringLiteral("Splitting: |=================   | (86/100)"));
  console->PlaceBeside(&window);
  console->show();
  saved &= Save(Grab(console), out.filePath(QStringLiteral("console.png")));
  console->close();

  window.OpenConverter();
  window.OpenChapterEditor();
  Settle();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (top->objectName() == QLatin1String("converter")) {
      for (const auto& [name, path] : {std::pair{"Text1", "/home/me/Videos/film timecodes_v2.txt"},
                                       {"Text2", "/home/me/Videos/film timecodes_v1.txt"}})
        if (auto* box = top->findChild<QLineEdit*>(QString::fromLatin1(name))) box->setText(QString::fromUtf8(path));
      saved &= Save(Grab(top), out.filePath(QStringLiteral("converter.png")));
    }
    if (top->objectName() == QLatin1String("chapter"))
      saved &= Save(Grab(top), out.filePath(QStringLiteral("chapters.png")));
  }
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &window && top->isVisible()) top->close();
  return saved ? 0 : 1;
}
