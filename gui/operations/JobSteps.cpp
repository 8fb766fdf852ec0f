/*
 * Starts one tool through the context's runner and waits for it; a start that fails becomes a
 * ToolMissing exception.
 */
#include "operations/JobSteps.h"

#include "operations/JobContext.h"
#include "operations/TabJob.h"
#include "runner/CommandLine.h"
#include "runner/Runner.h"

namespace tessello {

void RunTool(JobContext& context, const QString& commandText)
{
    Runner& runner = context.runner();
    const qint64 id = runner.StartTool(commandText, runner.ConsoleWindowStyle());
    // An id of 0 means nothing started: the error names the command's program part, or the whole
    // text when that part is empty.
    if (id == 0) {
        QString program = SplitCommandText(commandText).program;
        if (program.isEmpty())
            program = commandText;
        throw ToolMissing(program, runner.LastStartError());
    }
    runner.Shellabc(id);
}

}  // namespace tessello
