#include "main/JobFrame.h"

#include "main/BusyAnimation.h"
#include "main/CompletionNotice.h"
#include "main/DialogService.h"
#include "operations/JobContext.h"
#include "operations/TabPage.h"

namespace tessello {

JobFrame::JobFrame(JobContext& context, BusyAnimation& animation, CompletionNotice& notice, QWidget* owner,
                   QObject* parent)
    : QObject(parent), m_context(context), m_animation(animation), m_notice(notice), m_owner(owner)
{
}

void JobFrame::LockTab(TabPage& page)
{
    page.lockForJob();
    m_animation.start(page.index());
}

JobFrame::Outcome JobFrame::run(TabPage& page)
{
    const int tab = page.index();
    // The record is read before the lock hides the path boxes.
    std::unique_ptr<TabJob> job = page.makeJob();
    LockTab(page);
    ++m_running;
    emit jobStarted(tab);

    QString pattern;
    QString problem;
    Outcome outcome = Outcome::NoOutput;
    try {
        if (m_updateConsoleStyle)
            m_updateConsoleStyle();
        if (job)
            pattern = job->runSteps(m_context);
    } catch (const ToolMissing& missing) {
        outcome = Outcome::ToolMissing;
        problem = QStringLiteral("无法启动工具：%1\n请确认它在程序的 TOOLS 文件夹中并且可以执行。本次任务已停止。")
                      .arg(missing.tool());
        if (!missing.reason().isEmpty())
            problem += QStringLiteral("\n(%1)").arg(missing.reason());
    } catch (const std::exception& error) {
        outcome = Outcome::Failed;
        problem = QStringLiteral("任务出错，已停止：%1").arg(QString::fromLocal8Bit(error.what()));
    }

    m_animation.stop(tab);
    if (problem.isEmpty() && m_notice.show(pattern))
        outcome = Outcome::Notified;
    page.reset();
    --m_running;

    if (!problem.isEmpty())
        m_context.dialogs().message(m_owner, QMessageBox::Warning, QStringLiteral("Tessello"), problem);
    emit jobEnded(tab, outcome);
    return outcome;
}

}  // namespace tessello
