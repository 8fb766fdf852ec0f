#pragma once
// What the pages and their jobs share with the main window: the program folder, the runner that starts the
// tools, the dialog service, and the window's job state that outlives any one job.
#include <QString>
#include <QStringList>

class Runner;

namespace tessello {

class DialogService;

class JobContext {
public:
    JobContext(QString appDir, Runner& runner, DialogService& dialogs)
        : m_appDir(std::move(appDir)), m_runner(runner), m_dialogs(dialogs) {}

    // <app>: the program folder, no trailing separator.
    const QString& appDir() const { return m_appDir; }
    // <app>/name
    QString appPath(const QString& name) const { return m_appDir + QLatin1Char('/') + name; }

    Runner& runner() { return m_runner; }
    DialogService& dialogs() { return m_dialogs; }

    // The most recently chosen source of any tab.
    QString CurrentSource;
    // The join tab's list of files, in order; the properties view falls back on its last entry.
    QStringList JoinList;

private:
    QString m_appDir;
    Runner& m_runner;
    DialogService& m_dialogs;
};

}  // namespace tessello
