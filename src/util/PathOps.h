#pragma once

// The path operations shared across the program. Paths are split and joined at the platform's
// separator ('/' here); the names stay those the rest of the program knows them by.

#include <string>
#include <string_view>

namespace foliant {

inline constexpr char kPathSeparator = '/';

// Removes leading and trailing space characters only (tabs stay).
std::string Trim(std::string_view text);

// The trimmed path's text after its last separator; a path without one is returned whole.
std::string GetFileName(std::string_view path);

// True when the file can be opened for reading (opened and closed again at once).
bool FileExists(const std::string& path);

// The trimmed path with a separator appended unless it already ends in one.
std::string AddBackslash(std::string_view path);

// The folder that holds the running program, without a trailing separator except at the root.
std::string ProgramFolder();

} // namespace foliant
