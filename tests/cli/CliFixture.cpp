#include "CliFixture.h"

#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

namespace {

constexpr const char* kNoDisplay[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"};

QString ReadAll(std::FILE* file) {
  std::rewind(file);
  QByteArray bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, static_cast<qsizetype>(n));
  return QString::fromUtf8(bytes);
}

}  // namespace

void CommandLine::SetUp() {
  ASSERT_TRUE(root_.isValid());
  app_ = root_.filePath(QStringLiteral("Tessello app"));
  work_ = root_.filePath(QStringLiteral("片 源"));
  ASSERT_TRUE(QDir().mkpath(app_ + QStringLiteral("/TOOLS")) && QDir().mkpath(work_));
  // A copy, not a link: the program finds its folder through its own file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TESSELLO_PROGRAM), app_ + QStringLiteral("/tessello")));
  QFile(app_ + QStringLiteral("/tessello")).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
  const QDir tools(QStringLiteral(TESSELLO_TOOLS));
  for (const QString& name : tools.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    ASSERT_TRUE(
        QFile::link(QFileInfo(tools.filePath(name)).canonicalFilePath(), app_ + QStringLiteral("/TOOLS/") + name));
}

Outcome CommandLine::Run(const QStringList& arguments, const QString& folder) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : kNoDisplay) environment.remove(QLatin1String(name));
  environment.insert(QStringLiteral("LANG"), language_);  // the messages speak the terminal's language
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder.isEmpty() ? work_ : folder);
  process.start(app_ + QStringLiteral("/tessello"), arguments);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(180000));
  Outcome outcome;
  outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  outcome.out = QString::fromUtf8(process.readAllStandardOutput());
  outcome.err = QString::fromUtf8(process.readAllStandardError());
  return outcome;
}

Outcome CommandLine::RunBytes(const std::vector<std::string>& arguments, const RunSetup& setup) {
  const std::string program = (app_ + QStringLiteral("/tessello")).toStdString();
  const std::string folder = work_.toStdString();
  const std::string language = language_.toStdString();
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // the watchdog stops the program with every tool it started
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(err), 2);
    std::freopen("/dev/null", "r", stdin);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const char* name : kNoDisplay) ::unsetenv(name);
    for (const std::string& name : setup.unset) ::unsetenv(name.c_str());
    ::setenv("LANG", language.c_str(), 1);
    if (setup.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(program.c_str(), pointers.data());
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  const std::time_t deadline = std::time(nullptr) + setup.watchdogSeconds;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::time(nullptr) > deadline) {
      outcome.hung = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(20000);
  }
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadAll(out);
  outcome.err = ReadAll(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

QString CommandLine::Clip(const QString& name, int seconds) {
  const std::string s = std::to_string(seconds);
  tooltest::Ffmpeg({"-f",       "lavfi",   "-i",      "testsrc=size=160x120:rate=25:d=" + s,
                    "-f",       "lavfi",   "-i",      "sine=frequency=440:d=" + s,
                    "-c:v",     "libx264", "-preset", "ultrafast",
                    "-pix_fmt", "yuv420p", "-g",      "25",
                    "-bf",      "0",       "-c:a",    "aac",
                    "-b:a",     "32k",     Path(name)});
  return In(name);
}

QByteArray CommandLine::Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int CommandLine::Ms(const std::string& file) {
  return QString::fromStdString(tooltest::MediaInfo("General;%Duration%", file)).toInt();
}

QStringList CommandLine::Names(const QString& folder, const QString& pattern) const {
  return QDir(In(folder)).entryList({pattern}, QDir::Files, QDir::Name);
}

}  // namespace clitest
