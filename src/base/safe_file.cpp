#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace kelpo {

namespace fs = std::filesystem;

namespace {

RenameCall renameCall = nullptr;

constexpr int MAX_LINKS = 40;  // as the kernel's own limit on a chain of symbolic links
constexpr std::size_t RANDOM_LETTERS = 6;
constexpr const char* LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

WriteResult failure(WriteError error, int systemError) {
    return WriteResult{error, systemError};
}

// An open descriptor, closed when it goes out of scope unless released.
class Descriptor {
  public:
    Descriptor() = default;
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

// Follows a chain of symbolic links to the file it names (which need not exist yet).
bool followLinks(fs::path& p, int& systemError) {
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::error_code ec;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            systemError = ec.value();
            return false;
        }
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    systemError = ELOOP;
    return false;
}

fs::path folderOf(const fs::path& p) {
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// Temporaries are named ".NAME.xxxxxx.tmp" beside the file they will replace.
std::string temporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

bool isTemporaryOf(const std::string& entry, const std::string& prefix) {
    constexpr std::string_view suffix = ".tmp";
    if (entry.size() != prefix.size() + RANDOM_LETTERS + suffix.size()) return false;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    if (entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + RANDOM_LETTERS; ++i)
        if (!std::strchr(LETTERS, entry[i])) return false;
    return true;
}

// Makes a fresh temporary beside `target`, locked for as long as it is open so that a cleaner
// sees it is in use. -1 with errno set when none can be made.
int openTemporary(const fs::path& target, fs::path& temporary) {
    // A cleaner may lock and remove a temporary in the instant between its making and its
    // locking: once the lock is ours, a temporary with no name left is given up for another.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    std::mt19937_64 random(uint64_t(device()) << 32 ^ uint64_t(::getpid()) << 16 ^ counter++);
    const std::string prefix = temporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < RANDOM_LETTERS; ++i) name += LETTERS[random() % 62];
        name += ".tmp";
        temporary = folderOf(target) / name;
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat st;
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename has happened either way
    ::close(fd);
}

// Removes the temporaries of `target` that no writer holds any more: those of a killed run.
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryOf(name, prefix)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

int putInPlace(const char* from, const char* to) {
    return renameCall ? renameCall(from, to) : std::rename(from, to);
}

// Writes the temporary whole and to the disk, and leaves it open and locked in `fd` until it
// is in place; on failure it is removed again.
WriteResult writeTemporary(const fs::path& target, std::span<const uint8_t> bytes,
                           const struct stat* old, fs::path& temporary, Descriptor& fd) {
    fd.reset(openTemporary(target, temporary));
    if (fd.get() < 0) return failure(WriteError::Create, errno);
    auto fail = [&](WriteError error) {
        const int systemError = errno;
        ::unlink(temporary.c_str());
        return failure(error, systemError);
    };
    if (old) {
        // Owner first: a change of owner clears the set-id bits that the mode then restores.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)::fchown(fd.get(), old->st_uid, old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return fail(WriteError::Create);
    }
    if (!writeAll(fd.get(), bytes)) return fail(WriteError::Write);
    if (::fsync(fd.get()) != 0) return fail(WriteError::Write);
    return {};
}

}  // namespace

std::string WriteResult::message() const {
    const std::string reason = systemError ? std::string(": ") + std::strerror(systemError) : "";
    switch (error) {
        case WriteError::None:
            return "written";
        case WriteError::NotRegularFile:
            return "it is not a regular file" + reason;
        case WriteError::ReadOnly:
            return "the file is read-only";
        case WriteError::Exists:
            return "the file already exists";
        case WriteError::Create:
            return "cannot create a file in its folder" + reason;
        case WriteError::Write:
            return "cannot write the file" + reason;
        case WriteError::Replace:
            return "cannot put the new file in place" + reason;
    }
    return "cannot write the file";
}

WriteResult replaceFile(const fs::path& path, std::span<const uint8_t> bytes) {
    fs::path target = path;
    int systemError = 0;
    if (!followLinks(target, systemError)) return failure(WriteError::NotRegularFile, systemError);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failure(WriteError::Create, errno);
    if (exists) {
        if (!S_ISREG(old.st_mode)) return failure(WriteError::NotRegularFile, 0);
        // The process may be allowed to write anyway (root is): a file its owner made
        // read-only is still refused.
        const bool ownerReadOnly = old.st_uid == ::geteuid() && !(old.st_mode & S_IWUSR);
        if (ownerReadOnly || ::access(target.c_str(), W_OK) != 0)
            return failure(WriteError::ReadOnly, 0);
    }
    fs::path temporary;
    Descriptor fd;
    const WriteResult written =
        writeTemporary(target, bytes, exists ? &old : nullptr, temporary, fd);
    if (!written) return written;
    if (putInPlace(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return failure(WriteError::Replace, renameError);
    }
    fd.reset(-1);
    syncFolder(folderOf(target));
    removeStaleTemporaries(target);
    return {};
}

WriteResult replaceFile(const fs::path& path, std::string_view text) {
    return replaceFile(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

WriteResult createFileOnce(const fs::path& path, std::span<const uint8_t> bytes) {
    fs::path temporary;
    Descriptor fd;
    const WriteResult written = writeTemporary(path, bytes, nullptr, temporary, fd);
    if (!written) return written;
    WriteResult result;
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        const int linkError = errno;
        std::error_code ec;
        if (linkError == EEXIST || fs::symlink_status(path, ec).type() != fs::file_type::not_found)
            result = failure(WriteError::Exists, 0);
        else if (putInPlace(temporary.c_str(), path.c_str()) != 0)  // a file system without links
            result = failure(WriteError::Replace, errno);
    }
    ::unlink(temporary.c_str());
    fd.reset(-1);
    if (result) {
        syncFolder(folderOf(path));
        removeStaleTemporaries(path);
    }
    return result;
}

void setRenameCallForTesting(RenameCall call) {
    renameCall = call;
}

}  // namespace kelpo
