/*
 * Builds the helpers declared in TestKit.h. ScriptedPage::MakeJob copies the page's current steps
 * and refusal into each new job, so a test sets them before Start is clicked. AppFolder fills a
 * temporary program folder with placeholder sound files and small shell tools; those that wait
 * poll every 0.05 s, up to 800 times, for a file named by their argument, so a test ends them by
 * creating it. WindowHarness and RealWindow build and load the main window over scripted dialogs
 * and recorded sounds, the first with scripted pages and the second with the real ones, and
 * ClippedCaptions scans every open window's labels.
 */
#include "TestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace tessello::testkit {

namespace {

class ScriptedJob final : public TabJob {
 public:
  ScriptedJob(ScriptedPage::Steps steps, QString refusal) : steps_(std::move(steps)), refusal_(std::move(refusal)) {}
  QString Refusal(const JobContext&) const override { return refusal_; }
  void RunSteps(JobRun& run) override {
    // With no steps set, the job runs and does nothing.
    if (steps_) steps_(run);
  }

 private:
  ScriptedPage::Steps steps_;
  QString refusal_;
};

// An open failure is not reported; the execute bits are added after closing, once the file exists.
void writeFile(const QString& path, const QByteArray& content, bool executable = false) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

}  // namespace

std::unique_ptr<TabJob> ScriptedPage::MakeJob() { return std::make_unique<ScriptedJob>(steps, refusal); }

void ScriptedPage::MakeReady(const QString& source, const QString& output) {
  ShowPath(SourceBox(), source);
  ShowPath(OutputBox(), output);
}

AppFolder::AppFolder() {
  QDir dir(dir_.path());
  // Lower-case names on purpose: the window finds its sounds without regard to case.
  dir.mkpath(QStringLiteral("audio"));
  // TOOLS holds the scripts below; each is a /bin/sh script marked executable.
  dir.mkpath(QStringLiteral("TOOLS"));
  for (const char* sound : {"audio/qh.wav", "audio/ZXH.WAV", "audio/JS.wav"})
    writeFile(dir.filePath(QString::fromLatin1(sound)), "RIFF");
  writeFile(dir.filePath(QStringLiteral("TOOLS/sleeper")), "#!/bin/sh\nsleep \"$1\"\n", true);
  // Ends once the file named by its argument exists, or after 40 s so that a broken test fails instead of hanging.
  writeFile(dir.filePath(QStringLiteral("TOOLS/waiter")),
            "#!/bin/sh\ni=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 800 ]; do sleep 0.05; i=$((i+1)); done\n", true);
  // Writes progress records as MP4Box does, stops at 50 % until the file named by its argument exists (or 40 s),
  // then writes the last record.
  writeFile(dir.filePath(QStringLiteral("TOOLS/progresser")),
            "#!/bin/sh\necho 'progresser 1.0'\nprintf 'Splitting: |=====               | (25/100)\\r' >&2\n"
            "printf 'Splitting: |==========          | (50/100)\\r' >&2\n"
            "i=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 800 ]; do sleep 0.05; i=$((i+1)); done\n"
            "printf 'Splitting: |====================| (100/100)\\n' >&2\n",
            true);
  // failer writes two lines to standard error and exits with its argument as the status, so a test
  // picks the exit code.
  writeFile(dir.filePath(QStringLiteral("TOOLS/failer")),
            "#!/bin/sh\necho 'working' >&2\necho 'failer: cannot write the output: No space left on device' >&2\n"
            "exit \"$1\"\n",
            true);
}

// The runner is stored first because the window is built over *runner; every tab page the window
// asks for is made a ScriptedPage, and ending the program only increments endRequests.
void WindowHarness::open(std::unique_ptr<Runner> over) {
  runner = std::move(over);
  window = std::make_unique<frmTabFormLux>(*runner, dialogs, sounds,
                                           [](int i, JobContext& context, DialogService& dialogs, QWidget* parent) {
                                             return new ScriptedPage(i, context, dialogs, parent);
                                           });
  window->SetEndProgram([this] { ++endRequests; });
  window->Load();
}

// A null ini leaves no settings file, as on a first start; otherwise the file is written before
// the window is built and loaded.
RealWindow::RealWindow(const QByteArray* ini) {
  if (ini != nullptr) writeFile(app.file(QStringLiteral("Setting.ini")), *ini);
  window = std::make_unique<frmTabFormLux>(runner, dialogs, sounds);
  window->SetEndProgram([] {});
  window->Load();
}

// Closes every other visible top-level window, such as those the window opened, so none are left
// over for the next test; the window itself goes with its unique_ptr.
RealWindow::~RealWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window.get() && top->isVisible()) top->close();
}

// Lines are split on LF and trimmed, which also drops the CR of CRLF ends, and the first line
// starting with key= wins: for TouMin, 'TouMin=4\r' gives '4'. A spaced 'TouMin = 4' would not
// match.
QString RealWindow::stored(const QByteArray& key) const {
  QFile file(app.file(QStringLiteral("Setting.ini")));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.trimmed().startsWith(key + '=')) return QString::fromUtf8(line.trimmed().mid(key.size() + 1));
  return QStringLiteral("<missing>");
}

// Empty, word-wrapped, multi-line and unnamed labels are skipped; a label counts as clipped when
// its text's width in its own font exceeds its content width, e.g. a caption needing 130 px in a
// 120 px content area is reported as 'needs 130 px, has 120'.
QStringList ClippedCaptions() {
  QStringList clipped;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const QLabel* label : top->findChildren<QLabel*>()) {
      const QString text = label->text();
      if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')) || label->objectName().isEmpty())
        continue;
      const int need = label->fontMetrics().horizontalAdvance(text);
      if (need > label->contentsRect().width())
        clipped << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(label->objectName(), text)
                       .arg(need)
                       .arg(label->contentsRect().width());
    }
  }
  return clipped;
}

}  // namespace tessello::testkit
