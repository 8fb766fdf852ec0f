#include "journaled_patch.h"

#include "tool_failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mp4tags {
namespace {

constexpr char kMagic[] = "MP4TAGS-UNDO-02\n";  // 16 bytes
constexpr char kComplete[] = "COMPLETE";       // 8 bytes, written last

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
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// What a change overwrites and what it writes, and which file it is about. The new bytes let a later run
// tell an interrupted change (every byte old or new) from a file that was replaced since (then the record is
// stale and must not be applied).
struct UndoRecord {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t old_length = 0;
    std::vector<Patch> old_bytes;  // parallel to new_bytes; empty for bytes appended past the old end
    std::vector<Patch> new_bytes;
};

Bytes Encode(const UndoRecord& record) {
    Bytes out(kMagic, kMagic + 16);
    AppendU64(out, record.device);
    AppendU64(out, record.inode);
    AppendU64(out, record.old_length);
    AppendU64(out, record.new_bytes.size());
    for (std::size_t i = 0; i < record.new_bytes.size(); ++i) {
        AppendU64(out, record.new_bytes[i].offset);
        AppendU64(out, record.old_bytes[i].bytes.size());
        AppendBytes(out, record.old_bytes[i].bytes);
        AppendU64(out, record.new_bytes[i].bytes.size());
        AppendBytes(out, record.new_bytes[i].bytes);
    }
    out.insert(out.end(), kComplete, kComplete + 8);
    return out;
}

// Decodes a complete record; false when the record is incomplete or not ours.
bool Decode(const Bytes& data, UndoRecord& record) {
    std::uint64_t pos = 16;
    auto take64 = [&](std::uint64_t& v) {
        if (data.size() < pos + 8) return false;
        v = ReadU64(data.data() + pos);
        pos += 8;
        return true;
    };
    auto take_bytes = [&](Bytes& bytes) {
        std::uint64_t size = 0;
        if (!take64(size) || data.size() - pos < size) return false;
        bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                     data.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
        return true;
    };
    if (data.size() < 16 || std::memcmp(data.data(), kMagic, 16) != 0) return false;
    std::uint64_t count = 0;
    if (!take64(record.device) || !take64(record.inode) || !take64(record.old_length) || !take64(count)) {
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        Patch old_part, new_part;
        if (!take64(new_part.offset) || !take_bytes(old_part.bytes) || !take_bytes(new_part.bytes)) return false;
        old_part.offset = new_part.offset;
        record.old_bytes.push_back(std::move(old_part));
        record.new_bytes.push_back(std::move(new_part));
    }
    return data.size() - pos == 8 && std::memcmp(data.data() + pos, kComplete, 8) == 0;
}

// True when the file is the one the record was made for, caught part-way through that change.
bool IsInterruptedChangeOf(int fd, const UndoRecord& record) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != record.device ||
        static_cast<std::uint64_t>(st.st_ino) != record.inode) {
        return false;
    }
    const auto length = static_cast<std::uint64_t>(st.st_size);
    for (std::size_t i = 0; i < record.new_bytes.size(); ++i) {
        const Patch& now = record.new_bytes[i];
        const Bytes& before = record.old_bytes[i].bytes;
        if (now.offset >= length) continue;
        const std::uint64_t span = std::min<std::uint64_t>(now.bytes.size(), length - now.offset);
        const Bytes current = ReadAt(fd, now.offset, span);
        for (std::uint64_t k = 0; k < span; ++k) {
            const bool is_new = current[k] == now.bytes[k];
            const bool is_old = k < before.size() && current[k] == before[k];
            if (!is_new && !is_old) return false;
        }
    }
    return true;
}

// Puts the saved bytes back; returns 0 or the errno of the failure.
int Restore(int fd, const UndoRecord& record) {
    for (const Patch& p : record.old_bytes) {
        if (const int err = WriteAllAt(fd, p.bytes.data(), p.bytes.size(), p.offset)) return err;
    }
    if (::ftruncate(fd, static_cast<off_t>(record.old_length)) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

void WriteUndoRecord(const std::string& journal, const Bytes& encoded) {
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = fd < 0 ? errno : WriteAllAt(fd, encoded.data(), encoded.size(), 0);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (fd >= 0) ::close(fd);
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
    for (const Patch& p : change.patches) {
        // Bytes appended past the old end have no old content; the truncation takes them away again.
        const std::uint64_t end = std::min<std::uint64_t>(old_length, p.offset + p.bytes.size());
        record.old_bytes.push_back({p.offset, p.offset < old_length ? ReadAt(fd, p.offset, end - p.offset) : Bytes{}});
        record.new_bytes.push_back(p);
    }
    // A file that gets shorter loses its tail: that is saved too, or an undo would bring it back as zeros.
    if (change.new_length < old_length) {
        record.old_bytes.push_back({change.new_length, ReadAt(fd, change.new_length, old_length - change.new_length)});
        record.new_bytes.push_back({change.new_length, Bytes{}});
    }
    return record;
}

}  // namespace

std::string JournalPathOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + name + ".mp4tags-undo";
}

bool RollBackInterruptedChange(int fd, const std::string& path) {
    const std::string journal = JournalPathOf(path);
    const int jfd = ::open(journal.c_str(), O_RDONLY);
    if (jfd < 0) return false;
    const off_t size = ::lseek(jfd, 0, SEEK_END);
    Bytes data;
    bool readable = size >= 0;
    if (readable) {
        try {
            data = ReadAt(jfd, 0, static_cast<std::uint64_t>(size));
        } catch (const tools::ToolFailure&) {
            readable = false;
        }
    }
    ::close(jfd);
    if (!readable) throw tools::ToolFailure("cannot read the undo record \"" + journal + "\"");
    UndoRecord record;
    // An incomplete record: the earlier run stopped before touching the file. A stale one: the file has been
    // replaced since. Either way the file is left as it is.
    if (!Decode(data, record) || !IsInterruptedChangeOf(fd, record)) {
        ::unlink(journal.c_str());
        return false;
    }
    if (const int err = Restore(fd, record)) {
        throw tools::ToolFailure("cannot undo an interrupted earlier change: " + std::string(std::strerror(err)));
    }
    ::unlink(journal.c_str());
    SyncFolderOf(journal);
    return true;
}

void SaveUndoRecord(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change) {
    WriteUndoRecord(JournalPathOf(path), Encode(MakeUndoRecord(fd, old_length, change)));
}

void ApplyJournaled(int fd, const std::string& path, std::uint64_t old_length, const FileChange& change) {
    const UndoRecord record = MakeUndoRecord(fd, old_length, change);
    const std::string journal = JournalPathOf(path);
    WriteUndoRecord(journal, Encode(record));

    int err = 0;
    for (const Patch& p : change.patches) {
        if ((err = WriteAllAt(fd, p.bytes.data(), p.bytes.size(), p.offset)) != 0) break;
    }
    if (err == 0 && change.new_length != old_length && ::ftruncate(fd, static_cast<off_t>(change.new_length)) != 0) {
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
