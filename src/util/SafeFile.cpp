#include "util/SafeFile.h"

#include "util/LargeBuffer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {
namespace {

std::string SystemError(int code) {
    return std::strerror(code);
}

// Closes the descriptor on every path out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    // Returns the error of close() itself, which can report a failed delayed write.
    int Close() {
        int result = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) {
            result = errno;
        }
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Where a write to path really lands: a symlink is followed to its final target, so the link
// itself stays in place.
std::string ResolveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const auto sep = path.rfind('/');
    if (sep == std::string::npos) {
        return ".";
    }
    return sep == 0 ? "/" : path.substr(0, sep);
}

bool WriteAll(int fd, std::string_view bytes, int& errorCode) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            errorCode = errno;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::uint64_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = SystemError(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = SystemError(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? SystemError(EISDIR) : "not a regular file";
        return false;
    }
    const auto size = std::uint64_t(info.st_size);
    if (size > maxBytes) {
        error = "the file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::string data;
    try {
        ReserveLarge(data, size);
        data.resize(size);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read " + std::to_string(size) + " bytes";
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd.Get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = SystemError(errno);
            return false;
        }
        if (n == 0) {
            break; // the file shrank while we read: keep what is there
        }
        done += std::size_t(n);
    }
    data.resize(done);
    bytes = std::move(data);
    return true;
}

bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces,
                         std::string& error, std::string_view tempName) {
    const std::string target = ResolveTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            error = SystemError(EISDIR);
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            error = "not a regular file";
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0) {
            error = SystemError(errno);
            return false;
        }
    }

    // One temporary name per target: a save that was killed half-way leaves its temporary file,
    // and the next save of the same file reuses and renames it, so none piles up. It is never
    // followed if something planted a link there, and a FIFO there cannot stall the save.
    const auto sep = target.rfind('/');
    const std::string name = target.substr(sep == std::string::npos ? 0 : sep + 1);
    // Cut long names so that the temporary name stays within the file system's limit.
    const std::string temp =
        FolderOf(target) + "/" +
        (tempName.empty() ? "." + name.substr(0, 200) + ".foliant-save" : std::string(tempName));
    if (name == tempName) {
        error = "the file has the name of its temporary file";
        return false;
    }
    FileDescriptor fd(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        error = SystemError(errno);
        return false;
    }
    if (struct stat info{}; ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the temporary file " + temp + " is not a regular file";
        return false; // not ours to remove
    }
    int failure = 0;
    // Created 0600; give the new file the old one's mode, or what a plain create would.
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
        if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
            // Only the owner's mode matters to us; a changed group is no failure of the save.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::ftruncate(fd.Get(), 0) != 0 || ::fchmod(fd.Get(), mode) != 0) {
        failure = errno;
    }
    for (const std::string_view piece : pieces) {
        if (failure == 0) {
            WriteAll(fd.Get(), piece, failure);
        }
    }
    if (failure == 0 && ::fsync(fd.Get()) != 0) {
        failure = errno;
    }
    if (const int closeError = fd.Close(); failure == 0) {
        failure = closeError;
    }
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        error = SystemError(failure);
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        ::fsync(folder.Get());
    }
    return true;
}

} // namespace foliant
