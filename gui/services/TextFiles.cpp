#include "services/TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessello {

namespace {

// The name holds nothing, or a regular file: a link, a FIFO or a device is never opened.
bool AbsentOrRegular(const QByteArray& path, struct stat* status) {
  if (::lstat(path.constData(), status) != 0) return errno == ENOENT;
  return S_ISREG(status->st_mode);
}

}  // namespace

bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool cleartxt(const QString& txtpath) { return WriteOwnFile(txtpath, {}); }

bool WriteOwnFile(const QString& path, const QByteArray& content) {
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  if (!AbsentOrRegular(name, &status)) return false;
  // O_NOFOLLOW and O_NONBLOCK hold should a link or a FIFO take the name after the look above.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A second name for the file (a hard link) would be emptied with it.
  const bool ours = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
  const bool written = ours && ::ftruncate(fd, 0) == 0 && WriteAll(fd, content.constData(), content.size());
  return ::close(fd) == 0 && written;
}

OwnFile ReadOwnFile(const QString& path, qint64 limit) {
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  if (::lstat(name.constData(), &status) != 0)
    return {errno == ENOENT ? OwnFile::Status::kMissing : OwnFile::Status::kRefused, {}};
  if (!S_ISREG(status.st_mode) || status.st_size > limit) return {OwnFile::Status::kRefused, {}};
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? OwnFile::Status::kMissing : OwnFile::Status::kRefused, {}};
  OwnFile file{OwnFile::Status::kRefused, {}};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= limit) {
    // One byte more than the limit tells a file that grew since.
    QByteArray bytes(static_cast<qsizetype>(limit) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool failed = false;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      done += got;
    }
    if (!failed && done <= limit) file = {OwnFile::Status::kRead, bytes.left(done)};
  }
  ::close(fd);
  return file;
}

bool ReplaceOwnFile(const QString& path, const QByteArray& content) {
  const QByteArray name = QFile::encodeName(path);
  struct stat old {};
  if (!AbsentOrRegular(name, &old)) return false;
  const bool replacing = ::lstat(name.constData(), &old) == 0;
  const QFileInfo info(path);
  QByteArray temporary = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) &&
                 WriteAll(fd, content.constData(), content.size()) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  // rename() puts the new file in place of whatever holds the name; a link or FIFO planted since the look
  // above is replaced itself, never written through.
  struct stat now {};
  if (!written || !AbsentOrRegular(name, &now) || ::rename(temporary.constData(), name.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return true;
}

}  // namespace tessello
