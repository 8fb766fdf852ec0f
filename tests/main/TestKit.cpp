#include "TestKit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace tessello::testkit {

namespace {

class ScriptedJob final : public TabJob {
public:
    explicit ScriptedJob(ScriptedPage::Steps steps) : m_steps(std::move(steps)) {}
    QString runSteps(JobContext& context) override { return m_steps ? m_steps(context) : QString(); }

private:
    ScriptedPage::Steps m_steps;
};

void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

}  // namespace

std::unique_ptr<TabJob> ScriptedPage::makeJob()
{
    return std::make_unique<ScriptedJob>(steps);
}

void ScriptedPage::makeReady(const QString& source, const QString& output)
{
    sourcePath()->setText(source);
    outputPath()->setText(output);
    updateStartButton();
}

AppFolder::AppFolder()
{
    QDir dir(m_dir.path());
    // Lower-case names on purpose: the window finds its sounds without regard to case.
    dir.mkpath(QStringLiteral("audio"));
    dir.mkpath(QStringLiteral("TOOLS"));
    for (const char* sound : {"audio/qh.wav", "audio/ZXH.WAV", "audio/JS.wav"})
        writeFile(dir.filePath(QString::fromLatin1(sound)), "RIFF");
    writeFile(dir.filePath(QStringLiteral("TOOLS/sleeper")), "#!/bin/sh\nsleep \"$1\"\n", true);
    // Ends once the file named by its argument exists, or after 40 s so that a broken test fails instead of hanging.
    writeFile(dir.filePath(QStringLiteral("TOOLS/waiter")),
              "#!/bin/sh\ni=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 800 ]; do sleep 0.05; i=$((i+1)); done\n", true);
}

void WindowHarness::open(std::unique_ptr<Runner> over)
{
    runner = std::move(over);
    window = std::make_unique<frmTabFormLux>(
        app.path(), *runner, dialogs, sounds,
        [](int i, JobContext& context, QWidget* parent) { return new ScriptedPage(i, context, parent); });
    window->setEndProgram([this] { ++endRequests; });
    window->load();
}

}  // namespace tessello::testkit
