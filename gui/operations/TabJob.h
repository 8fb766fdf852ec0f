#pragma once
// What every tab's job gives the job frame. A job is built from the page's record when Start is pressed
// (the plain values it needs, read once from the controls); its steps build the command texts and run
// them through the runner; the page's reset returns the tab to idle afterwards.
#include <QString>
#include <stdexcept>

namespace tessello {

class JobContext;

class TabJob {
public:
    virtual ~TabJob() = default;

    // Runs the job's queries and tools through the context's runner, one after another, each waited for.
    // Returns the completion pattern: the output file, or a path whose last part may hold * and ?.
    // Throws ToolMissing when a tool cannot be started at all; the frame then stops the job.
    virtual QString runSteps(JobContext& context) = 0;
};

// A tool that could not be started at all (missing or not executable), with the runner's reason.
class ToolMissing : public std::runtime_error {
public:
    ToolMissing(const QString& tool, const QString& reason)
        : std::runtime_error(tool.toStdString()), m_tool(tool), m_reason(reason) {}
    const QString& tool() const { return m_tool; }
    const QString& reason() const { return m_reason; }

private:
    QString m_tool;
    QString m_reason;
};

}  // namespace tessello
