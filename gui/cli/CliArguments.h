#pragma once
// Reading `tessello <task> [options] FILE...` into a CliRequest. Long options take their value as the next
// argument or after "="; "--" ends the options. Nothing is read from disk and no tool runs here: what
// needs the files is done just before each job runs.

#include "cli/CliRequest.h"

#include <QStringList>

namespace tessello {

// True when the first argument after the program's name asks for the command line rather than the
// window: a task's name, --help, -h, --version or help, or a word that names no file (a mistyped task,
// answered as an unknown one).
bool IsCommandLineTask(const QString& first);

// arguments: what follows the program's name.
CliRequest ReadCommandLine(const QStringList& arguments);

}  // namespace tessello
