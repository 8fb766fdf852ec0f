// The program's own small files: whatever another user or an accident left under such a name (a link to someone's
// file, a FIFO, a second name of another file, a folder) is neither written through nor waited on, and the file
// behind it keeps every byte.
#include "services/TextFiles.h"

#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace tessello;

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Succeeds only when the file opened and every byte was written, so the setup ASSERT also catches
// a short write.
bool Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What stands under a name: its type, and a link's target.
QString NodeOf(const QString& path) {
  // lstat, not stat, so a symbolic link is described as itself and not as its target. A dangling
  // link is therefore "link to …" rather than "none". The link count in the last branch tells a
  // second hard name ("file, 2 names") from a lone file ("file, 1 names").
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("none");
  if (S_ISLNK(status.st_mode)) return QStringLiteral("link to ") + QFile::symLinkTarget(path);
  if (S_ISFIFO(status.st_mode)) return QStringLiteral("fifo");
  if (S_ISDIR(status.st_mode)) return QStringLiteral("folder");
  return QStringLiteral("file, %1 names").arg(status.st_nlink);
}

// Each value is one kind of thing left under the program's own name; the switch below builds it.
enum class Node { kLinkToVictim, kDanglingLink, kFifo, kSecondName, kFolder };

TEST(TextFiles, NothingButARegularFileOfOneNameIsWrittenOrRead) {
  // One row per node kind, giving the expected result of each of the four operations. Only the
  // second-name row expects any success. Replacing puts a new file under this name and leaves the
  // victim's inode alone. Reading returns the victim's bytes, since both names are one file.
  const struct {
    const char* name;
    Node node;
    // What each operation gives for it: cleartxt, WriteOwnFile, ReplaceOwnFile, ReadOwnFile.
    bool cleared, written, replaced;
    OwnFile::Status read;
  } kCases[] = {
      {"a link to another's file", Node::kLinkToVictim, false, false, false, OwnFile::Status::kRefused},
      {"a link to a name not yet taken", Node::kDanglingLink, false, false, false, OwnFile::Status::kRefused},
      {"a FIFO", Node::kFifo, false, false, false, OwnFile::Status::kRefused},
      // Emptied in place, another's file would be emptied with it; replaced, only this name gets the new file.
      {"a second name of another's file", Node::kSecondName, false, false, true, OwnFile::Status::kRead},
      {"a folder", Node::kFolder, false, false, false, OwnFile::Status::kRefused},
  };
  // Every case checks afterwards that the victim still holds exactly these bytes.
  const QByteArray precious = "the user's own words\n";
  for (const auto& c : kCases) {
    // Each operation gets a fresh directory and a freshly built node, so a replacement made by
    // operation 2 cannot carry over into operation 3.
    for (int operation = 0; operation < 4; ++operation) {
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString victim = dir.filePath(QStringLiteral("precious.txt"));
      const QString unmade = dir.filePath(QStringLiteral("not yet.txt"));
      const QString own = dir.filePath(QStringLiteral("Info.txt"));
      ASSERT_TRUE(Put(victim, precious));
      const QByteArray ownName = QFile::encodeName(own);
      switch (c.node) {
        case Node::kLinkToVictim:
          ASSERT_TRUE(QFile::link(victim, own));
          break;
        case Node::kDanglingLink:
          ASSERT_TRUE(QFile::link(unmade, own));
          break;
        case Node::kFifo:
          ASSERT_EQ(::mkfifo(ownName.constData(), 0600), 0);
          break;
        case Node::kSecondName:
          // A hard link: own and victim become two names of one inode, which NodeOf reports as
          // "file, 2 names".
          ASSERT_EQ(::link(QFile::encodeName(victim).constData(), ownName.constData()), 0);
          break;
        case Node::kFolder:
          ASSERT_TRUE(QDir().mkdir(own));
          break;
      }
      const QString before = NodeOf(own);
      const std::string what = std::string(c.name) + ", operation " + std::to_string(operation);
      {
        // A FIFO can block an open until a peer appears. The watchdog ends the whole program if
        // the call has not returned within a minute, and its destructor at the end of this block
        // releases it.
        const Watchdog watchdog(what);
        switch (operation) {
          case 0:
            EXPECT_EQ(cleartxt(own), c.cleared) << what;
            break;
          case 1:
            EXPECT_EQ(WriteOwnFile(own, "report\r\n"), c.written) << what;
            break;
          case 2:
            EXPECT_EQ(ReplaceOwnFile(own, "[Setting]\r\nTouMin=1\r\n"), c.replaced) << what;
            break;
          case 3: {
            // The limit of 1024 is above the size of precious, so in the second-name case a
            // refusal cannot come from size.
            const OwnFile read = ReadOwnFile(own, 1024);
            EXPECT_EQ(read.status, c.read) << what;
            if (read.status == OwnFile::Status::kRead) {
              EXPECT_EQ(read.bytes, precious) << what;
            }
            break;
          }
        }
      }
      EXPECT_EQ(Bytes(victim), precious) << what;
      EXPECT_FALSE(QFile::exists(unmade)) << what;
      // Only a successful replace may change the node. For example, the second-name case goes from
      // "file, 2 names" to "file, 1 names", and the victim keeps its bytes.
      const bool replaced = operation == 2 && c.replaced;
      EXPECT_EQ(NodeOf(own), replaced ? QStringLiteral("file, 1 names") : before) << what;
      if (replaced) {
        EXPECT_EQ(Bytes(own), "[Setting]\r\nTouMin=1\r\n") << what;
      }
      // The victim and the name: no temporary file is left beside them.
      EXPECT_EQ(
          QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).size(), 2)
          << what;
    }
  }
}

// The ordinary path: a missing name, then a regular file the program made itself.
TEST(TextFiles, ARegularFileIsMadeForItsOwnerEmptiedReplacedAndReadUpToItsLimit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString own = dir.filePath(QStringLiteral("chapterB.txt"));
  // cleartxt creates a missing file and leaves it empty.
  ASSERT_TRUE(cleartxt(own));
  EXPECT_EQ(Bytes(own), QByteArray());
  // A newly made file must carry no group or other read/write bits.
  EXPECT_EQ(QFile::permissions(own) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());

  ASSERT_TRUE(WriteOwnFile(own, "CHAPTER01=00:00:00.000\r\n"));
  EXPECT_EQ(Bytes(own), "CHAPTER01=00:00:00.000\r\n");
  ASSERT_TRUE(cleartxt(own));
  EXPECT_EQ(Bytes(own), QByteArray());

  // A replaced file keeps the permissions it had.
  ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_TRUE(ReplaceOwnFile(own, "0123456789"));
  EXPECT_EQ(Bytes(own), "0123456789");
  EXPECT_TRUE(QFile::permissions(own) & QFile::ReadOther);

  // The limit is inclusive: 10 bytes read under a limit of 10, but a limit of 9 refuses the file
  // rather than cutting it short.
  EXPECT_EQ(ReadOwnFile(own, 10).status, OwnFile::Status::kRead);
  EXPECT_EQ(ReadOwnFile(own, 10).bytes, "0123456789");
  EXPECT_EQ(ReadOwnFile(own, 9).status, OwnFile::Status::kRefused) << "larger than the limit";
  // An absent file is kMissing, kept apart from kRefused.
  EXPECT_EQ(ReadOwnFile(dir.filePath(QStringLiteral("none.ini")), 10).status, OwnFile::Status::kMissing);
}

}  // namespace
