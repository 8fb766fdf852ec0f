#pragma once
// Taking a task's arguments apart into options and files: long options ("--size 100", "--size=100"),
// short letters ("-o out", "-oout"), options with two values (--range START END), and "--" after which
// every argument is a file. The options every task takes (--quiet, --dry-run, ...) are added here.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessello {

// One option a task accepts: its long name, a short letter or 0, and how many values follow it.
struct OptionRule {
  const char* name;
  char letter;
  int values;
};

struct ScannedArguments {
  QHash<QString, QStringList> options;  // by long name; a repeated option keeps its last values
  QStringList files;                    // the other arguments, in order
  QString error;                        // a usage error naming the option
};

ScannedArguments ScanArguments(const QString& taskName, const QList<OptionRule>& rules, const QStringList& arguments);

}  // namespace tessello
