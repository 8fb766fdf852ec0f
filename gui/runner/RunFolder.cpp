#include "runner/RunFolder.h"

#include "services/JobLog.h"
#include "services/UiText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tessello {

namespace {

const QString kLockName = QStringLiteral("owner.lock");
const QString kJournalName = QStringLiteral("stages.txt");
// The folders this program makes under the scratch folder; a new one is made under a pending name and
// takes its final name only once locked, so that no other start can mistake it for an orphan.
const QRegularExpression kFolderName(QStringLiteral("^(run|window)-[0-9]+-[A-Za-z0-9]{6}$"));
const QRegularExpression kPendingName(QStringLiteral("^\\.pending-(run|window)-[0-9]+-[A-Za-z0-9]{6}$"));
const QRegularExpression kStageName(QStringLiteral("^\\.~ts-[a-z0-9]{8}$"));

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A folder's device, inode and birth time (0 where the file system keeps none): the inode alone may be
// given again to a folder made after the first is gone.
struct Identity {
  qulonglong device = 0;
  qulonglong inode = 0;
  qulonglong bornNs = 0;
  bool operator==(const Identity&) const = default;
};

// The identity of what is at `path` (not following a link) or of the open file; nothing unless it is a
// folder of this user's.
std::optional<Identity> FolderIdentity(int dirFd, const char* path, int flags) {
  struct statx status {};
  if (::statx(dirFd, path, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
    return std::nullopt;
  if (!S_ISDIR(status.stx_mode) || status.stx_uid != ::getuid()) return std::nullopt;
  const qulonglong born =
      (status.stx_mask & STATX_BTIME) != 0
          ? static_cast<qulonglong>(status.stx_btime.tv_sec) * 1000000000ULL + status.stx_btime.tv_nsec
          : 0;
  return Identity{(static_cast<qulonglong>(status.stx_dev_major) << 32) | status.stx_dev_minor, status.stx_ino, born};
}

// Removes everything inside the open folder without following any link; how many files went.
int EmptyFolderAt(int folderFd) {
  int removed = 0;
  const int listFd = ::dup(folderFd);
  if (listFd < 0) return 0;
  DIR* listing = ::fdopendir(listFd);
  if (listing == nullptr) {
    ::close(listFd);
    return 0;
  }
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(listing)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.append(name);
  }
  ::closedir(listing);
  for (const QByteArray& name : names) {
    struct stat status {};
    if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      const int inner = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      removed += EmptyFolderAt(inner);
      ::close(inner);
      ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR);
    } else if (::unlinkat(folderFd, name.constData(), 0) == 0) {
      ++removed;
    }
  }
  return removed;
}

// Removes a stage folder and what it holds, but only while it is the folder that was made: this user's,
// of the stage name form, and the same identity. Nothing happens to anything else of that name.
std::optional<int> RemoveStage(const QString& path, const Identity& made) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0 || !kStageName.match(path.mid(slash + 1)).hasMatch()) return std::nullopt;
  const QByteArray name = Encoded(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::optional<int>(0) : std::nullopt;
  if (FolderIdentity(fd, "", AT_EMPTY_PATH) != made) {
    ::close(fd);
    return std::nullopt;
  }
  const int removed = EmptyFolderAt(fd);
  ::close(fd);
  // The name is looked at once more: only the folder just emptied is removed.
  if (FolderIdentity(AT_FDCWD, name.constData(), 0) == made) ::rmdir(name.constData());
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

QString RandomLetters(int count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QString letters;
  for (int i = 0; i < count; ++i) letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
  return letters;
}

// A journal line: "S<TAB>device<TAB>inode<TAB>birth time<TAB>path".
QByteArray JournalLine(const QString& path, const Identity& identity) {
  return "S\t" + QByteArray::number(identity.device) + '\t' + QByteArray::number(identity.inode) + '\t' +
         QByteArray::number(identity.bornNs) + '\t' + Encoded(path) + '\n';
}

// Removes the stage a journal line names; false when the line names anything else.
bool RemoveJournaledStage(const QByteArray& line, CleanupReport& report) {
  const QList<QByteArray> fields = line.split('\t');
  if (fields.size() != 5 || fields[0] != "S") return false;
  bool ok[3] = {};
  const Identity identity{fields[1].toULongLong(&ok[0]), fields[2].toULongLong(&ok[1]), fields[3].toULongLong(&ok[2])};
  const QString path = QFile::decodeName(fields[4]);
  if (!ok[0] || !ok[1] || !ok[2] || !QDir::isAbsolutePath(path) || Encoded(path) != fields[4]) return false;
  const std::optional<int> removed = RemoveStage(path, identity);
  if (!removed) return false;
  report.files += *removed;
  return true;
}

// The journal's bytes: a regular file of at most a megabyte (a few lines a stage); anything else was not
// written by a run and is not read, nor waited for.
QByteArray ReadJournal(const QString& path) {
  const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  QByteArray bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= (1 << 20)) {
    bytes.resize(status.st_size);
    const ssize_t got = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.resize(got > 0 ? got : 0);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create(const QString& base, const QString& prefix, QString* problem) {
  const QString name = prefix + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-');
  QByteArray pending = Encoded(base + QStringLiteral("/.pending-") + name + QStringLiteral("XXXXXX"));
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(pending.data()) == nullptr) {
    if (problem) *problem = QStringLiteral("%1: %2").arg(base, ErrorText(errno));
    return nullptr;
  }
  const QString pendingPath = QFile::decodeName(pending);
  const int fd = TakeLock(pendingPath);
  const QString path = base + QLatin1Char('/') + name + pendingPath.right(6);
  if (fd < 0 ||
      ::renameat2(AT_FDCWD, pending.constData(), AT_FDCWD, Encoded(path).constData(), RENAME_NOREPLACE) != 0) {
    if (problem) *problem = QStringLiteral("%1: %2").arg(path, ErrorText(errno));
    if (fd >= 0) ::close(fd);
    QDir(pendingPath).removeRecursively();
    return nullptr;
  }
  return std::unique_ptr<RunFolder>(new RunFolder(path, fd));
}

RunFolder::RunFolder(QString path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

RunFolder::~RunFolder() {
  RemoveStages();
  QDir(path_).removeRecursively();
  ::close(lockFd_);  // last: until the folder is gone nobody else may clean it
}

QString RunFolder::MakeStage(const QString& folder, QString* problem) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString stage = folder + QStringLiteral("/.~ts-") + RandomLetters(8);
    if (::mkdir(Encoded(stage).constData(), 0700) != 0) {
      if (errno == EEXIST) continue;
      if (problem) *problem = QStringLiteral("%1: %2").arg(folder, ErrorText(errno));
      return {};
    }
    const std::optional<Identity> identity = FolderIdentity(AT_FDCWD, Encoded(stage).constData(), 0);
    if (!identity) {
      if (problem) *problem = stage;
      return {};
    }
    stages_.append({stage, identity->device, identity->inode, identity->bornNs});
    // Handed to the kernel before any tool writes into the stage, so that a kill right after still finds it.
    // Not forced to disk: only a power cut could lose it, and forcing it would force the job's gigabytes too.
    const int journal =
        ::open(Encoded(File(kJournalName)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    const QByteArray line = JournalLine(stage, *identity);
    const bool noted =
        journal >= 0 && ::write(journal, line.constData(), static_cast<size_t>(line.size())) == line.size();
    if (journal >= 0) ::close(journal);
    if (!noted) {
      if (problem) *problem = QStringLiteral("%1: %2").arg(File(kJournalName), ErrorText(errno));
      return {};  // the stage goes with the others
    }
    return stage;
  }
  if (problem) *problem = folder;
  return {};
}

int RunFolder::RemoveStages() {
  int removed = 0;
  for (const Stage& stage : std::as_const(stages_))
    removed += RemoveStage(stage.path, Identity{stage.device, stage.inode, stage.bornNs}).value_or(0);
  stages_.clear();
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

bool IsStageName(const QString& name) { return kStageName.match(name).hasMatch(); }

CleanupReport RemoveOrphanedRunFolders(const QString& base) {
  CleanupReport report;
  const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& name : names) {
    const bool pending = kPendingName.match(name).hasMatch();
    if (!pending && !kFolderName.match(name).hasMatch()) continue;
    const QString folder = base + QLatin1Char('/') + name;
    struct stat status {};
    // Only a real folder of this user's: a link planted here must not lead the clean-up elsewhere.
    if (::lstat(Encoded(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
      continue;
    // A pending folder is a few microseconds old while its maker lives; one a minute old was left by a kill.
    if (pending && status.st_mtime > ::time(nullptr) - 60) continue;
    const int fd = TakeLock(folder);
    if (fd < 0) continue;  // its owner is alive
    for (const QByteArray& line : ReadJournal(folder + QLatin1Char('/') + kJournalName).split('\n')) {
      if (!line.isEmpty() && !RemoveJournaledStage(line, report))
        report.ignored.append(QString::fromUtf8(line.left(300)));
    }
    const int folderFd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd >= 0) {
      EmptyFolderAt(folderFd);
      ::close(folderFd);
    }
    ::rmdir(Encoded(folder).constData());
    ::close(fd);
    ++report.folders;
  }
  return report;
}

CleanupReport CleanUpAfterKilledRuns(const QString& base, const QString& logFolder) {
  CleanupReport report = RemoveOrphanedRunFolders(base);
  if (report.ignored.isEmpty()) return report;
  JobLog log(logFolder);
  log.Begin(UiText::tr("清理上次未完成的任务"));
  log.End(UiText::tr("拒绝"),
          UiText::tr("任务记录中的以下内容不是本程序建立的临时文件夹，已忽略，没有删除任何文件：\n") +
              report.ignored.join(QLatin1Char('\n')));
  return report;
}

}  // namespace tessello
