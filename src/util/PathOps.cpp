/*
 * Implements the shared path helpers with POSIX calls: trimming spaces, splitting at the last '/',
 * a file test that really opens the file, and the running program's folder read from
 * /proc/self/exe.
 */
#include "util/PathOps.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    // last is never npos here, because first already found a non-space; "  a b " gives first 2 and
    // last 4, so "a b".
    return std::string(text.substr(first, last - first + 1));
}

std::string GetFileName(std::string_view path) {
    std::string trimmed = Trim(path);
    const auto sep = trimmed.rfind(kPathSeparator);
    return sep == std::string::npos ? trimmed : trimmed.substr(sep + 1);
}

bool FileExists(const std::string& path) {
    // Non-blocking, so that a FIFO behind the name cannot stall the caller; a directory opens
    // for reading on this platform but is no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool isDirectory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    return !isDirectory;
}

std::string AddBackslash(std::string_view path) {
    std::string trimmed = Trim(path);
    if (trimmed.empty() || trimmed.back() != kPathSeparator) {
        trimmed.push_back(kPathSeparator);
    }
    return trimmed;
}

std::string ProgramFolder() {
    std::error_code ec;
    // When the link cannot be read, this falls back to the working directory, and to an empty
    // string if that fails too.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::filesystem::current_path(ec).string();
    }
    return exe.parent_path().string();
}

} // namespace foliant
