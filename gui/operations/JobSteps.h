#pragma once
// The step every job repeats for each tool: start it with the console style and wait for it.
#include <QString>

namespace tessello {

class JobContext;

// Starts the command text with ConsoleWindowStyle and waits for the tool to end. Throws ToolMissing
// (naming the program) when the tool cannot be started at all.
void RunTool(JobContext& context, const QString& commandText);

}  // namespace tessello
