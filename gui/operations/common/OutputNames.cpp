#include "operations/common/OutputNames.h"

#include "runner/PathCheck.h"
#include "services/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace tessello {

namespace {

qsizetype NameStart(const QString& path) {
  return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// The canonical form of a path, also for a file that does not exist yet.
QString CanonicalPath(const QString& path) {
  const QFileInfo info(path);
  const QString existing = info.canonicalFilePath();
  if (!existing.isEmpty()) return existing;
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

// What kind of file a mode stands for, in the words of a refusal.
QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return UiText::tr("文件夹");
  if (S_ISFIFO(mode)) return UiText::tr("命名管道（FIFO）");
  if (S_ISCHR(mode)) return UiText::tr("字符设备");
  if (S_ISBLK(mode)) return UiText::tr("块设备");
  if (S_ISSOCK(mode)) return UiText::tr("套接字");
  if (S_ISLNK(mode)) return UiText::tr("符号链接");
  return UiText::tr("特殊文件");
}

bool StatOf(const QString& path, struct stat& status, bool followLinks) {
  const QByteArray name = QFile::encodeName(path);
  return (followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) == 0;
}

// A name that came from bytes that are not UTF-8 holds U+FFFD in their place: the file under that
// name (if any) is another file than the one the user chose.
QString UndecodableName(const QString& path) {
  if (!path.contains(QChar::ReplacementCharacter)) return {};
  struct stat status {};
  if (StatOf(path, status, false)) return {};
  return UiText::tr("“%1”的名字中有不是 UTF-8 的字节，程序无法按原名读写这个文件，请先给它改名。").arg(path);
}

}  // namespace

int FreeSerial(const QString& folder, int serial) {
  // The leading numbers of the folder's names, read once.
  QSet<QString> taken;
  const QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    qsizetype digits = 0;
    while (digits < name.size() && name.at(digits).isDigit() && name.at(digits).unicode() < 128) ++digits;
    if (digits > 0 && digits < name.size()) taken.insert(name.left(digits));
  }
  while (serial < INT_MAX && taken.contains(QString::number(serial))) ++serial;
  return serial;
}

QString StemOf(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot < NameStart(path)) return path;
  return path.left(dot);
}

NewFileWatch::NewFileWatch(QString pattern) : pattern_(std::move(pattern)), before_(StampFiles(pattern_)) {}

QStringList NewFileWatch::NewFiles() const {
  QStringList files;
  const QHash<QString, FileStamp> after = StampFiles(pattern_);
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const auto before = before_.constFind(it.key());
    if (before == before_.cend() || !(*before == it.value())) files.append(it.key());
  }
  files.sort();
  return files;
}

QString SourceRefusal(const QString& source, bool collectsByPattern) {
  QString refusal = DoubleQuotePathError(source);
  if (refusal.isEmpty() && collectsByPattern) refusal = WildcardNameError(source);
  return refusal;
}

bool SameFile(const QString& first, const QString& second) {
  struct stat a {};
  struct stat b {};
  if (::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0)
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  return CanonicalPath(first) == CanonicalPath(second);
}

QString InputRefusal(const QString& path, bool required) {
  if (const QString name = UndecodableName(path); !name.isEmpty()) return name;
  struct stat status {};
  if (!StatOf(path, status, true)) {
    const int error = errno;
    if (!required) return {};
    struct stat link {};
    if (error == ENOENT && StatOf(path, link, false))
      return UiText::tr("找不到文件“%1”：它是一个指向不存在的文件的链接。").arg(path);
    if (error == ENOENT || error == ENOTDIR) return UiText::tr("找不到文件“%1”。").arg(path);
    return UiText::tr("无法读取“%1”：%2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
  }
  if (!S_ISREG(status.st_mode))
    return UiText::tr("“%1”不是普通文件，而是%2，不能作为输入。").arg(path, KindOf(status.st_mode));
  return {};
}

QString OutputFolderRefusal(const QString& folder) {
  if (const QString name = UndecodableName(folder); !name.isEmpty()) return name;
  struct stat status {};
  if (!StatOf(folder, status, true)) {
    // A folder that is not there yet may be made, but not where a link points to nothing.
    if (StatOf(folder, status, false))
      return UiText::tr("输出文件夹“%1”是一个指向不存在的位置的链接，请另选一个文件夹。").arg(folder);
    return {};
  }
  if (!S_ISDIR(status.st_mode))
    return UiText::tr("输出文件夹“%1”不是文件夹，而是%2，请另选一个文件夹。").arg(folder, KindOf(status.st_mode));
  return {};
}

QString OutputRefusal(const QString& output, const QStringList& inputs, const QStringList& scratchFiles) {
  if (const QString quote = DoubleQuotePathError(output); !quote.isEmpty()) return quote;
  if (const QString name = UndecodableName(output); !name.isEmpty()) return name;
  for (const QString& input : inputs) {
    if (!input.isEmpty() && SameFile(output, input))
      return UiText::tr("输出文件就是输入文件，写入会毁掉它，请另选一个输出文件：") + output;
  }
  for (const QString& scratch : scratchFiles) {
    if (SameFile(output, scratch))
      return UiText::tr("输出文件是程序自己的临时文件，任务中会被覆盖或删除，请另选一个输出文件：") + output;
  }
  // The finished output takes its name by a rename, which would put a regular file in the node's place.
  struct stat status {};
  if (StatOf(output, status, false) && !S_ISREG(status.st_mode))
    return UiText::tr("输出“%1”已经存在，但不是普通文件，而是%2：不能写入或替换它，请另选一个输出文件。")
        .arg(output, KindOf(status.st_mode));
  return {};
}

}  // namespace tessello
