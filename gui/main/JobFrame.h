#pragma once
// The frame every tab's job runs in: LockTab, the console style, the job's steps, the end of the busy
// animation, CompletionNotice with the job's pattern, and the tab's reset, which always runs.
// Waits inside the steps keep the window alive, so another tab's job may run to its end inside them;
// each run keeps its own state on the stack, and only the running tab is locked.
#include <QObject>
#include <functional>

class QWidget;

namespace tessello {

class BusyAnimation;
class CompletionNotice;
class JobContext;
class TabPage;

class JobFrame : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Notified, NoOutput, ToolMissing, Failed };
    Q_ENUM(Outcome)

    JobFrame(JobContext& context, BusyAnimation& animation, CompletionNotice& notice, QWidget* owner,
             QObject* parent = nullptr);

    // Sets ConsoleWindowStyle from the side panel's check box; run once at the start of every job.
    void setUpdateConsoleStyle(std::function<void()> update) { m_updateConsoleStyle = std::move(update); }

    // The job of one tab, from the click on its Start button to its reset.
    Outcome run(TabPage& page);

    // Locks the tab for its job and starts its busy animation.
    void LockTab(TabPage& page);

    // Jobs started and not yet ended (a job on another tab may run inside a first job's wait).
    int runningJobs() const { return m_running; }

signals:
    void jobStarted(int tab);
    void jobEnded(int tab, tessello::JobFrame::Outcome outcome);

private:
    JobContext& m_context;
    BusyAnimation& m_animation;
    CompletionNotice& m_notice;
    QWidget* m_owner;
    std::function<void()> m_updateConsoleStyle;
    int m_running = 0;
};

}  // namespace tessello
