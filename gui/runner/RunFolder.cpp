#include "runner/RunFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tessello {

namespace {

const QString kLockName = QStringLiteral("owner.lock");
const QString kJournalName = QStringLiteral("leftovers.txt");
const QString kTemporaryPrefix = QStringLiteral(".~ts-");
// The folders this program makes under the scratch folder.
const QRegularExpression kFolderName(QStringLiteral("^(run|window)-[0-9]+-[A-Za-z0-9]{6}$"));

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

qint64 NowNs() { return QDateTime::currentMSecsSinceEpoch() * 1000000; }

// The files matching a pattern (last part may hold *) changed at or after `sinceNs`.
QStringList ChangedSince(const QString& pattern, qint64 sinceNs) {
  const QFileInfo info(pattern);
  const QStringList names = QDir(info.path()).entryList({info.fileName()}, QDir::Files | QDir::Hidden);
  QStringList files;
  for (const QString& name : names) {
    const QString path = info.path() + QLatin1Char('/') + name;
    struct stat status {};
    if (::lstat(Encoded(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const qint64 changed = static_cast<qint64>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    if (changed >= sinceNs) files.append(path);
  }
  return files;
}

// Removes what one journal line names; how many files that was.
int RemoveEntry(const QString& entry) {
  const QStringList fields = entry.split(QLatin1Char('\t'));
  int removed = 0;
  if (fields.size() == 2 && fields[0] == QLatin1String("F")) {
    removed += QFile::remove(fields[1]) ? 1 : 0;
  } else if (fields.size() == 3 && fields[0] == QLatin1String("P")) {
    for (const QString& file : ChangedSince(fields[1], fields[2].toLongLong())) removed += QFile::remove(file) ? 1 : 0;
  }
  return removed;
}

// Takes the owner lock of a folder; -1 when another process holds it (or it cannot be opened).
int TakeLock(const QString& folder) {
  const int fd = ::open(Encoded(folder + QLatin1Char('/') + kLockName).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create(const QString& base, const QString& prefix, QString* problem) {
  QByteArray pattern = Encoded(base + QLatin1Char('/') + prefix + QLatin1Char('-') + QString::number(::getpid()) +
                               QStringLiteral("-XXXXXX"));
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(pattern.data()) == nullptr) {
    if (problem) *problem = QStringLiteral("%1: %2").arg(base, QString::fromLocal8Bit(std::strerror(errno)));
    return nullptr;
  }
  const QString path = QFile::decodeName(pattern);
  const int fd = TakeLock(path);
  if (fd < 0) {
    if (problem) *problem = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    QDir(path).removeRecursively();
    return nullptr;
  }
  return std::unique_ptr<RunFolder>(new RunFolder(path, fd));
}

RunFolder::RunFolder(QString path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

RunFolder::~RunFolder() {
  RemoveJournaled();
  QDir(path_).removeRecursively();
  ::close(lockFd_);  // last: until the folder is gone nobody else may clean it
}

bool RunFolder::Append(const QString& line) {
  entries_.append(line);
  QFile journal(File(kJournalName));
  if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  // Handed to the kernel before the file it names is made, so that a kill right after still finds it. Not
  // forced to disk: only a power cut could lose it, and on ext4 forcing it would force the gigabytes the job
  // has just written with it.
  return journal.write(bytes) == bytes.size() && journal.flush();
}

bool RunFolder::Rewrite() {
  QFile journal(File(kJournalName));
  if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QString& entry : entries_) journal.write((entry + QLatin1Char('\n')).toUtf8());
  return journal.flush();
}

bool RunFolder::Journal(const QString& path) { return Append(QStringLiteral("F\t") + path); }

bool RunFolder::JournalPattern(const QString& pattern) {
  return Append(QStringLiteral("P\t%1\t%2").arg(pattern).arg(FileClockNs()));
}

qint64 RunFolder::FileClockNs() const {
  // The time as the file system stamps files (a coarser clock than the system's, which may run ahead of
  // it): the change time of a file just touched.
  const QByteArray probe = Encoded(File(QStringLiteral("clock")));
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  struct stat status {};
  const bool stamped = fd >= 0 && ::write(fd, "t", 1) == 1 && ::fstat(fd, &status) == 0;
  if (fd >= 0) ::close(fd);
  if (!stamped) return NowNs() - 50000000;  // a margin for the coarser clock
  return static_cast<qint64>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
}

void RunFolder::Forget(const QString& path) {
  if (entries_.removeAll(QStringLiteral("F\t") + path) > 0) Rewrite();
}

int RunFolder::RemoveJournaled() {
  int removed = 0;
  for (const QString& entry : std::as_const(entries_)) removed += RemoveEntry(entry);
  entries_.clear();
  QFile::remove(File(kJournalName));
  return removed;
}

WindowFolder::WindowFolder(const QString& base) : base_(base) {
  lockFd_ = ::open(Encoded(base + QStringLiteral("/.tessello-window.lock")).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  // Held by another window (or not lockable here): a folder of our own. Should even that fail, the
  // usual names are better than none.
  own_ = RunFolder::Create(base, QStringLiteral("window"), nullptr);
}

WindowFolder::~WindowFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString WindowFolder::Path() const { return own_ ? own_->Path() : base_; }

QString TemporarySibling(const QString& folder, const QString& finalName) {
  const qsizetype dot = finalName.lastIndexOf(QLatin1Char('.'));
  // A long "extension" is no format a tool looks at: keep at most 8 characters of it.
  const QString extension = dot > 0 && finalName.size() - dot <= 9 ? finalName.mid(dot) : QString();
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    QString name = kTemporaryPrefix;
    for (int i = 0; i < 8; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
    const QString path = folder + QLatin1Char('/') + name + extension;
    struct stat status {};
    if (::lstat(Encoded(path).constData(), &status) != 0 && errno == ENOENT) return path;
  }
}

bool IsTemporarySiblingName(const QString& name) { return name.startsWith(kTemporaryPrefix); }

int RemoveOrphanedRunFolders(const QString& base) {
  int removed = 0;
  const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& name : names) {
    if (!kFolderName.match(name).hasMatch()) continue;
    const QString folder = base + QLatin1Char('/') + name;
    struct stat status {};
    // Only a real folder of this user's: a link planted here must not lead the clean-up elsewhere.
    if (::lstat(Encoded(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
      continue;
    const int fd = TakeLock(folder);
    if (fd < 0) continue;  // its owner is alive
    QFile journal(folder + QLatin1Char('/') + kJournalName);
    if (journal.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : journal.readAll().split('\n')) {
        if (!line.isEmpty()) RemoveEntry(QString::fromUtf8(line));
      }
      journal.close();
    }
    QDir(folder).removeRecursively();
    ::close(fd);
    ++removed;
  }
  return removed;
}

}  // namespace tessello
