#include "operations/common/OutputNames.h"

#include "runner/PathCheck.h"
#include "services/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <climits>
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

QString OutputRefusal(const QString& output, const QStringList& inputs, const QStringList& scratchFiles) {
  if (const QString quote = DoubleQuotePathError(output); !quote.isEmpty()) return quote;
  for (const QString& input : inputs) {
    if (!input.isEmpty() && SameFile(output, input))
      return UiText::tr("输出文件就是输入文件，写入会毁掉它，请另选一个输出文件：") + output;
  }
  for (const QString& scratch : scratchFiles) {
    if (SameFile(output, scratch))
      return UiText::tr("输出文件是程序自己的临时文件，任务中会被覆盖或删除，请另选一个输出文件：") + output;
  }
  return {};
}

}  // namespace tessello
