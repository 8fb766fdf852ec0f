#pragma once
// The help the command line prints for --help: the program's (every task in one line each) and each
// task's (its options, the one-to-one match with the tab's controls, an example).

#include <QString>

namespace tessello {

// topic: a task's name, or empty for the program's help.
QString UsageText(const QString& topic);

}  // namespace tessello
