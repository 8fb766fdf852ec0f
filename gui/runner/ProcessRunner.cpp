#include "runner/ProcessRunner.h"

#include "runner/ChildWatcher.h"
#include "runner/CommandLine.h"
#include "runner/CommandTexts.h"
#include "runner/TextHelpers.h"
#include "runner/ToolEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tessello {

namespace {

constexpr int kPollMilliseconds = 50;
// How long a tool whose captured output has ended may take to exit before the watcher is left to reap it.
constexpr int kCapturedExitMilliseconds = 2000;

bool HaveEventLoop() { return QCoreApplication::instance() != nullptr; }

// One argument vector kept alive for posix_spawn.
class ArgumentVector {
 public:
  explicit ArgumentVector(const QStringList& words) {
    for (const QString& word : words) storage_.push_back(word.toLocal8Bit());
    for (QByteArray& word : storage_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  char* const* data() { return pointers_.data(); }
  const char* program() const { return storage_.front().constData(); }

 private:
  std::vector<QByteArray> storage_;
  std::vector<char*> pointers_;
};

struct Started {
  qint64 pid = 0;
  QString error;
};

// The environment a tool starts with, built once per start from ours.
class ChildEnvironment {
 public:
  ChildEnvironment() {
    const std::vector<std::string> entries = ToolEnvironment(environ);
    if (entries.empty()) return;  // ours, unchanged
    storage_ = entries;
    for (std::string& entry : storage_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
  }
  char* const* data() { return pointers_.empty() ? environ : pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
};

// Starts the command text directly (no shell). captureFd >= 0 becomes standard output and error;
// errorFd >= 0 becomes standard error alone.
Started Spawn(const QString& commandText, const QStringList& knownFolders, int captureFd, int errorFd = -1) {
  const SplitCommand command = SplitCommandText(commandText, {}, knownFolders);
  if (command.program.isEmpty()) return {0, QStringLiteral("empty command")};
  // The shell would start even for a missing script; the command interpreter would not.
  if (command.isScript && !QFileInfo(command.program).isFile()) {
    return {0, command.program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT))};
  }

  QStringList words;
  if (command.isScript) words << QStringLiteral("/bin/sh");
  words << command.program << command.arguments;
  ArgumentVector argv(words);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // No tool reads input: a window program gives its tools no console to read from, and a tool
  // that asks a question (overwrite?) must not wait forever on the terminal Tessello came from.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (captureFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, captureFd, 1);
    posix_spawn_file_actions_adddup2(&actions, captureFd, 2);
  }
  if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
  const QByteArray outputFile = command.standardOutputFile.toLocal8Bit();
  if (!command.standardOutputFile.isEmpty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  // Only the three standard streams reach the tool, even if some library of this program opened a
  // descriptor without close-on-exec: a stray copy of a capture pipe would keep RunCaptured waiting.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // The tool starts with default signal handling and nothing blocked, whatever this program set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Each tool leads a process group of its own, so that a Cancel stops it with whatever it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  ChildEnvironment environment;
  pid_t pid = 0;
  const int result = command.isScript || command.program.contains(QLatin1Char('/'))
                         ? posix_spawn(&pid, argv.program(), &actions, &attributes, argv.data(), environment.data())
                         : posix_spawnp(&pid, argv.program(), &actions, &attributes, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    return {0, command.program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(result))};
  }
  return {pid, {}};
}

// Lets pending events run for one poll period (or just sleeps it without an application object).
void OnePoll() {
  if (HaveEventLoop()) {
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(kPollMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  } else {
    ::usleep(kPollMilliseconds * 1000);
  }
}

// Waits for a process that is not one of ours (Shellabc accepts any id).
// Like the original poll: look, let events run, sleep; until the process is gone.
void WaitForForeignProcess(qint64 pid) {
  do {
    OnePoll();
  } while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

ProcessRunner::ProcessRunner(QString app, PlatformProfile profile)
    : ProcessRunner(ProgramFolders::AllIn(app), std::move(profile)) {}

ProcessRunner::ProcessRunner(ProgramFolders folders, PlatformProfile profile)
    : Runner(std::move(folders), std::move(profile)), relay_(std::make_unique<QObject>()) {
  QObject::connect(&ChildWatcher::Instance(), &ChildWatcher::ErrorText, relay_.get(),
                   [this](qint64 pid, const QByteArray& text) { Heard(pid, text); });
}

ProcessRunner::~ProcessRunner() = default;

void ProcessRunner::Stop(qint64 processId) {
  if (processId <= 0 || !ChildWatcher::Instance().IsRunning(processId)) return;
  if (fileSteps_.count(processId) != 0) stoppedFileSteps_.insert(processId);
  ::kill(-static_cast<pid_t>(processId), SIGTERM);
  stopDeadlines_[processId] = QDateTime::currentMSecsSinceEpoch() + kStopGraceMilliseconds;
}

void ProcessRunner::EnforceStop(qint64 processId) {
  const auto it = stopDeadlines_.find(processId);
  if (it == stopDeadlines_.end()) return;
  if (!ChildWatcher::Instance().IsRunning(processId)) {
    stopDeadlines_.erase(it);
  } else if (QDateTime::currentMSecsSinceEpoch() >= it->second) {
    ::kill(-static_cast<pid_t>(processId), SIGKILL);  // it did not end when asked
    stopDeadlines_.erase(it);
  }
}

QStringList ProcessRunner::KnownFolders() const {
  const QString& separator = Profile().separator;
  return {Profile().ToolsFolder(AppDir()) + separator, ScratchDir() + separator, WindowDir() + separator};
}

qint64 ProcessRunner::StartTool(const QString& commandText, int windowStyle) {
  ChildWatcher& watcher = ChildWatcher::Instance();
  watcher.ReapFinished();
  // Standard error goes through a pipe of ours, so that a failed step can show the tool's last line.
  int errorPipe[2] = {-1, -1};
  const bool keepErrors = ::pipe2(errorPipe, O_CLOEXEC) == 0;
  // With the console shown, what the tool prints on standard output goes there too.
  const bool merge = keepErrors && windowStyle == kWindowNormal;
  const Started started =
      Spawn(commandText, KnownFolders(), merge ? errorPipe[1] : -1, keepErrors && !merge ? errorPipe[1] : -1);
  if (keepErrors) {
    ::close(errorPipe[1]);
    if (started.pid == 0) {
      ::close(errorPipe[0]);
    } else {
      ::fcntl(errorPipe[0], F_SETFL, ::fcntl(errorPipe[0], F_GETFL) | O_NONBLOCK);
    }
  }
  if (started.pid != 0) watcher.Watch(started.pid, keepErrors ? errorPipe[0] : -1);
  lastStartError_ = started.error;
  return started.pid;
}

ToolExit ProcessRunner::Shellabc(qint64 processId) {
  ChildWatcher& watcher = ChildWatcher::Instance();
  if (processId <= 0) {
    OnePoll();
    return {};
  }
  if (!watcher.IsRunning(processId)) {
    if (const std::optional<ToolExit> ended = watcher.ExitOf(processId)) {  // ours and already reaped
      if (HaveEventLoop()) QCoreApplication::processEvents();
      return *ended;
    }
    WaitForForeignProcess(processId);
    return {};
  }
  if (!HaveEventLoop()) {
    // No events to run: sleep on the pidfd and the error pipe, at most one poll at a time.
    while (watcher.IsRunning(processId)) {
      pollfd entries[2] = {{watcher.PidFd(processId), POLLIN, 0}, {watcher.ErrorFd(processId), POLLIN, 0}};
      if (entries[0].fd >= 0 || entries[1].fd >= 0) {
        ::poll(entries, 2, kPollMilliseconds);  // negative descriptors are skipped
      } else {
        ::usleep(kPollMilliseconds * 1000);
      }
      watcher.DrainError(processId);
      EnforceStop(processId);
    }
    return watcher.ExitOf(processId).value_or(ToolExit{});
  }
  // Wake when the process ends (pidfd) and also on every poll, in case no pidfd is available.
  // A job started from an event inside this loop runs its own nested wait to the end first.
  QEventLoop loop;
  const auto connection = QObject::connect(&watcher, &ChildWatcher::Ended, &loop, [&loop, processId](qint64 pid) {
    if (pid == processId) loop.quit();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop, &watcher, processId] {
    EnforceStop(processId);
    if (!watcher.IsRunning(processId)) loop.quit();
  });
  poll.start(kPollMilliseconds);
  if (watcher.IsRunning(processId)) loop.exec();
  QObject::disconnect(connection);
  return watcher.ExitOf(processId).value_or(ToolExit{});
}

void ProcessRunner::WhenEnded(qint64 processId, QObject* context, std::function<void(const ToolExit&)> ended) {
  ChildWatcher& watcher = ChildWatcher::Instance();
  if (processId <= 0 || !watcher.IsRunning(processId)) {
    // Ended already, or not ours: told all the same once the caller has returned.
    const ToolExit exit = processId > 0 ? watcher.ExitOf(processId).value_or(ToolExit{}) : ToolExit{};
    QTimer::singleShot(0, context, [ended = std::move(ended), exit] { ended(exit); });
    return;
  }
  // The watcher hears the end on the process's pidfd and says so.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&watcher, &ChildWatcher::Ended, context,
                                 [connection, processId, ended = std::move(ended)](qint64 pid) {
                                   if (pid != processId) return;
                                   QObject::disconnect(*connection);
                                   ended(ChildWatcher::Instance().ExitOf(processId).value_or(ToolExit{}));
                                 });
  if (watcher.PidFd(processId) < 0) {
    // No pidfd on this kernel: nothing wakes the watcher, so look now and then (it reaps and says so).
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, processId] {
      if (!ChildWatcher::Instance().IsRunning(processId)) poll->deleteLater();
    });
    poll->start(kPollMilliseconds);
  }
}

QString ProcessRunner::RunCaptured(const QString& commandText, int chunkSize, int timeoutSeconds) {
  if (commandText.isEmpty()) return {};
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    return QStringLiteral("CreatePipe   failed.   Error:   ") + QString::number(errno) + QLatin1Char('.');
  }
  const Started started = Spawn(commandText, KnownFolders(), pipeFds[1]);
  ::close(pipeFds[1]);  // end of data arrives once every writer (the tool and its children) is gone
  if (started.pid == 0) {
    ::close(pipeFds[0]);
    return QStringLiteral("File   or   command   not   found");
  }
  ChildWatcher::Instance().Watch(started.pid);

  const qint64 startSeconds = QDateTime::currentSecsSinceEpoch();
  std::vector<char> chunk(static_cast<size_t>(qMax(1, chunkSize)));
  QByteArray captured;
  bool timedOut = false;
  for (;;) {
    // Wait for data a little at a time so that events keep running and the timeout is seen even
    // while the tool prints nothing.
    pollfd entry{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&entry, 1, HaveEventLoop() ? 10 : kPollMilliseconds);
    if (ready > 0) {
      const ssize_t count = ::read(pipeFds[0], chunk.data(), chunk.size());
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count <= 0) break;
      captured.append(chunk.data(), count);
    }
    if (HaveEventLoop()) QCoreApplication::processEvents();
    if (timeoutSeconds > 0 && QDateTime::currentSecsSinceEpoch() - startSeconds > timeoutSeconds) {
      timedOut = true;  // the tool is not stopped; the watcher reaps it when it ends
      break;
    }
  }
  ::close(pipeFds[0]);
  if (timedOut) {
    ChildWatcher::Instance().IsRunning(started.pid);  // reap at once if it has already ended
    return QStringLiteral("Timeout");
  }
  // Its output has ended, so the tool is on its way out: reap it now rather than leave it running
  // past the answer (a Cancel right after must find no tool of this job alive).
  ChildWatcher::Instance().WaitForEnd(started.pid, kCapturedExitMilliseconds);

  // Decoded as a whole, so that a character split across two chunks stays whole; spaces are
  // trimmed only at the two ends, so words meeting at a chunk edge keep their space.
  captured.replace('\0', QByteArray());
  return TrimSpaces(QString::fromLocal8Bit(captured));
}

QString ProcessRunner::Qkg(const QString& text) {
  const QString path = RawTextPath(Profile(), ScratchDir());
  QFile raw(path);
  if (raw.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    raw.write((text + QStringLiteral("\r\n")).toLocal8Bit());
    raw.close();
    if (raw.open(QIODevice::ReadOnly)) return FirstField(QString::fromLocal8Bit(raw.readAll()));
  }
  return FirstField(text);  // the scratch file cannot be written: read the text itself
}

}  // namespace tessello
