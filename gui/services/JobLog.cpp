#include "services/JobLog.h"

#include "services/TextFiles.h"
#include "services/UiText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessello {

namespace {

// A trim in another window may put a new file under the log's name while this one waits for the lock.
constexpr int kOpenTries = 8;

// The last `most` bytes of the file (all of it when it is shorter), and where they begin in it. A damaged log of
// any size costs no more than that.
bool ReadTail(int fd, qint64 most, QByteArray& bytes, qint64* from) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  const qint64 size = static_cast<qint64>(info.st_size);
  *from = qMax<qint64>(0, size - most);
  bytes.resize(static_cast<qsizetype>(size - *from));
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done), *from + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += got;
  }
  bytes.truncate(done);
  return true;
}

// The log file, open and locked, and still the file under the log's name once the lock is held: every writer
// appends and trims under the exclusive lock, so readers under the shared lock see whole blocks only. Only a
// regular file is the log: a link is not followed, and a FIFO or a device under the name is never waited on
// (so a job always comes to its end) nor written.
class LockedLog {
 public:
  LockedLog(const QByteArray& path, bool write) {
    const int flags = (write ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int i = 0; i < kOpenTries && fd_ < 0; ++i) {
      struct stat named;
      if (::lstat(path.constData(), &named) == 0 ? !S_ISREG(named.st_mode) : errno != ENOENT) return;
      const int fd = ::open(path.constData(), flags, 0600);
      if (fd < 0) return;
      struct stat held;
      if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        return;
      }
      int locked;
      do locked = ::flock(fd, write ? LOCK_EX : LOCK_SH);
      while (locked != 0 && errno == EINTR);
      if (locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        fd_ = fd;
      } else {
        ::close(fd);
      }
    }
  }
  ~LockedLog() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedLog(const LockedLog&) = delete;
  LockedLog& operator=(const LockedLog&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Where each block begins: at each line that begins with the head mark. Bytes read from inside the file begin
// inside a line (`whole` false): that first piece of a line is no line of its own.
QList<qsizetype> BlockStarts(const QByteArray& bytes, bool whole) {
  QList<qsizetype> starts;
  qsizetype first = 0;
  if (!whole) {
    first = bytes.indexOf('\n');
    if (first < 0) return starts;
    ++first;
  }
  for (qsizetype at = first; at >= 0 && at < bytes.size();) {
    if (bytes.mid(at, 4) == JobLog::kHead) starts.append(at);
    at = bytes.indexOf('\n', at);
    if (at >= 0) ++at;
  }
  return starts;
}

QString OneLine(const QString& text) {
  static const QRegularExpression kLineBreaks(QStringLiteral("[\r\n]+"));
  return QString(text).replace(kLineBreaks, QStringLiteral(" "));
}

}  // namespace

JobLog::JobLog(QString folder, int keepJobs) : folder_(std::move(folder)), keepJobs_(qMax(1, keepJobs)) {}

QString JobLog::Path() const { return QDir(folder_).filePath(QString::fromLatin1(kFileName)); }

void JobLog::Begin(const QString& tab) {
  lines_ = {QString::fromLatin1(kHead) + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            QLatin1Char(' ') + OneLine(tab)};
  commands_ = 0;
  open_ = true;
  clock_.start();
}

void JobLog::Command(const QString& commandText) {
  if (!open_) return;
  AddLines(QStringLiteral("  [%1] ").arg(++commands_), commandText);
}

void JobLog::CommandEnded(int exitCode, const QString& lastToolLine) {
  if (!open_) return;
  QString line = UiText::tr("退出码 %1").arg(exitCode);
  if (!lastToolLine.trimmed().isEmpty()) line += UiText::tr("：") + lastToolLine.trimmed();
  AddLines(QString(6, QLatin1Char(' ')), line);
}

bool JobLog::End(const QString& outcome, const QString& message) {
  if (!open_) return false;
  open_ = false;
  if (!message.trimmed().isEmpty()) AddLines(QStringLiteral("  "), message.trimmed());
  const QString seconds = QString::number(static_cast<double>(clock_.elapsed()) / 1000.0, 'f', 1);
  lines_.append(QString::fromLatin1(kTail) + OneLine(outcome) + QStringLiteral(" (") + seconds + UiText::tr(" 秒)"));
  const QByteArray block = (lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  lines_.clear();
  QDir().mkpath(folder_);
  return Append(block);
}

QString JobLog::Text() const {
  LockedLog log(QFile::encodeName(Path()), false);
  QByteArray bytes;
  qint64 from = 0;
  if (log.fd() < 0 || !ReadTail(log.fd(), kShownBytes, bytes, &from)) return QString();
  // Read from inside the file: the jobs from the first whole block on.
  if (from > 0) {
    const QList<qsizetype> starts = BlockStarts(bytes, false);
    bytes = starts.isEmpty() ? QByteArray() : bytes.mid(starts.first());
  }
  return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Every line of the text, the first after the prefix and the others under it.
void JobLog::AddLines(const QString& prefix, const QString& text) {
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  const QString indent(prefix.size(), QLatin1Char(' '));
  const QStringList lines = text.split(kLineEnd);
  for (qsizetype i = 0; i < lines.size(); ++i) lines_.append((i == 0 ? prefix : indent) + lines[i]);
}

bool JobLog::Append(const QByteArray& block) const {
  const LockedLog log(QFile::encodeName(Path()), true);
  if (log.fd() < 0) return false;
  struct stat before;
  if (::fstat(log.fd(), &before) != 0) return false;
  // A damaged file may end inside a line: the block's head must begin a line of its own.
  char last = '\n';
  const QByteArray lineEnd = before.st_size > 0 && ::pread(log.fd(), &last, 1, before.st_size - 1) == 1 && last != '\n'
                                 ? QByteArrayLiteral("\r\n")
                                 : QByteArray();
  const QByteArray written = lineEnd + block;
  if (!WriteAll(log.fd(), written.constData(), written.size())) {
    // A full disk: take back the part that was written rather than leave half a block.
    [[maybe_unused]] const int undone = ::ftruncate(log.fd(), before.st_size);
    return false;
  }
  Trim(log.fd());
  return true;
}

// Cuts the file back to the last keepJobs blocks once it holds more than keepJobs + kSlack, or once it is larger
// than kMaxBytes (a damaged log, or very long jobs): then what it keeps is the whole blocks of its last
// kShownBytes. Only that end of the file is ever read. The shorter log is written to a new file that replaces the
// old one by rename, so that a crash leaves one whole log or the other. Called with the exclusive lock held; a
// trim that fails is left for the next job.
void JobLog::Trim(int fd) const {
  QByteArray bytes;
  qint64 from = 0;
  if (!ReadTail(fd, kShownBytes, bytes, &from)) return;
  const QList<qsizetype> starts = BlockStarts(bytes, from == 0);
  const bool tooLarge = from + bytes.size() > kMaxBytes;
  if (starts.size() <= keepJobs_ + kSlack && !tooLarge) return;

  // Only the holder of the lock trims, so a temporary file found now was left by a trim that crashed.
  QDir folder(folder_);
  const QString pattern = QString::fromLatin1(kFileName) + QStringLiteral(".??????");
  for (const QString& stale : folder.entryList({pattern}, QDir::Files | QDir::Hidden)) folder.remove(stale);

  const QByteArray path = QFile::encodeName(Path());
  QByteArray temporary = path + ".XXXXXX";
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return;
  struct stat info;
  const QByteArray kept =
      starts.isEmpty() ? QByteArray() : bytes.mid(starts[qMax<qsizetype>(0, starts.size() - keepJobs_)]);
  bool written = ::fstat(fd, &info) == 0 && ::fchmod(out, info.st_mode & 07777) == 0 &&
                 WriteAll(out, kept.constData(), kept.size()) && ::fsync(out) == 0;
  written = ::close(out) == 0 && written;
  if (!written || std::rename(temporary.constData(), path.constData()) != 0) {
    ::unlink(temporary.constData());
    return;
  }
  const int dir = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace tessello
