#include "settings/SettingsFile.h"

#include "util/PathOps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEntryStart = "OldFile = ";
// Stands between a rewritten entry and the comment its line kept.
constexpr std::string_view kCommentGap = "     ";
constexpr std::string_view kTempName = "foliant.tin";
constexpr std::size_t kWriteChunk = 64 * 1024;

void TrimRight(std::string& text) {
    text.erase(text.find_last_not_of(' ') + 1);
}

// Only ASCII letters: the one key we look for is ASCII, so the rest of the character set cannot
// change whether a line is ours.
void ToLowerAscii(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
}

// A settings file that is no regular file, or cannot be opened, counts as missing.
bool OpenForReading(const std::string& path, std::ifstream& in) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    in.open(path, std::ios::binary);
    return in.is_open();
}

// The next line without its line end. A hand-edited file may end lines in LF alone, and its last
// line may have no line end at all; a CR left at the very end of the file is taken for a line end
// whose LF was lost.
bool NextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

// The temporary file, written in chunks so that neither many lines nor long ones need the whole
// file in memory. Remembers the first error; later writes are skipped.
class TempWriter {
public:
    explicit TempWriter(int fd) : fd_(fd) {}
    TempWriter(const TempWriter&) = delete;
    TempWriter& operator=(const TempWriter&) = delete;
    ~TempWriter() { Close(); }

    void Append(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= kWriteChunk) {
            Flush();
        }
    }

    bool Failed() const { return failed_; }

    // Writes what is left, forces it to disk and closes; true when all of it is safely stored.
    bool Finish() {
        Flush();
        if (!failed_ && ::fsync(fd_) != 0) {
            failed_ = true;
        }
        if (Close() != 0) {
            failed_ = true;
        }
        return !failed_;
    }

private:
    void Flush() {
        std::size_t done = 0;
        while (!failed_ && done < buffer_.size()) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0) {
                if (errno != EINTR) {
                    failed_ = true;
                }
                continue;
            }
            done += std::size_t(n);
        }
        buffer_.clear();
    }

    // close() can report a failed delayed write, so its result counts.
    int Close() {
        int result = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) {
            result = errno;
        }
        fd_ = -1;
        return result;
    }

    int fd_;
    std::string buffer_;
    bool failed_ = false;
};

// Opens the temporary file for writing, emptied, with the mode the settings file has (or a new
// file would get). A stale one from an earlier run is reused; anything at that name that is no
// regular file, or that is the settings file itself, is left alone and the rewrite gives up.
int OpenTemp(const std::string& temp, const struct stat* settings) {
    // Non-blocking, so that a FIFO at that name cannot stall the exit.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (usable && settings != nullptr && info.st_dev == settings->st_dev &&
        info.st_ino == settings->st_ino) {
        usable = false;
    }
    if (!usable) {
        ::close(fd);
        return -1;
    }
    mode_t mode = 0;
    if (settings != nullptr) {
        mode = settings->st_mode & 07777;
        if (::fchown(fd, settings->st_uid, settings->st_gid) != 0) {
            // Only a privileged user can give the file away; the mode is what matters.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::ftruncate(fd, 0) != 0 || ::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return -1;
    }
    return fd;
}

void WriteEntry(TempWriter& out, const std::string& path) {
    out.Append(kEntryStart);
    out.Append(path);
}

} // namespace

SettingsLine ParseSettingsLine(std::string_view line) {
    SettingsLine result{};
    std::string rest = Trim(line);
    if (const auto semicolon = rest.find(';'); semicolon != std::string::npos) {
        result.comment = rest.substr(semicolon);
        rest.erase(semicolon);
        TrimRight(rest);
    }
    if (const auto equals = rest.find('='); equals != std::string::npos) {
        result.key = rest.substr(0, equals);
        TrimRight(result.key);
        ToLowerAscii(result.key);
        const auto valueStart = rest.find_first_not_of(' ', equals + 1);
        if (valueStart != std::string::npos) {
            result.value = rest.substr(valueStart);
        }
    } else {
        // Not lowered: without "=" only a line reading "oldfile" exactly is an entry.
        result.key = std::move(rest);
    }
    result.isOldFile = result.key == "oldfile";
    return result;
}

void ReadSettings(FoliantCode& doc, RecentMenu& menu, const std::string& folder,
                  const std::string& name) {
    std::ifstream in;
    if (!OpenForReading(AddBackslash(folder) + name, in)) {
        return;
    }
    std::string line;
    while (NextLine(in, line)) {
        const SettingsLine parsed = ParseSettingsLine(line);
        if (parsed.isOldFile) {
            AddRecentFile(doc, menu, parsed.value);
        }
    }
}

void WriteSettings(const FoliantCode& doc, const std::string& folder, const std::string& name) {
    const std::string base = AddBackslash(folder);
    const std::string settings = base + name;
    const std::string temp = base + std::string(kTempName);

    struct stat old {};
    const bool exists = ::stat(settings.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A settings file made read-only is kept as it is, as a read-only book is never overwritten.
    if (exists && ::access(settings.c_str(), W_OK) != 0) {
        return;
    }
    const int fd = OpenTemp(temp, exists ? &old : nullptr);
    if (fd < 0) {
        return;
    }
    TempWriter out(fd);

    // The oldest entry first: existing OldFile lines take the entries from oldest to newest.
    int k = std::clamp<int>(doc.RecentCount, 0, int(kRecentMax)) - 1;
    std::ifstream in;
    if (OpenForReading(settings, in)) {
        std::string line;
        while (!out.Failed() && NextLine(in, line)) {
            const SettingsLine parsed = ParseSettingsLine(line);
            if (!parsed.isOldFile) {
                out.Append(line);
            } else if (k >= 0) {
                WriteEntry(out, doc.RecentFiles[std::size_t(k--)]);
                out.Append(kCommentGap);
                out.Append(parsed.comment);
            } else {
                continue; // more OldFile lines than entries: the surplus is dropped
            }
            out.Append(kLineEnd);
        }
        if (in.bad()) {
            ::unlink(temp.c_str());
            return;
        }
        in.close();
    }
    // What is left are the newest entries; they go to the end, the newest last.
    for (; k >= 0; --k) {
        WriteEntry(out, doc.RecentFiles[std::size_t(k)]);
        out.Append(kLineEnd);
    }

    // One rename replaces the old file, so a failure at any point leaves it whole.
    if (!out.Finish() || ::rename(temp.c_str(), settings.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    // Make the rename itself durable; the new file is complete either way.
    const int folderFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace foliant
