#pragma once

// The chooser's listing of a folder: the ordinary files that match a pattern, each with its
// book title read from the header, or a mark when it is no book or cannot be read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace foliant {

inline constexpr std::size_t kNameColumn = 15;
inline constexpr std::size_t kTitleColumn = 64;
inline constexpr std::size_t kMostExamined = 100;
inline constexpr std::size_t kLeastBookSize = 240;

inline constexpr const char* kNotABook = "X";
inline constexpr const char* kReadError = "e";
inline constexpr const char* kNotExamined = "?";

struct FileEntry {
    std::string name;  // the file's real name, as the file system holds it
    std::string title; // the title column's bytes: a title, "X", "e" or "?"
};

// "*" stands for any run of characters and "?" for one; case is ignored; "*.*" matches every
// name, also one without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The title column for one file: its first 64 bytes, or "X" when it is shorter than a book or
// its header fails the book test, or "e" when it cannot be opened or read. Reads at most 68
// bytes and opens only regular files.
std::string ExamineBookFile(const std::string& path);

// The names of the ordinary, visible files of folder that match pattern, sorted by name with
// case ignored. A folder that cannot be read gives what was read before the failure.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern);

// The listing: at most 100 files examined, later ones marked "?"; a name of more than 15
// characters ends the listing.
std::vector<FileEntry> ListBookFiles(const std::string& folder, const std::string& pattern);

// The name as characters for the list (UTF-8; a byte that is not UTF-8 stands as its
// Windows-1252 character), and its length in characters.
std::string DisplayName(std::string_view name);
std::size_t CharacterCount(std::string_view utf8);

// One line of the list as UTF-8: the name filled with spaces to 15 characters, then the title
// column filled to 64, its bytes shown as the editing area shows them.
std::string EntryLine(const FileEntry& entry);

} // namespace foliant
