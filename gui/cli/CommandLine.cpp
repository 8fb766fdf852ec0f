#include "cli/CommandLine.h"

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliPrepare.h"
#include "cli/CliText.h"
#include "cli/CliUsage.h"
#include "runner/ProgramFolders.h"
#include "services/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <csignal>
#include <cstdio>

namespace tessello {

namespace {

// The value of -platform among the window's arguments (Qt's own option), else QT_QPA_PLATFORM.
QString PlatformAsked(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
      return QString::fromLocal8Bit(argv[i + 1]);
  }
  return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// False when the window's platform would find no display: X11 without DISPLAY, Wayland without
// WAYLAND_DISPLAY, or neither when no platform is named. offscreen, vnc, eglfs and the like need none.
bool WindowHasDisplay(int argc, char** argv) {
  const QString platform = PlatformAsked(argc, argv).section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (platform.isEmpty()) return x11 || wayland;
  if (platform.startsWith(QLatin1String("xcb"))) return x11;
  if (platform.startsWith(QLatin1String("wayland"))) return wayland;
  return true;
}

bool HasTask(int argc, char** argv) { return argc > 1 && IsCommandLineTask(QString::fromLocal8Bit(argv[1])); }

// The length of the UTF-8 sequence that starts at i, 0 when the byte there starts none.
qsizetype Utf8Length(const QByteArray& bytes, qsizetype i) {
  const auto at = [&](qsizetype k) { return static_cast<uchar>(bytes[k]); };
  const uchar lead = at(i);
  const qsizetype length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : (lead & 0xF0) == 0xE0        ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
  if (length == 0 || i + length > bytes.size()) return 0;
  for (qsizetype k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((lead == 0xE0 && at(i + 1) < 0xA0) || (lead == 0xED && at(i + 1) > 0x9F) || (lead == 0xF0 && at(i + 1) < 0x90) ||
      (lead == 0xF4 && at(i + 1) > 0x8F))
    return 0;
  return length;
}

// The bytes of an argument with those that are not UTF-8 written as \xNN, for a message.
QString EscapedBytes(const QByteArray& bytes) {
  QByteArray shown;
  for (qsizetype i = 0; i < bytes.size();) {
    if (const qsizetype length = Utf8Length(bytes, i); length > 0) {
      shown += bytes.mid(i, length);
      i += length;
    } else {
      shown += "\\x" + QByteArray::number(static_cast<uchar>(bytes[i]), 16).rightJustified(2, '0');
      ++i;
    }
  }
  return QString::fromUtf8(shown);
}

// Each argument that does not come back as the same bytes once turned into text (a name of bytes that
// are not UTF-8): its text, with the bytes as they are shown in messages.
QHash<QString, QString> UndecodableArguments(int argc, char** argv) {
  QHash<QString, QString> undecodable;
  for (int i = 2; i < argc; ++i) {
    const QByteArray bytes(argv[i]);
    if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
      undecodable.insert(QFile::decodeName(bytes), EscapedBytes(bytes));
  }
  return undecodable;
}

// A job that names a file by an argument that is not UTF-8 is refused, naming the file by its bytes: the
// text would name another file. Such an argument that names no file of a job is a usage error.
void RefuseUndecodableNames(CliRequest& request, const QHash<QString, QString>& undecodable) {
  QSet<QString> used;
  for (CliJob& job : request.jobs) {
    for (const QString& path : PathsOf(job)) {
      for (auto it = undecodable.cbegin(); it != undecodable.cend(); ++it) {
        // A name made from an argument (a folder and a source's name) holds its text.
        if (!path.contains(it.key())) continue;
        used.insert(it.key());
        if (job.refusal.isEmpty())
          job.refusal = CliText::tr("“%1”的名字中有不是 UTF-8 的字节，命令行无法按原名读写这个文件，请先给它改名。")
                            .arg(QString(path).replace(it.key(), it.value()));
      }
    }
    for (auto it = undecodable.cbegin(); it != undecodable.cend(); ++it) job.subject.replace(it.key(), it.value());
  }
  for (auto it = undecodable.cbegin(); it != undecodable.cend(); ++it) {
    if (!used.contains(it.key()) && request.error.isEmpty())
      request.error = CliText::tr("参数“%1”中有不是 UTF-8 的字节").arg(it.value());
  }
}

}  // namespace

bool WantsCommandLine(int argc, char** argv) { return HasTask(argc, argv) || !WindowHasDisplay(argc, argv); }

int RunCommandLine(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write fails with its error, reported, instead of the signal
  // ending the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tessello"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLO_VERSION));
  // Messages in the terminal's language: Chinese where it asks for Chinese, English everywhere else.
  UseLanguage(LanguageForLocale(EnvironmentLocale()));

  if (!HasTask(argc, argv)) {
    std::fputs(CliText::tr("tessello: 窗口需要图形显示，但没有找到（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。\n"
                           "没有显示时请用命令行的任务，见 tessello --help。\n")
                   .toLocal8Bit()
                   .constData(),
               stderr);
    return 2;
  }

  CliRequest request = ReadCommandLine(QCoreApplication::arguments().mid(1));
  RefuseUndecodableNames(request, UndecodableArguments(argc, argv));
  if (!request.error.isEmpty()) {
    QString text = QStringLiteral("tessello: ") + request.error + QLatin1Char('\n');
    const QString task = TaskName(request.task);
    text += task.isEmpty() || request.task == CliTask::kHelp
                ? CliText::tr("用 tessello --help 查看用法。\n")
                : CliText::tr("用 tessello %1 --help 查看用法。\n").arg(task);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (request.task == CliTask::kVersion) {
    std::printf("tessello %s\n", TESSELLO_VERSION);
    return 0;
  }
  if (request.task == CliTask::kHelp) {
    std::fputs(UsageText(request.helpTopic).toLocal8Bit().constData(), stdout);
    return 0;
  }
  // The tools of a program folder others may write could be theirs: say so before any runs.
  if (const QString exposed = ProgramFolders::Choose(QCoreApplication::applicationDirPath(), nullptr).exposed;
      !exposed.isEmpty()) {
    const QString warning =
        CliText::tr("警告：其他用户可以写入文件夹“%1”：其中的工具可能被他人替换，再由你运行。").arg(exposed);
    std::fputs((QStringLiteral("tessello: ") + warning + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
  }
  return RunBatch(request);
}

}  // namespace tessello
