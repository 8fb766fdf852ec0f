/*
 * Turns a task's arguments into options keyed by long name plus a list of files, stopping at the
 * first usage error. Each option argument is matched against the task's rules, then the common
 * ones. Its values come from an attached part or from the following arguments.
 */
#include "cli/CliScan.h"

#include "cli/CliText.h"

#include <optional>

namespace tessello {

namespace {

// Appended after the task's own rules, and Find returns the first match, so a task rule with the
// same name or letter wins.
constexpr OptionRule kCommon[] = {
    {"quiet", 'q', 0}, {"dry-run", 'n', 0}, {"windows-texts", 0, 0}, {"keep-going", 'k', 0}, {"help", 'h', 0}};

const OptionRule* Find(const QList<OptionRule>& rules, const QString& name, bool isLong) {
  for (const OptionRule& rule : rules) {
    // A rule with letter 0 never matches a short option.
    if (isLong ? name == QLatin1String(rule.name) : (rule.letter != 0 && name == QChar::fromLatin1(rule.letter)))
      return &rule;
  }
  return nullptr;
}

}  // namespace

ScannedArguments ScanArguments(const QString& taskName, const QList<OptionRule>& rules, const QStringList& arguments) {
  QList<OptionRule> all = rules;
  for (const OptionRule& common : kCommon) all.append(common);
  ScannedArguments scanned;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // A lone "-" and anything not starting with '-' are files, kept in order; after "--" every
    // argument is.
    if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
      scanned.files.append(argument);
      continue;
    }
    if (argument == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    const bool isLong = argument.startsWith(QLatin1String("--"));
    QString name = argument.mid(isLong ? 2 : 1);
    std::optional<QString> attached;
    // Split at the first '=': "--size=100" gives name "size" and value "100", and "--a=b=c" gives
    // value "b=c".
    if (isLong && name.contains(QLatin1Char('='))) {
      attached = name.mid(name.indexOf(QLatin1Char('=')) + 1);
      name = name.left(name.indexOf(QLatin1Char('=')));
    } else if (!isLong && name.size() > 1) {
      attached = name.mid(1);  // -oFOLDER
      name = name.left(1);
    }
    const OptionRule* rule = Find(all, name, isLong);
    if (rule == nullptr) {
      scanned.error = CliText::tr("tessello %1 没有选项 %2")
                          .arg(taskName, isLong ? QStringLiteral("--") + name : QStringLiteral("-") + name);
      return scanned;
    }
    const QString longName = QString::fromLatin1(rule->name);
    QStringList values;
    if (attached) {
      // An attached value only fits a rule that takes exactly one value.
      if (rule->values != 1) {
        scanned.error = CliText::tr("选项 --%1 不带值：%2").arg(longName, argument);
        return scanned;
      }
      values.append(*attached);
    }
    // Missing values are taken from the next arguments even when they start with '-', e.g.
    // "--range -1 5".
    while (values.size() < rule->values) {
      if (++i >= arguments.size()) {
        scanned.error = rule->values == 1 ? CliText::tr("选项 --%1 需要一个值").arg(longName)
                                          : CliText::tr("选项 --%1 需要 %2 个值").arg(longName).arg(rule->values);
        return scanned;
      }
      values.append(arguments[i]);
    }
    // insert replaces a repeated option's earlier values.
    scanned.options.insert(longName, values);
  }
  return scanned;
}

}  // namespace tessello
