#include "settings/SettingsFile.h"

#include "util/PathOps.h"
#include "util/SafeFile.h"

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

void AppendEntry(std::string& out, const std::string& path) {
    out.append(kEntryStart);
    out.append(path);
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
    const std::string settings = AddBackslash(folder) + name;
    // The oldest entry first: existing OldFile lines take the entries from oldest to newest.
    int k = std::clamp<int>(doc.RecentCount, 0, int(kRecentMax)) - 1;
    std::string out;
    std::ifstream in;
    if (OpenForReading(settings, in)) {
        std::string line;
        while (NextLine(in, line)) {
            const SettingsLine parsed = ParseSettingsLine(line);
            if (!parsed.isOldFile) {
                out.append(line);
            } else if (k >= 0) {
                AppendEntry(out, doc.RecentFiles[std::size_t(k--)]);
                out.append(kCommentGap);
                out.append(parsed.comment);
            } else {
                continue; // more OldFile lines than entries: the surplus is dropped
            }
            out.append(kLineEnd);
        }
        if (in.bad()) {
            return;
        }
    }
    // What is left are the newest entries; they go to the end, the newest last.
    for (; k >= 0; --k) {
        AppendEntry(out, doc.RecentFiles[std::size_t(k)]);
        out.append(kLineEnd);
    }
    // Written beside the old file and renamed over it in one step: a failure at any point
    // leaves the old file whole. Nothing is reported: the user did not ask for this.
    std::string error;
    ReplaceFileContents(settings, {out}, error, kTempName);
}

} // namespace foliant
