/*
 * Builds the chooser's folder listing. MatchingFiles reads the folder, keeps the visible ordinary
 * files whose names fit the pattern, and sorts them. ListBookFiles then probes each file through
 * ExamineBookFile for its title column, and EntryLine turns one FileEntry into the padded text
 * line the list shows. Matching and sorting fold only the ASCII letters A to Z, so other bytes
 * compare by value.
 */
#include "chooser/FileListing.h"

#include "util/Cp1252.h"
#include "util/DisplayTable.h"
#include "util/PathOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foliant {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Orders by folded bytes read as unsigned, so "a" comes before "B", and a byte of 0x80 or more
// sorts after every ASCII letter.
bool CaseInsensitiveLess(const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) {
        return false;
    }
    return a < b; // names that differ only in case keep one order
}

// Reads exactly size bytes at offset, looping over short reads and retrying an interrupted call;
// an end of file before size bytes, or any other error, gives false.
bool ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// A little-endian signed 16-bit value: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF give -1.
std::int16_t Word(const char* bytes) {
    return std::int16_t(std::uint16_t(static_cast<unsigned char>(bytes[0]) |
                                      (static_cast<unsigned char>(bytes[1]) << 8)));
}

} // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;
    }
    // Backtracking on the last "*" only: linear enough for file names.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    // With no star seen yet, a mismatch fails at once; after a star, the star absorbs one more
    // name character and matching resumes just past it, so for "a*c" against "abxc" the star
    // swallows "b", then "bx", before "c" matches.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::string ExamineBookFile(const std::string& path) {
    // Non-blocking, so that a FIFO put there since the listing cannot stall it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return kReadError;
    }
    struct stat info {};
    char title[kTitleColumn];
    char words[4];
    const char* mark = kReadError;
    bool book = false;
    // Anything but a regular file, or a failed fstat, keeps "e", and so does a failed read; only
    // after both reads succeed does a failed test give "X".
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (std::size_t(info.st_size) < kLeastBookSize) {
            mark = kNotABook;
        } else if (ReadAt(fd, title, sizeof title, 0) && ReadAt(fd, words, sizeof words, 226)) {
            // The words come from bytes 226 to 229: the first must be 0 and the second at most 4,
            // so bytes 00 00 03 00 pass.
            book = Word(words) == 0 && Word(words + 2) <= 4;
            mark = kNotABook;
        }
    }
    ::close(fd);
    return book ? std::string(title, sizeof title) : std::string(mark);
}

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    // An empty folder string lists the working directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // A leading dot drops ".", ".." and hidden files alike.
        if (name.empty() || name[0] == '.' || !MatchesPattern(name, pattern)) {
            continue;
        }
        // Ordinary files only: a link counts as what it points to, and a link that leads
        // nowhere or in a circle is no file. The folder entry's own type, where the file system
        // gives one, spares a stat for every plain file, most of the listing's time.
        struct stat info {};
        if (entry->d_type == DT_REG ||
            ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
             ::fstatat(dirFd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode))) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), CaseInsensitiveLess);
    return names;
}

std::vector<FileEntry> ListBookFiles(const std::string& folder, const std::string& pattern) {
    std::vector<FileEntry> entries;
    std::size_t examined = 0;
    const std::string prefix = AddBackslash(folder);
    for (const std::string& name : MatchingFiles(folder, pattern)) {
        std::string title = kNotExamined;
        // The count runs in sorted order and includes a name that then ends the listing, so with
        // 150 matches the last 50 keep "?".
        if (examined < kMostExamined) {
            ++examined;
            title = ExamineBookFile(prefix + name);
        }
        // The check comes after the probe: the too-long name itself is examined but not listed,
        // and no later name is read.
        if (CharacterCount(DisplayName(name)) > kNameColumn) {
            break;
        }
        entries.push_back({name, std::move(title)});
    }
    return entries;
}

std::string DisplayName(std::string_view name) {
    std::u32string chars;
    // A name that decodes as UTF-8 passes unchanged; otherwise the whole name, its valid parts
    // included, goes through Cp1252ToUtf8.
    if (DecodeUtf8(name, chars)) {
        return std::string(name);
    }
    return Cp1252ToUtf8(name);
}

std::size_t CharacterCount(std::string_view utf8) {
    // Counts every byte that is not a UTF-8 continuation byte, so "é" stored as C3 A9 counts once.
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string EntryLine(const FileEntry& entry) {
    std::string line = DisplayName(entry.name);
    // A name already 15 characters or longer gets no padding.
    line.append(kNameColumn - std::min(kNameColumn, CharacterCount(line)), ' ');
    std::string title = entry.title;
    // Short marks such as "X" are padded to 64 bytes; a longer title is not cut.
    title.resize(std::max(title.size(), kTitleColumn), ' ');
    // One character for every byte: a CR LF in a title is two stand-ins, not a line break.
    for (const char byte : title) {
        AppendUtf8(line, DisplayChar(static_cast<unsigned char>(byte)));
    }
    return line;
}

} // namespace foliant
