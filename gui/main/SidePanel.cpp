/*
 * Builds the side panel's widgets on Picture1 and wires its three buttons to ChoosePlayer, Play
 * and ShowProperties. Texx shows either a MediaInfo report (ShowReport) or the job log
 * (ShowJobLog). ShowCaption picks the caption from showsJobLog_ and the frame's running jobs, and
 * it runs again on each job start and end once FollowJobs has been called. The console window is
 * made on first need. It receives the JobWatch signals only of jobs that began while Check1 was
 * checked, and consoleJobs_ holds those tabs until JobFinished. The event filter colours La3 on
 * hover and lets a left press on it toggle Check1.
 */
#include "main/SidePanel.h"

#include "commands/MediaProperties.h"
#include "controls/Colours.h"
#include "controls/xpcmdbutton.h"
#include "dialogs/ConsoleWindow.h"
#include "main/JobFrame.h"
#include "main/ReportBox.h"
#include "main/Settings.h"
#include "main/WindowLabels.h"
#include "operations/TabPages.h"
#include "operations/common/JobContext.h"
#include "operations/common/JobWatch.h"
#include "operations/common/Session.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/JobLog.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QUrl>

namespace tessello {

SidePanel::SidePanel(QWidget& window, Runner& runner, DialogService& dialogs, Settings& settings, JobContext& context)
    : QObject(&window), window_(window), runner_(runner), dialogs_(dialogs), settings_(settings), context_(context) {
  picture1_ = new QLabel(&window);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setGeometry(TwipsRect(7990, 1400, 3275, 5230));
  picture1_->setScaledContents(true);
  // Mouse tracking makes moves arrive with no button held; the filter needs them to reset La3's
  // colour.
  picture1_->setMouseTracking(true);
  picture1_->setAttribute(Qt::WA_NoMousePropagation);  // not the window background
  picture1_->installEventFilter(this);

  // The player row at the top (the player's path shows beside it once chosen), then the report.
  const auto button = [this](const QString& name, const QString& caption, const QString& tip, int x) {
    auto* b = new xpcmdbutton(caption, picture1_);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(TwipsRect(x, 240, 495, 495));
    return b;
  };
  cmdbutton2_ = button(QStringLiteral("cmdbutton2"), QStringLiteral("+"), UiText::tr("关联播放器"), 120);
  xpcmdbutton2_ = button(QStringLiteral("xpcmdbutton2"), QStringLiteral(">"), UiText::tr("源文件浏览"), 720);
  xpcmdbutton1_ = button(QStringLiteral("xpcmdbutton1"), QStringLiteral("A"),
                         UiText::tr("显示添加文件的属性,并在安装文件夹里生成文本文件"), 2640);
  connect(cmdbutton2_, &xpcmdbutton::Click, this, &SidePanel::ChoosePlayer);
  connect(xpcmdbutton2_, &xpcmdbutton::Click, this, &SidePanel::Play);
  connect(xpcmdbutton1_, &xpcmdbutton::Click, this, &SidePanel::ShowProperties);

  sText_ = new QLineEdit(picture1_);
  sText_->setObjectName(QStringLiteral("sText"));
  sText_->setGeometry(TwipsRect(1325, 240, 1215, 270));
  sText_->setToolTip(UiText::tr("请选择播放器路径"));
  sText_->setReadOnly(true);
  sText_->setFrame(false);
  PaintRole(sText_, QPalette::Base, kBoxColour);
  // Hidden at the start. ChoosePlayer shows the path and Play hides it again. SetPlayerPath only
  // fills in the text, which Play reads.
  sText_->hide();

  caption_ = new QLabel(picture1_);
  caption_->setObjectName(QStringLiteral("Lab1(44)"));
  caption_->setGeometry(TwipsRect(120, 855, 3035, 255));

  texx_ = new ReportBox(picture1_);
  texx_->setGeometry(TwipsRect(120, 1140, 3035, 3360));

  check1_ = new QCheckBox(picture1_);
  check1_->setObjectName(QStringLiteral("Check1(0)"));
  check1_->setGeometry(TwipsRect(120, 4680, 255, 255));
  check1_->setToolTip(UiText::tr("选择此选项用来查看文件转换进度"));
  // Both the box and its caption are tracked and filtered, so hovering over either lights the
  // caption.
  check1_->setMouseTracking(true);
  check1_->installEventFilter(this);
  la3_ = new QLabel(UiText::tr("启用DOS控制台观看后台进度"), picture1_);
  la3_->setObjectName(QStringLiteral("La3(0)"));
  la3_->setGeometry(TwipsRect(420, 4680, 2800, 255));
  la3_->setToolTip(check1_->toolTip());
  la3_->installEventFilter(this);
  // Switched off, the console goes with it; its text stays for the next time.
  connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
    // A console that was never made needs no closing. Switching on opens nothing by itself; the
    // next watched job opens it.
    if (!on && console_ != nullptr) console_->close();
  });
  // No frame is followed and showsJobLog_ is false here, so the first caption is the
  // source-properties one.
  ShowCaption();
}

// The caption says what the box below it shows: a running job's progress over it, else the job log or the
// report of a source; the large view takes the same title.
void SidePanel::ShowCaption() {
  // A running job outranks the box's content. QT_TRANSLATE_NOOP keeps the source text under the
  // "UiText" context, so it is translated here and again by ReportBox for its title.
  const char* shown = frame_ != nullptr && frame_->RunningJobs() > 0 ? QT_TRANSLATE_NOOP("UiText", "任务进度")
                      : showsJobLog_                                 ? QT_TRANSLATE_NOOP("UiText", "任务记录")
                                                                     : QT_TRANSLATE_NOOP("UiText", "源文件属性");
  caption_->setText(UiText::tr(shown));
  // The title is a string literal with static storage, so the stored pointer stays valid.
  texx_->SetTitle(shown);
}

void SidePanel::SetFocusTarget(QWidget* target) { texx_->SetFocusTarget(target); }

void SidePanel::FollowJobs(JobFrame& frame) {
  frame_ = &frame;
  connect(&frame, &JobFrame::JobStarted, this, &SidePanel::ShowCaption);
  connect(&frame, &JobFrame::JobEnded, this, &SidePanel::ShowCaption);
  // The runner gets 1 or 0 from the check box's state at the moment the frame calls back, not at
  // FollowJobs time.
  frame.SetUpdateConsoleStyle([this] { runner_.UpdateConsoleStyle(check1_->isChecked() ? 1 : 0); });
  // With the console switch on, a job's command lines and its tools' text go to the console window.
  connect(&frame, &JobFrame::Watching, this, [this](int tab, JobWatch* watch) {
    // The switch is read only when watching begins. Turning it on later does not attach a job that
    // is already running.
    if (!check1_->isChecked()) return;
    ConsoleWindow* console = Console();
    console->BeginJob(TabCaption(tab));
    // It is placed beside the window only when hidden, so a console the user moved keeps its
    // place.
    if (console->isHidden()) console->PlaceBeside(&window_);
    console->show();
    console->raise();
    // With console as the context, these connections end if the console is destroyed. The lambdas
    // drop the arguments the console does not take.
    connect(watch, &JobWatch::StepStarted, console,
            [console](int step, int, const QString&, const QString& commandText) {
              console->CommandLine(step, commandText);
            });
    connect(watch, &JobWatch::ToolText, console, &ConsoleWindow::ToolText);
    connect(watch, &JobWatch::StepEnded, console, [console](int, int exitCode) { console->ToolEnded(exitCode); });
    consoleJobs_.insert(tab);
  });
  connect(&frame, &JobFrame::JobFinished, this, [this](int tab, JobFrame::Outcome outcome, const QString& message) {
    // remove both tests and forgets the tab, so the outcome is written only for jobs that wrote to
    // the console, and only once.
    if (!consoleJobs_.remove(tab) || console_ == nullptr) return;
    const QString word = JobFrame::OutcomeText(outcome);
    console_->Outcome(message.isEmpty() ? word : word + UiText::tr("：") + message);
  });
}

ConsoleWindow* SidePanel::Console() {
  // The console's parent is window_, so the window owns it.
  if (console_ == nullptr) console_ = new ConsoleWindow(runner_.AppDir(), dialogs_, &window_);
  return console_;
}

void SidePanel::ShowReport(const QString& report) {
  texx_->ShowReport(report);
  showsJobLog_ = false;
  ShowCaption();
}

void SidePanel::ShowJobLog() {
  // The log is read afresh from the scratch folder on every call.
  const QString text = JobLog(runner_.Folders().scratch).Text();
  texx_->setPlainText(text.isEmpty() ? UiText::tr("还没有任务记录。") : text);
  texx_->moveCursor(QTextCursor::End);  // the newest job
  showsJobLog_ = true;
  ShowCaption();
}

void SidePanel::ShowProperties() {
  Session& session = context_.State();
  // The report is taken for the session's current source, with its JoinFiles list.
  ShowReport(ShowCurrentSourceProperties(runner_, session.CurrentSource, session.JoinFiles()));
}

void SidePanel::SetPlayerPath(const QString& path) { sText_->setText(path); }

void SidePanel::ResetOptionLabel() { setLabelColour(la3_, Qt::black); }

void SidePanel::Play() {
  sText_->hide();
  const QString source = context_.State().CurrentSource;
  // This is the path ChoosePlayer chose or SetPlayerPath loaded; an empty text means no player.
  const QString player = sText_->text();
  if (player.isEmpty()) {
    // No player chosen: the desktop's own application for the file.
    if (source.isEmpty()) return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(source)))
      dialogs_.Message(&window_, QMessageBox::Warning, QStringLiteral("Tessello"),
                       UiText::tr("没有可以打开这个文件的程序：") + source);
    return;
  }
  // The player is one program and the source its one argument: neither is ever split or given to a shell.
  const QStringList arguments = source.isEmpty() ? QStringList() : QStringList{source};
  // startDetached does not wait for the player; it fails only when the program cannot be started.
  if (!QProcess::startDetached(player, arguments))
    dialogs_.Message(&window_, QMessageBox::Warning, QStringLiteral("Tessello"),
                     UiText::tr("无法启动播放器：") + player + UiText::tr("\n请用“+”重新选择播放器。"));
}

void SidePanel::ChoosePlayer() {
  // Windows offers its .exe files; elsewhere a program is any file that may be run.
  const bool windows = context_.Profile().programSuffix == QLatin1String(".exe");
  const QString player = dialogs_.OpenFile(
      &window_, QString(), windows ? UiText::tr("(*.EXE)|*.exe|所有文件(*.*)|*.*") : UiText::tr("程序(*)|*"));
  // An empty result means the dialog was cancelled, and the old player stays.
  if (player.isEmpty()) return;
  // On Windows the check is skipped; elsewhere a file without execute permission is refused before
  // anything is stored.
  if (!windows && !QFileInfo(player).isExecutable()) {
    dialogs_.Message(&window_, QMessageBox::Warning, QStringLiteral("Tessello"),
                     UiText::tr("这个文件不是可以运行的程序，没有选作播放器：") + player);
    return;
  }
  sText_->setText(player);
  sText_->setCursorPosition(0);
  sText_->show();
  // The path is shown and used by Play even when saving fails. Storable tells a line break in the
  // path apart from a file that could not be written.
  if (!settings_.SetPlayercPath(player))
    dialogs_.Message(&window_, QMessageBox::Warning, QStringLiteral("Tessello"),
                     (Settings::Storable(player) ? UiText::tr("无法把播放器路径保存到 Setting.ini：")
                                                 : UiText::tr("播放器路径中含有换行符，无法保存到 Setting.ini：")) +
                         player);
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  // Only mouse moves and presses are filtered; everything else goes on unchanged.
  if (!move && event->type() != QEvent::MouseButtonPress) return false;
  if (watched == check1_ || watched == la3_) {
    if (move) {
      setLabelColour(la3_, kHoverColour);
      // The move is consumed after the hover colour is set.
      return true;
    }
    // A left press on the caption toggles the box. Other buttons on the caption fall through to
    // false.
    if (watched == la3_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      check1_->toggle();
      return true;
    }
    return false;  // the check box takes its own clicks
  }
  // A move over the bare panel means the pointer has left the box and its caption, so the colour
  // goes back.
  if (watched == picture1_ && move) {
    setLabelColour(la3_, Qt::black);
    return true;
  }
  return false;
}

}  // namespace tessello
