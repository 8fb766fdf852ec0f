/*
 * Lets a tab pick a source file and an output folder with the shared + and ...... buttons, and
 * builds a job that starts no tool and returns the output box's text as its completion pattern.
 */
#include "operations/PlaceholderPage.h"

#include "controls/xpcmdbutton.h"
#include "main/DialogService.h"
#include "main/OutputFolder.h"
#include "operations/JobContext.h"

#include <QLineEdit>

namespace tessello {

namespace {

// Runs no tool; its completion pattern is the chosen output, so the notice shows only if that exists.
class NoToolsJob final : public TabJob {
public:
    explicit NoToolsJob(QString output) : m_output(std::move(output)) {}
    QString runSteps(JobContext&) override { return m_output; }

private:
    QString m_output;
};

}  // namespace

PlaceholderPage::PlaceholderPage(int index, JobContext& context, QWidget* parent)
    : TabPage(index, context, parent)
{
    // Both pickers hang on the base class's shared buttons; each ends in updateStartButton, so
    // Start appears once both boxes hold text.
    connect(addButton(), &xpcmdbutton::Click, this, &PlaceholderPage::chooseSource);
    connect(outputButton(), &xpcmdbutton::Click, this, &PlaceholderPage::chooseOutput);
}

std::unique_ptr<TabJob> PlaceholderPage::makeJob()
{
    return std::make_unique<NoToolsJob>(outputPath()->text());
}

void PlaceholderPage::chooseSource()
{
    // An empty name leaves the source box, CurrentSource and Start as they were.
    const QString file = context().dialogs().openFile(this, QString(), QStringLiteral("所有文件(*.*)|*.*"));
    if (file.isEmpty())
        return;
    sourcePath()->setText(file);
    context().CurrentSource = file;
    updateStartButton();
}

void PlaceholderPage::chooseOutput()
{
    const QString folder = BrowseOutputFolder(context().dialogs(), this);
    // An empty folder likewise changes nothing.
    if (folder.isEmpty())
        return;
    outputPath()->setText(folder);
    updateStartButton();
}

}  // namespace tessello
