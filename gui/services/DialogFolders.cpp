#include "services/DialogFolders.h"

#include "services/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

namespace tessello {

namespace {

const QByteArray kSection = "Folders";
// The file holds a few dozen lines: anything larger is not this program's and is not read.
constexpr qint64 kLimit = 64 * 1024;

// A key as the INI files of earlier versions stored it ("*.mp4" -> "%2A.mp4"), so that those still read.
QByteArray EscapedKey(const QString& key) {
  QByteArray escaped;
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.')
      escaped += static_cast<char>(u);
    else if (u <= 0xFF)
      escaped += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    else
      escaped += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
  }
  return escaped;
}

// A stored value: written bare, or in double quotes with \ and \" inside when it has blanks at its ends or
// characters an INI reader takes apart.
QByteArray StoredValue(const QString& folder) {
  const QByteArray bytes = folder.toUtf8();
  const bool plain = bytes == bytes.trimmed() && !bytes.contains('"') && !bytes.contains('\\') &&
                     !bytes.contains(';') && !bytes.contains(',');
  if (plain) return bytes;
  QByteArray quoted = bytes;
  quoted.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + quoted + '"';
}

QString ValueOf(const QByteArray& stored) {
  const QByteArray value = stored.trimmed();
  if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
    QByteArray plain;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
      if (value[i] == '\\' && i + 2 < value.size()) ++i;
      plain += value[i];
    }
    return QString::fromUtf8(plain);
  }
  return QString::fromUtf8(value);
}

// The file's lines, each with the line end it had (CR LF, LF, CR or none).
QList<QByteArray> Lines(const QByteArray& content) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < content.size(); ++i) {
    if (content[i] != '\r' && content[i] != '\n') continue;
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    lines.append(content.mid(start, i + 1 - start));
    start = i + 1;
  }
  if (start < content.size()) lines.append(content.mid(start));
  return lines;
}

QByteArray Text(const QByteArray& line) {
  qsizetype end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  return line.left(end);
}

// Where the section's header and the key's line are (-1: none), and the section's last line.
struct Place {
  qsizetype section = -1, last = -1, key = -1;
};

Place Find(const QList<QByteArray>& lines, const QByteArray& key) {
  Place place;
  bool inside = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray text = Text(lines[i]).trimmed();
    if (text.startsWith('[')) {
      if (inside) break;
      inside = text == '[' + kSection + ']';
      if (inside) place.section = place.last = i;
      continue;
    }
    if (!inside) continue;
    if (!text.isEmpty()) place.last = i;
    const qsizetype equals = text.indexOf('=');
    if (place.key < 0 && equals > 0 && text.left(equals).trimmed() == key) place.key = i;
  }
  return place;
}

}  // namespace

DialogFolders::DialogFolders(QString iniFile) : iniFile_(std::move(iniFile)) {}

DialogFolders DialogFolders::In(const QString& settingsFolder) {
  return DialogFolders(QDir(settingsFolder).filePath(QStringLiteral("Folders.ini")));
}

QString DialogFolders::KindOf(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList patterns;
  for (qsizetype i = 1; i < parts.size(); i += 2) {
    // Some filters end a pattern list with ";", which leaves an empty pattern.
    for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString p = pattern.trimmed().toLower();
      if (!p.isEmpty() && p != QLatin1String("*.*") && !patterns.contains(p)) patterns << p;
    }
  }
  patterns.sort();
  return patterns.isEmpty() ? QStringLiteral("*.*") : patterns.join(QLatin1Char(';'));
}

// Not a pattern list, so no filter can share it.
QString DialogFolders::FolderKind() { return QStringLiteral("folders"); }

QString DialogFolders::StartFolder(const QString& kind) const {
  // Read afresh each time: another window of the program may have remembered a folder since. A link, a FIFO or
  // a device under the file's name, or a huge file, is no memory at all.
  const OwnFile file = ReadOwnFile(iniFile_, kLimit);
  if (file.status == OwnFile::Status::kRead) {
    const QList<QByteArray> lines = Lines(file.bytes);
    const Place place = Find(lines, EscapedKey(kind));
    if (place.key >= 0) {
      const QByteArray text = Text(lines[place.key]);
      const QString folder = ValueOf(text.mid(text.indexOf('=') + 1));
      if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
  }
  return FirstFolder();
}

void DialogFolders::Remember(const QString& kind, const QString& folder) {
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (folder.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) return;
  const OwnFile file = ReadOwnFile(iniFile_, kLimit);
  if (file.status == OwnFile::Status::kRefused) return;  // left as it is, and never written through
  QList<QByteArray> lines = Lines(file.bytes);
  const QByteArray key = EscapedKey(kind);
  const QByteArray line = key + '=' + StoredValue(path) + "\r\n";
  const auto ended = [&lines](qsizetype i) {
    if (!lines[i].endsWith('\n') && !lines[i].endsWith('\r')) lines[i] += "\r\n";
  };
  const Place place = Find(lines, key);
  if (place.key >= 0) {
    lines[place.key] = line;
  } else if (place.section >= 0) {
    ended(place.last);
    lines.insert(place.last + 1, line);
  } else {
    if (!lines.isEmpty()) ended(lines.size() - 1);
    lines.append('[' + kSection + "]\r\n");
    lines.append(line);
  }
  ReplaceOwnFile(iniFile_, lines.join());
}

QString DialogFolders::FirstFolder() {
  const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (!videos.isEmpty() && QFileInfo(videos).isDir()) return videos;
  return QDir::homePath();
}

}  // namespace tessello
