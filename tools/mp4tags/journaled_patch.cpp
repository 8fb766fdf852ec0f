#include "journaled_patch.h"

#include "tool_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mp4tags {
namespace {

constexpr char kMagic[] = "MP4TAGS-UNDO-03\n";  // 16 bytes
constexpr char kComplete[] = "COMPLETE";        // 8 bytes, written last

void AppendU64(Bytes& out, std::uint64_t value) {
  AppendU32(out, static_cast<std::uint32_t>(value >> 32));
  AppendU32(out, static_cast<std::uint32_t>(value));
}

// Writes all of `data` at `offset`; returns 0 or the errno of the failure.
int WriteAllAt(int fd, const std::uint8_t* data, std::uint64_t size, std::uint64_t offset) {
  std::uint64_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<std::uint64_t>(put);
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolderOf(const std::string& path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A change and the file it is about. `old_bytes[i]` is what patch i's range held before the change (shorter than
// the patch where it reaches past the old end); `tail` is what a shrinking change cuts off. Holding both versions
// lets a later run tell a file caught part-way through this change from one that was rewritten since.
struct UndoRecord {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t old_length = 0;
  std::uint64_t new_length = 0;
  std::vector<Patch> patches;
  std::vector<Bytes> old_bytes;
  Bytes tail;
};

Bytes Encode(const UndoRecord& record) {
  Bytes out(kMagic, kMagic + 16);
  AppendU64(out, record.device);
  AppendU64(out, record.inode);
  AppendU64(out, record.old_length);
  AppendU64(out, record.new_length);
  AppendU64(out, record.patches.size());
  const auto append_bytes = [&](const Bytes& bytes) {
    AppendU64(out, bytes.size());
    AppendBytes(out, bytes);
  };
  for (std::size_t i = 0; i < record.patches.size(); ++i) {
    AppendU64(out, record.patches[i].offset);
    append_bytes(record.old_bytes[i]);
    append_bytes(record.patches[i].bytes);
  }
  append_bytes(record.tail);
  out.insert(out.end(), kComplete, kComplete + 8);
  return out;
}

// Decodes a complete record; false when the record is incomplete, not ours, or does not describe a change.
bool Decode(const Bytes& data, UndoRecord& record) {
  std::uint64_t pos = 16;
  const auto take64 = [&](std::uint64_t& v) {
    if (data.size() < pos + 8) return false;
    v = ReadU64(data.data() + pos);
    pos += 8;
    return true;
  };
  const auto take_bytes = [&](Bytes& bytes) {
    std::uint64_t size = 0;
    if (!take64(size) || data.size() - pos < size) return false;
    bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                 data.begin() + static_cast<std::ptrdiff_t>(pos + size));
    pos += size;
    return true;
  };
  if (data.size() < 16 || std::memcmp(data.data(), kMagic, 16) != 0) return false;
  std::uint64_t count = 0;
  if (!take64(record.device) || !take64(record.inode) || !take64(record.old_length) || !take64(record.new_length) ||
      !take64(count)) {
    return false;
  }
  constexpr std::uint64_t kMaxOffset = std::uint64_t{1} << 62;  // keeps every offset + size below overflow
  if (record.old_length > kMaxOffset || record.new_length > kMaxOffset) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    Patch patch;
    Bytes old;
    if (!take64(patch.offset) || !take_bytes(old) || !take_bytes(patch.bytes)) return false;
    if (patch.offset > kMaxOffset || old.size() > patch.bytes.size() ||
        patch.offset + patch.bytes.size() > std::max(record.old_length, record.new_length)) {
      return false;
    }
    record.patches.push_back(std::move(patch));
    record.old_bytes.push_back(std::move(old));
  }
  if (!take_bytes(record.tail)) return false;
  const bool shrinks = record.new_length < record.old_length;
  if (shrinks ? record.new_length + record.tail.size() != record.old_length : !record.tail.empty()) return false;
  return data.size() - pos == 8 && std::memcmp(data.data() + pos, kComplete, 8) == 0;
}

// Copies the part of `from` (placed at `from_offset`) that overlaps `into` (placed at `into_offset`).
void Overlay(Bytes& into, std::uint64_t into_offset, const Bytes& from, std::uint64_t from_offset) {
  const std::uint64_t begin = std::max(into_offset, from_offset);
  const std::uint64_t end = std::min(into_offset + into.size(), from_offset + from.size());
  if (begin >= end) return;
  std::copy(from.begin() + static_cast<std::ptrdiff_t>(begin - from_offset),
            from.begin() + static_cast<std::ptrdiff_t>(end - from_offset),
            into.begin() + static_cast<std::ptrdiff_t>(begin - into_offset));
}

// What [offset, offset + size) holds once the first `done` patches are written: the old content, zeros past the
// old end (the file is extended before anything is written), then the patches in order.
Bytes ImageAt(const UndoRecord& record, std::uint64_t offset, std::uint64_t size, std::size_t done) {
  Bytes image(size, 0);
  for (std::size_t i = 0; i < record.patches.size(); ++i) {
    Overlay(image, offset, record.old_bytes[i], record.patches[i].offset);
  }
  for (std::size_t i = 0; i < done; ++i) Overlay(image, offset, record.patches[i].bytes, record.patches[i].offset);
  return image;
}

// True when the file holds the first `done` patches, the next one in part (every byte of its range old or new, as
// a write or an undo cut short leaves it) and the rest not yet.
bool IsAtStep(const UndoRecord& record, const std::vector<Bytes>& current, std::size_t done) {
  const std::size_t count = record.patches.size();
  // The patch in progress, as far as it got: its range as found, where each byte is its old or new value.
  Bytes in_progress;
  if (done < count) {
    const Patch& next = record.patches[done];
    const Bytes before = ImageAt(record, next.offset, next.bytes.size(), done);
    for (std::size_t k = 0; k < next.bytes.size(); ++k) {
      if (current[done][k] != before[k] && current[done][k] != next.bytes[k]) return false;
    }
    in_progress = current[done];
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i == done) continue;
    Bytes expected = ImageAt(record, record.patches[i].offset, record.patches[i].bytes.size(), done);
    if (done < count) Overlay(expected, record.patches[i].offset, in_progress, record.patches[done].offset);
    if (expected != current[i]) return false;
  }
  return true;
}

// True when the file is the one the record was made for, in a state that the change (or an undo of it) can have
// left when it was cut short: any other state means the file was rewritten since, and the record is stale.
bool IsInterruptedChangeOf(int fd, const UndoRecord& record) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != record.device ||
      static_cast<std::uint64_t>(st.st_ino) != record.inode) {
    return false;
  }
  const auto length = static_cast<std::uint64_t>(st.st_size);
  const bool grows = record.new_length > record.old_length;
  const bool shrinks = record.new_length < record.old_length;
  if (length != record.old_length && length != record.new_length) return false;
  const std::size_t count = record.patches.size();

  // A growing change extends the file before it writes anything; a shrinking one cuts it after the last patch.
  std::size_t first_step = 0;
  std::size_t last_step = count;
  if (grows && length == record.old_length) last_step = 0;
  if (shrinks && length == record.new_length) first_step = count;

  std::vector<Bytes> current;
  for (const Patch& p : record.patches) {
    if (p.offset + p.bytes.size() > length) {
      if (last_step != 0 || p.offset + record.old_bytes[current.size()].size() > length) return false;
      // The file has not grown yet: only the part inside the old length exists, and it must be old.
      if (ReadAt(fd, p.offset, record.old_bytes[current.size()].size()) != record.old_bytes[current.size()]) {
        return false;
      }
      current.push_back(p.bytes);  // not compared: the range lies past the end
      continue;
    }
    current.push_back(ReadAt(fd, p.offset, p.bytes.size()));
  }
  if (shrinks && length == record.old_length) {
    // The tail is cut only at the very end; an undo puts its bytes back after restoring the length.
    const Bytes tail = ReadAt(fd, record.new_length, record.tail.size());
    for (std::size_t k = 0; k < tail.size(); ++k) {
      if (tail[k] != record.tail[k] && tail[k] != 0) return false;
    }
  }
  if (grows && length == record.old_length) {
    for (std::size_t i = 0; i < count; ++i) {
      const Patch& p = record.patches[i];
      if (p.offset + p.bytes.size() > length) continue;
      if (current[i] != ImageAt(record, p.offset, p.bytes.size(), 0)) return false;
    }
    return true;
  }
  for (std::size_t done = first_step; done <= last_step; ++done) {
    if (IsAtStep(record, current, done)) return true;
  }
  return false;
}

// Undoes the change: the patches from the last to the first, each range back to what it held before that patch,
// then the old length and any cut-off tail. An undo cut short leaves a state that the next run recognises.
int Restore(int fd, const UndoRecord& record) {
  // A cut-off tail needs its room back first; a file that never grew is not grown now (a file-size limit may be
  // what stopped the change).
  if (record.new_length < record.old_length && ::ftruncate(fd, static_cast<off_t>(record.old_length)) != 0) {
    return errno;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const auto length = static_cast<std::uint64_t>(st.st_size);
  for (std::size_t i = record.patches.size(); i-- > 0;) {
    const Patch& p = record.patches[i];
    if (p.offset >= length) continue;  // cut away below in any case
    const Bytes before = ImageAt(record, p.offset, std::min<std::uint64_t>(p.bytes.size(), length - p.offset), i);
    // Ranges never reached are not rewritten: a file-size limit refuses even a write of the same bytes.
    try {
      if (ReadAt(fd, p.offset, before.size()) == before) continue;
    } catch (const tools::ToolFailure&) {
      return EIO;
    }
    if (const int err = WriteAllAt(fd, before.data(), before.size(), p.offset)) return err;
  }
  if (const int err = WriteAllAt(fd, record.tail.data(), record.tail.size(), record.new_length)) return err;
  if (::ftruncate(fd, static_cast<off_t>(record.old_length)) != 0) return errno;
  return ::fsync(fd) != 0 ? errno : 0;
}

// Creates the record exclusively, private, and never through a link someone else may have placed there.
void WriteUndoRecord(const std::string& journal, const Bytes& encoded) {
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw tools::ToolFailure("cannot save the undo record next to the file, nothing changed: " +
                             std::string(std::strerror(errno)));
  }
  int err = WriteAllAt(fd, encoded.data(), encoded.size(), 0);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err != 0) {
    ::unlink(journal.c_str());
    throw tools::ToolFailure(std::string("cannot save the undo record next to the file, nothing changed: ") +
                             std::strerror(err));
  }
  SyncFolderOf(journal);
}

UndoRecord MakeUndoRecord(int fd, std::uint64_t old_length, const FileChange& change) {
  UndoRecord record;
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw tools::ToolFailure(std::string("cannot read the file: ") + std::strerror(errno));
  record.device = static_cast<std::uint64_t>(st.st_dev);
  record.inode = static_cast<std::uint64_t>(st.st_ino);
  record.old_length = old_length;
  record.new_length = change.new_length;
  for (const Patch& p : change.patches) {
    // Bytes appended past the old end have no old content; the truncation takes them away again.
    const std::uint64_t end = std::min<std::uint64_t>(old_length, p.offset + p.bytes.size());
    record.old_bytes.push_back(p.offset < old_length ? ReadAt(fd, p.offset, end - p.offset) : Bytes{});
    record.patches.push_back(p);
  }
  // A file that gets shorter loses its tail: that is saved too, or an undo would bring it back as zeros.
  if (change.new_length < old_length) record.tail = ReadAt(fd, change.new_length, old_length - change.new_length);
  return record;
}

// The undo record, opened only if it can be trusted: a plain file (a link is not followed), owned by the owner
// of the file or by root, and writable by no one else. Returns -1 when there is none, -2 when it is not trusted.
int OpenTrustedRecord(int fd, const std::string& journal) {
  const int jfd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (jfd < 0) {
    if (errno == ENOENT) return -1;
    struct stat link {};
    return ::lstat(journal.c_str(), &link) == 0 ? -2 : -1;
  }
  struct stat file {};
  struct stat record {};
  const bool trusted = ::fstat(fd, &file) == 0 && ::fstat(jfd, &record) == 0 && S_ISREG(record.st_mode) &&
                       (record.st_uid == file.st_uid || record.st_uid == 0) && (record.st_mode & 022) == 0 &&
                       record.st_nlink == 1;
  if (trusted) return jfd;
  ::close(jfd);
  return -2;
}

}  // namespace

std::string JournalPathOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + "." + name + ".mp4tags-undo";
}

Rollback RollBackInterruptedChange(int fd, const std::string& path) {
  const std::string journal = JournalPathOf(path);
  const int jfd = OpenTrustedRecord(fd, journal);
  if (jfd == -1) return Rollback::kNone;
  if (jfd == -2) {
    // Removing the name takes away only the entry (a link is not followed); the new record is then created
    // exclusively, so a record planted again in between makes the run fail before it changes anything.
    ::unlink(journal.c_str());
    return Rollback::kUntrusted;
  }
  struct stat info {};
  Bytes data;
  bool readable = ::fstat(jfd, &info) == 0;
  if (readable) {
    try {
      data = ReadAt(jfd, 0, static_cast<std::uint64_t>(info.st_size));
    } catch (const tools::ToolFailure&) {
      readable = false;
    }
  }
  ::close(jfd);
  if (!readable) throw tools::ToolFailure("cannot read the undo record \"" + journal + "\"");
  UndoRecord record;
  // An incomplete record: the earlier run stopped before touching the file. A stale one: the file has been
  // rewritten since. Either way the file is left as it is.
  if (!Decode(data, record)) {
    ::unlink(journal.c_str());
    return Rollback::kNone;
  }
  if (!IsInterruptedChangeOf(fd, record)) {
    ::unlink(journal.c_str());
    return Rollback::kStale;
  }
  if (const int err = Restore(fd, record)) {
    throw tools::ToolFailure("cannot undo an interrupted earlier change: " + std::string(std::strerror(err)));
  }
  ::unlink(journal.c_str());
  SyncFolderOf(journal);
  return Rollback::kUndone;
}

void SaveUndoRecord(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change) {
  WriteUndoRecord(JournalPathOf(path), Encode(MakeUndoRecord(fd, old_length, change)));
}

void ApplyJournaled(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change) {
  const UndoRecord record = MakeUndoRecord(fd, old_length, change);
  const std::string journal = JournalPathOf(path);
  WriteUndoRecord(journal, Encode(record));

  int err = 0;
  if (change.new_length > old_length && ::ftruncate(fd, static_cast<off_t>(change.new_length)) != 0) err = errno;
  for (std::size_t i = 0; err == 0 && i < change.patches.size(); ++i) {
    const Patch& p = change.patches[i];
    err = WriteAllAt(fd, p.bytes.data(), p.bytes.size(), p.offset);
    // Each step on disk before the next: the order is what keeps the file usable after a crash.
    if (err == 0 && change.patches.size() > 1 && ::fdatasync(fd) != 0) err = errno;
  }
  if (err == 0 && change.new_length < old_length && ::ftruncate(fd, static_cast<off_t>(change.new_length)) != 0) {
    err = errno;
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (err != 0) {
    if (Restore(fd, record) == 0) {
      ::unlink(journal.c_str());
      throw tools::ToolFailure("cannot write the file, it was left unchanged: " + std::string(std::strerror(err)));
    }
    throw tools::ToolFailure("cannot write the file: " + std::string(std::strerror(err)) +
                             "; its old content is kept in \"" + journal + "\" and is put back by the next run");
  }
  ::unlink(journal.c_str());
  SyncFolderOf(journal);
}

}  // namespace mp4tags
